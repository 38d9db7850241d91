#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeTable.h"

#include <memory>

namespace lumora::app {

// One prompt of the give-the-object game: which object goes to which person.
struct InfosMarlinGame3 {
    int ID = 0;
    // A drop target tagged "Colisor".
    Handle<SceneObject> ImgPessoa;
    // One of the draggable objects of the row.
    Handle<SceneObject> ObjCerto;
    std::shared_ptr<AudioClip> Audio;

    static void describe(TypeTable<InfosMarlinGame3>& t) {
        t.field("ID", &InfosMarlinGame3::ID)
            .field("ImgPessoa", &InfosMarlinGame3::ImgPessoa)
            .field("ObjCerto", &InfosMarlinGame3::ObjCerto)
            .field("Audio", &InfosMarlinGame3::Audio);
    }
};

} // namespace lumora::app
