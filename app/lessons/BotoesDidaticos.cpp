/*
 * Runs the lesson's navigation buttons and lets one change of lesson through at a time. A press
 * closes liberarMudarLesson and starts two routines: one reopens it after a fixed time, the other
 * switches the buttons off and asks the lesson host for the change.
 */
#include "app/lessons/BotoesDidaticos.h"

#include "app/lessons/UteisDidaticos.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"

namespace lumora::app {

void BotoesDidaticos::onAwake() {
    liberarMudarLesson = true;
    VerificaStatusBotao();
}

// An empty handle or an object without a Button is skipped.
void BotoesDidaticos::clicavel(std::size_t indice, bool sim) {
    SceneObject* botao = Botoes[indice].get();
    auto* button = botao != nullptr ? botao->getComponent<Button>() : nullptr;
    if (button != nullptr) {
        button->setInteractable(sim);
    }
}

// Button 0 goes back, 1 goes forward and 2 is always on, so Botoes must hold at least three
// entries.
void BotoesDidaticos::VerificaStatusBotao() {
    clicavel(0, UteisDidaticos::AtivaSetaRetroceder);
    clicavel(1, UteisDidaticos::AtivaSetaAvancar);
    clicavel(2, true);
}

// Passing false does nothing; it does not switch the buttons back on.
void BotoesDidaticos::DesativaBotoes(bool desativa) {
    if (!desativa) {
        return;
    }
    for (std::size_t i = 0; i < Botoes.size(); ++i) {
        clicavel(i, false);
    }
}

void BotoesDidaticos::ProximoJogo(bool avanca) {
    if (!liberarMudarLesson) {
        return;
    }
    liberarMudarLesson = false;
    startRoutine(liberaDepois());
    startRoutine(mudaLicao(avanca));
}

Routine BotoesDidaticos::liberaDepois() {
    co_await wait(tempoLiberar);
    liberarMudarLesson = true;
}

Routine BotoesDidaticos::mudaLicao(bool avanca) {
    DesativaBotoes(true);
    auto* anfitriao = scene()->findComponent<UteisDidaticos>(true);
    if (anfitriao == nullptr) {
        Log::error("navigation: no lesson host in the scene");
        co_return;
    }
    // From the press on, the game leaving may no longer end the lesson.
    const UteisDidaticos::MudancaDeLicao mudanca = anfitriao->marcaMudanca();
    co_await wait(esperaMudar);
    // Looked up again because the host found before the wait may be gone by now.
    if (auto* vivo = scene()->findComponent<UteisDidaticos>(true)) {
        co_await vivo->MudaJogo(avanca);
    }
}

void BotoesDidaticos::TocarSom() {
    if (auto* anfitriao = scene()->findComponent<UteisDidaticos>(true)) {
        startRoutine(anfitriao->TocarSomDidatico());
    }
}

} // namespace lumora::app
