#pragma once

#include "app/ar/EditorPoints.h"
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "engine/data/Event.h"

namespace lumora::app {

// Walks its object along a path once, one physics step at a time, turning it towards the next
// waypoint, or with PosesFixas holding the fixed poses of the bee ("Abelha") and the ant
// ("Formiga"). At the end it stops, fires EventoLiberarClique and, with VoltaPosicao, goes back
// to where it started.
class MovimentacaoRA : public Component {
public:
    Handle<EditorPoints> ScriptPoints;
    int CurrentWayPointID = 0;
    float Velocidade = 1;
    float distanciaReach = 1;
    float VelocidadeRotacao = 5;
    Vec3 ultimaPosicao;
    bool Parar = false;
    Event EventoLiberarClique;
    bool VoltaPosicao = false;
    bool PosesFixas = false;
    Quat rotacao;

    // Closer than this to its waypoint the walker keeps its heading: there is no direction to face.
    static constexpr float distanciaMinimaGiro = 1e-4F;

    void onStart() override;
    void onPhysicsStep() override;
    // How the scene stops or restarts the walk (an event bound to the end of the walk, say).
    void defineParar(bool parar) { Parar = parar; }

    static void describe(TypeTable<MovimentacaoRA>& t) {
        t.field("ScriptPoints", &MovimentacaoRA::ScriptPoints)
            .field("CurrentWayPointID", &MovimentacaoRA::CurrentWayPointID)
            .field("Velocidade", &MovimentacaoRA::Velocidade)
            .field("distanciaReach", &MovimentacaoRA::distanciaReach)
            .field("VelocidadeRotacao", &MovimentacaoRA::VelocidadeRotacao)
            .field("Parar", &MovimentacaoRA::Parar)
            .field("EventoLiberarClique", &MovimentacaoRA::EventoLiberarClique)
            .field("VoltaPosicao", &MovimentacaoRA::VoltaPosicao)
            .field("PosesFixas", &MovimentacaoRA::PosesFixas)
            .call("Parar", &MovimentacaoRA::defineParar);
    }

private:
    void poseFixa(Vec3 abelha, Vec3 formiga);
    void fim();
};

} // namespace lumora::app
