#pragma once

#include "app/anim/PropertyAnimation.h"

namespace lumora::app {

// The general timed animation placed on the elements a scene animates. Besides its enable
// sequence it can be aimed at another object at run time; it then stays aimed there, so a
// later enable or routine works on that object with the settings the retargeting left.
class Animacoes : public PropertyAnimation {
public:
    // Slides `Objeto` from where it stands to the anchored position (PosX, PosY) after
    // TempoEspera seconds, over Tempo seconds with ease `Tipo`; posicao.destino.z is kept.
    void MudaJogo(SceneObject* Objeto, float TempoEspera, float Tempo, float PosX, float PosY, int Tipo);
    // The scene-bound form: one argument, the rest from the position record as the scene left it.
    void MudaJogo(SceneObject* Objeto);
    // Moves `Objeto` to the local 3D position `Posicao` after TempoEspera seconds, over Tempo
    // seconds, easing in (quart).
    void Anima3D(SceneObject* Objeto, float TempoEspera, float Tempo, Vec3 Posicao);
    // The scene-bound form, with the position record's espera, tempo and destino.
    void Anima3D(SceneObject* Objeto);
    // Waits posicao.espera, then tweens the local position of `go` to posicao.destino; never
    // sets a start value.
    void fun_posicao3D();

    static constexpr int easeInQuart = 10;

    static void describe(TypeTable<Animacoes>& t) { describeAnimacoes(t); }

protected:
    template <typename T> static void describeAnimacoes(TypeTable<T>& t) {
        describeShared(t);
        t.call("MudaJogo", static_cast<void (T::*)(SceneObject*)>(&Animacoes::MudaJogo))
            .call("Anima3D", static_cast<void (T::*)(SceneObject*)>(&Animacoes::Anima3D))
            .call("fun_posicao3D", static_cast<void (T::*)()>(&Animacoes::fun_posicao3D));
    }

private:
    Routine position3DRoutine();
};

} // namespace lumora::app
