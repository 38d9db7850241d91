/*
 * Aims the inherited position record and `go` at an object handed in at run time, then starts a
 * routine that waits and tweens. The full forms overwrite the shared record, and the one-argument
 * forms feed that record's values back through them, so the settings of one call are the defaults
 * of the next. The anchored slide runs in the base class's position routine, the local 3D move in
 * the one here.
 */
#include "app/anim/Animacoes.h"

#include "engine/core/Log.h"
#include "engine/tween/ObjectTweens.h"

namespace lumora::app {

void Animacoes::MudaJogo(SceneObject* Objeto, float TempoEspera, float Tempo, float PosX, float PosY,
                         int Tipo) {
    Log::info(" >>> >>> >>> ");
    if (Objeto == nullptr) {
        Log::error("MudaJogo on " + object().path() + " needs an object to move");
        return;
    }
    go = Objeto->handle();
    posicao.espera = TempoEspera;
    posicao.tempo = Tempo;
    posicao.destino.x = PosX;
    posicao.destino.y = PosY;
    posicao.tipo = Tipo;
    // Keeps the base routine from first placing the object at posicao.inicio.
    posicao.doEstadoAtual = true;
    fun_posicao();
}

void Animacoes::MudaJogo(SceneObject* Objeto) {
    MudaJogo(Objeto, posicao.espera, posicao.tempo, posicao.destino.x, posicao.destino.y, posicao.tipo);
}

void Animacoes::Anima3D(SceneObject* Objeto, float TempoEspera, float Tempo, Vec3 Posicao) {
    if (Objeto == nullptr) {
        Log::error("Anima3D on " + object().path() + " needs an object to move");
        return;
    }
    go = Objeto->handle();
    posicao.espera = TempoEspera;
    posicao.tempo = Tempo;
    posicao.destino = Posicao;
    // Stays in the record, so a later one-argument MudaJogo eases with this type too.
    posicao.tipo = easeInQuart;
    posicao.doEstadoAtual = true;
    fun_posicao3D();
}

void Animacoes::Anima3D(SceneObject* Objeto) {
    Anima3D(Objeto, posicao.espera, posicao.tempo, posicao.destino);
}

void Animacoes::fun_posicao3D() {
    startRoutine(position3DRoutine());
}

Routine Animacoes::position3DRoutine() {
    co_await wait(posicao.espera);
    const Vec3 to = posicao.destino;
    tweenProperty(target(), "localPosition", {to.x, to.y, to.z}, posicao.tempo, posicao.tipo);
}

} // namespace lumora::app
