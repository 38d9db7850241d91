#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <string>

namespace lumora {
class SceneObject;
}

namespace lumora::app {

// One question of the AR drag game: drag NomeObjeto onto ColisorObjeto.
struct InfoRA {
    std::string NomeObjeto;
    std::shared_ptr<AudioClip> Audio; // the spoken prompt
    Handle<SceneObject> Objeto;       // the draggable object, shown and hidden with the page
    Handle<SceneObject> ColisorObjeto; // the drop target
    bool Animator = false;  // a right answer starts the object's state-machine animator
    bool Animation = false; // else a right answer plays its simple animation clip

    static void describe(TypeTable<InfoRA>& t) {
        t.field("NomeObjeto", &InfoRA::NomeObjeto)
            .field("Audio", &InfoRA::Audio)
            .field("Objeto", &InfoRA::Objeto)
            .field("ColisorObjeto", &InfoRA::ColisorObjeto)
            .field("Animator", &InfoRA::Animator)
            .field("Animation", &InfoRA::Animation);
    }
};

} // namespace lumora::app
