#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora::app {

// One word of the board game: its letters in order (at most twelve), its picture, the spoken
// word and, per letter position, the spoken letter to place next.
struct InfosMarlinGame10 {
    std::vector<std::string> ListaLetras;
    std::shared_ptr<Texture> Img;
    std::shared_ptr<AudioClip> Audio;
    std::vector<std::shared_ptr<AudioClip>> AudioSoletrado;

    static void describe(TypeTable<InfosMarlinGame10>& t) {
        t.field("ListaLetras", &InfosMarlinGame10::ListaLetras)
            .field("Img", &InfosMarlinGame10::Img)
            .field("Audio", &InfosMarlinGame10::Audio)
            .field("AudioSoletrado", &InfosMarlinGame10::AudioSoletrado);
    }
};

} // namespace lumora::app
