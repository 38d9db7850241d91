#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace lumora::app {

// One falling picture of the sorting game; the picture's name becomes the falling object's name.
struct InfosMarlinGame9 {
    std::shared_ptr<Texture> Img;
    std::shared_ptr<AudioClip> Audio;
    // True: a fruit; false: a vegetable.
    bool Fruta = false;

    std::string nome() const { return Img != nullptr ? Img->name() : std::string(); }

    static void describe(TypeTable<InfosMarlinGame9>& t) {
        t.field("Img", &InfosMarlinGame9::Img)
            .field("Audio", &InfosMarlinGame9::Audio)
            .field("Fruta", &InfosMarlinGame9::Fruta);
    }
};

} // namespace lumora::app
