#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora::app {

// One word of the spelling game: its letters in order, the spoken word and the three pictures
// offered, the right one first.
struct InfosMarlinGame6 {
    std::vector<std::string> Letras;
    std::shared_ptr<AudioClip> Audio;
    std::vector<std::shared_ptr<Texture>> Imagens;

    static void describe(TypeTable<InfosMarlinGame6>& t) {
        t.field("Letras", &InfosMarlinGame6::Letras)
            .field("Audio", &InfosMarlinGame6::Audio)
            .field("Imagens", &InfosMarlinGame6::Imagens);
    }
};

} // namespace lumora::app
