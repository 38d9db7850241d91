/*
 * Drives a walk with MoverObjeto::passo and adds the heading, the end event and the return. Each
 * physics step moves first, then turns, then advances the waypoint, and fim closes the walk after
 * the last one.
 */
#include "app/ar/MovimentacaoRA.h"

#include "app/ar/MoverObjeto.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace lumora::app {

// Keeps the local pose that fim restores, so it is the pose at start, not the one at a later
// restart.
void MovimentacaoRA::onStart() {
    rotacao = object().localRotation();
    ultimaPosicao = object().localPosition();
}

void MovimentacaoRA::poseFixa(Vec3 abelha, Vec3 formiga) {
    if (object().name() == "Abelha") {
        object().setLocalEulerAngles(abelha);
    } else if (object().name() == "Formiga") {
        object().setLocalEulerAngles(formiga);
    }
}

void MovimentacaoRA::onPhysicsStep() {
    if (Parar) {
        return;
    }
    const float step = static_cast<float>(engine().physicsStep());
    const auto d = MoverObjeto::passo(object(), ScriptPoints.get(), CurrentWayPointID, step * Velocidade);
    if (!d) {
        Parar = true;
        CurrentWayPointID = 0;
        return;
    }
    if (PosesFixas) {
        if (CurrentWayPointID == 3) {
            poseFixa({-90, 0, 180}, {90, 0, 0});
        }
    } else {
        const Vec3 alvo = ScriptPoints->Objetos[static_cast<std::size_t>(CurrentWayPointID)]->position();
        // Measured after the move, so it is zero when the step landed on the waypoint.
        const Vec3 olhar = alvo - object().position();
        if (olhar.length() > distanciaMinimaGiro) {
            object().setRotation(Quat::slerp(object().rotation(), Quat::lookRotation(olhar), step * VelocidadeRotacao));
        }
    }
    // The distance is the one before the move: with a reach of 1, a step from 1.2 to 0.7 counts
    // only at the next step.
    if (*d <= distanciaReach) {
        ++CurrentWayPointID;
    }
    if (static_cast<std::size_t>(CurrentWayPointID) < ScriptPoints->Objetos.size()) {
        return;
    }
    if (PosesFixas) {
        poseFixa({90, 0, 0}, {-90, 0, 180});
    }
    fim();
}

void MovimentacaoRA::fim() {
    CurrentWayPointID = 0;
    Parar = true;
    // Index and flag are reset before the event, so a listener that clears Parar starts a new walk
    // from the first waypoint.
    EventoLiberarClique.invoke();
    if (VoltaPosicao) {
        object().setLocalPosition(ultimaPosicao);
        object().setLocalRotation(rotacao);
    }
}

} // namespace lumora::app
