#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <string>

namespace lumora::app {

// One object of the placement picture game; the object's name is also its place's name.
struct InfosMarlinGame4 {
    Handle<SceneObject> Obj;
    std::shared_ptr<AudioClip> Audio;

    std::string nome() const { return Obj ? Obj->name() : std::string(); }

    static void describe(TypeTable<InfosMarlinGame4>& t) {
        t.field("Obj", &InfosMarlinGame4::Obj).field("Audio", &InfosMarlinGame4::Audio);
    }
};

} // namespace lumora::app
