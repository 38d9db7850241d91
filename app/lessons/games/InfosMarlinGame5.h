#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace lumora::app {

// One card of the memory game; the two cards of a pair share their ID. A card shows either its
// picture or, with Letra, the text StrLetra, and says Audio when it is turned.
struct InfosMarlinGame5 {
    int ID = 0;
    std::shared_ptr<Texture> Img;
    bool Letra = false;
    std::string StrLetra;
    std::shared_ptr<AudioClip> Audio;

    static void describe(TypeTable<InfosMarlinGame5>& t) {
        t.field("ID", &InfosMarlinGame5::ID)
            .field("Img", &InfosMarlinGame5::Img)
            .field("Letra", &InfosMarlinGame5::Letra)
            .field("StrLetra", &InfosMarlinGame5::StrLetra)
            .field("Audio", &InfosMarlinGame5::Audio);
    }
};

} // namespace lumora::app
