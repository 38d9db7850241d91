/*
 * Moves an object in a straight line from waypoint to waypoint; passo does one step and holds no
 * state, so other walkers can share it.
 */
#include "app/ar/MoverObjeto.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace lumora::app {

std::optional<float> MoverObjeto::passo(SceneObject& objeto, const EditorPoints* caminho, int indice, float maximo) {
    const SceneObject* alvo = nullptr;
    if (caminho != nullptr && indice >= 0 && static_cast<std::size_t>(indice) < caminho->Objetos.size()) {
        alvo = caminho->Objetos[static_cast<std::size_t>(indice)].get();
    }
    if (alvo == nullptr) {
        Log::error(objeto.path() + ": its path has no waypoint " + std::to_string(indice) + "; it stops");
        return std::nullopt;
    }
    const Vec3 aqui = objeto.position();
    const Vec3 falta = alvo->position() - aqui;
    const float distancia = falta.length();
    // With maximo 0.5 and a distance of 2 the object covers a quarter of the gap. A waypoint
    // within reach of the step is hit exactly, never overshot, and the test for zero keeps the
    // division valid even when maximo is negative.
    objeto.setPosition(distancia <= maximo || distancia <= 0 ? alvo->position() : aqui + falta * (maximo / distancia));
    return distancia;
}

void MoverObjeto::onPhysicsStep() {
    if (parar) {
        return;
    }
    const auto d = passo(object(), scriptPoints.get(), CurrentWayPointID,
                         static_cast<float>(engine().physicsStep()) * Velocidade);
    // Stopping here keeps the error from being logged at each step. Past this point scriptPoints
    // is known to be set.
    if (!d) {
        parar = true;
        CurrentWayPointID = 0;
        return;
    }
    if (*d <= distanciaReach) {
        ++CurrentWayPointID;
    }
    if (static_cast<std::size_t>(CurrentWayPointID) >= scriptPoints->Objetos.size()) {
        parar = true;
        CurrentWayPointID = 0;
    }
}

} // namespace lumora::app
