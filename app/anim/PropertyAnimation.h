#pragma once

#include "app/anim/Alphapublic.h"
#include "app/anim/Escala.h"
#include "app/anim/Fill.h"
#include "app/anim/Posicao.h"
#include "app/anim/Rotacao.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// What Animacoes, AnimacoesPixel and MBRTween share: one settings record per property of
// `go` and the routines that move each property after its delay.
//
// Every routine reads its record and `go` again each time it resumes, so a change made while
// it waits is what it then uses. The tweens it hands over run to their end on their own.
// A target that lacks the rectangle or widget a step needs ends that routine with an error
// in the log; the other routines go on.
class PropertyAnimation : public Component {
public:
    // The object the records animate; when empty at enable it becomes this component's object.
    Handle<SceneObject> go;
    Escala escala;
    Posicao posicao;
    Rotacao rotacao;
    Alphapublic varAlpha;
    Fill preencherFill;

    // Each enable starts the routine of every active scale, position, rotation and alpha record.
    void onEnabled() override;

    // Start one routine on this component; callable from code and from scene-bound events.
    void fun_escala();
    void fun_posicao();
    void fun_rotacao();
    // With ocultarObj the target is deactivated once the fade has run.
    void fun_alpha(bool ocultarObj);
    void fun_fill();

protected:
    template <typename T> static void describeShared(TypeTable<T>& t) {
        t.field("go", static_cast<Handle<SceneObject> T::*>(&PropertyAnimation::go))
            .field("escala", static_cast<Escala T::*>(&PropertyAnimation::escala))
            .field("posicao", static_cast<Posicao T::*>(&PropertyAnimation::posicao))
            .field("rotacao", static_cast<Rotacao T::*>(&PropertyAnimation::rotacao))
            .field("varAlpha", static_cast<Alphapublic T::*>(&PropertyAnimation::varAlpha))
            .field("preencherFill", static_cast<Fill T::*>(&PropertyAnimation::preencherFill))
            .call("fun_escala", static_cast<void (T::*)()>(&PropertyAnimation::fun_escala))
            .call("fun_posicao", static_cast<void (T::*)()>(&PropertyAnimation::fun_posicao))
            .call("fun_rotacao", static_cast<void (T::*)()>(&PropertyAnimation::fun_rotacao))
            .call("fun_alpha", static_cast<void (T::*)(bool)>(&PropertyAnimation::fun_alpha))
            .call("fun_fill", static_cast<void (T::*)()>(&PropertyAnimation::fun_fill));
    }

    // `go` as it is now; throws (ending the calling routine) when it is empty or destroyed.
    SceneObject& target() const;

    // Variant hooks. Runs just before the scale tween starts.
    virtual void scaleTweenStarting() {}
    // True: the position record moves the anchored position; false: the local 3D position.
    virtual bool positionIsAnchored() const { return true; }
    // True: a position or rotation leg is followed by a wait of its length and, while
    // looping() holds, by the way back with the record's two ends swapped.
    virtual bool hasReturnLegs() const { return false; }
    virtual bool looping() const { return false; }

private:
    Routine scaleRoutine();
    Routine positionRoutine();
    Routine rotationRoutine();
    Routine alphaRoutine(bool ocultarObj);
    Routine fillRoutine();
};

} // namespace lumora::app
