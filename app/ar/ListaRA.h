#pragma once

#include "engine/animation/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Handle.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <string>

namespace lumora {
class SceneObject;
}

namespace lumora::app {

// One question of the AR click game: tap the object named StrObj. What a right tap brings to life
// comes with the question.
struct ListaRA {
    std::string StrObj;
    // Shown on a right answer; the tapped object then goes back to where it was tapped.
    Handle<SceneObject> Obj;
    std::shared_ptr<AudioClip> Audio; // the spoken prompt
    bool Animator = false;            // a right answer switches the tapped object's animator on
    Handle<::lumora::Animator> ObjAnim; // another animator whose bool "Action" follows the question
    std::string StrAnimacao;          // a bool parameter and state of the tapped object's animator
    bool NaoVoltarIdle = false;       // end on the animation's last frame instead of going back to "Idle"
    bool AudioObj = false;            // the tapped object's own audio player is on until the question ends
    bool AtivarScript = false;        // the tapped object's MBRTween is on until the question ends

    static void describe(TypeTable<ListaRA>& t) {
        t.field("StrObj", &ListaRA::StrObj)
            .field("Obj", &ListaRA::Obj)
            .field("Audio", &ListaRA::Audio)
            .field("Animator", &ListaRA::Animator)
            .field("ObjAnim", &ListaRA::ObjAnim)
            .field("StrAnimacao", &ListaRA::StrAnimacao)
            .field("NaoVoltarIdle", &ListaRA::NaoVoltarIdle)
            .field("AudioObj", &ListaRA::AudioObj)
            .field("AtivarScript", &ListaRA::AtivarScript);
    }
};

} // namespace lumora::app
