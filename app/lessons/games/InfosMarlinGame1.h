#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace lumora::app {

// One word of the letter-to-picture game; the picture's name identifies it on the screen.
struct InfosMarlinGame1 {
    std::string Letra;
    std::shared_ptr<Texture> Img;
    std::shared_ptr<AudioClip> Audio;

    std::string nome() const { return Img != nullptr ? Img->name() : std::string(); }

    static void describe(TypeTable<InfosMarlinGame1>& t) {
        t.field("Letra", &InfosMarlinGame1::Letra)
            .field("Img", &InfosMarlinGame1::Img)
            .field("Audio", &InfosMarlinGame1::Audio);
    }
};

} // namespace lumora::app
