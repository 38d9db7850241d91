#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <string>

namespace lumora::app {

// The word of one figure of the two-scene placement game, found by the figure's name.
struct InfosMarlinGame8 {
    std::string StrNome;
    std::shared_ptr<AudioClip> Audio;

    static void describe(TypeTable<InfosMarlinGame8>& t) {
        t.field("StrNome", &InfosMarlinGame8::StrNome).field("Audio", &InfosMarlinGame8::Audio);
    }
};

} // namespace lumora::app
