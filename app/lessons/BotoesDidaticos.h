#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <array>

namespace lumora::app {

// The lesson navigation panel: the previous and next arrows and a third, always clickable
// button. An accepted arrow click blocks further lesson changes for 1.8 seconds.
class BotoesDidaticos : public Component {
public:
    // 0: previous-lesson arrow, 1: next-lesson arrow, 2: the third button.
    std::array<Handle<SceneObject>, 3> Botoes{};
    bool liberarMudarLesson = false;

    static constexpr double tempoLiberar = 1.8;
    static constexpr double esperaMudar = 0.1;

    void onAwake() override;

    // Bound to the arrows: true for the next lesson, false for the previous one.
    void ProximoJogo(bool avanca);
    // The arrows clickable from the session's arrow flags; the third button always.
    void VerificaStatusBotao();
    // True makes all three buttons not clickable; false does nothing.
    void DesativaBotoes(bool desativa);
    // Replays the lesson's spoken instruction.
    void TocarSom();

    static void describe(TypeTable<BotoesDidaticos>& t) {
        t.field("Botoes", &BotoesDidaticos::Botoes)
            .call("ProximoJogo", &BotoesDidaticos::ProximoJogo)
            .call("VerificaStatusBotao", &BotoesDidaticos::VerificaStatusBotao)
            .call("DesativaBotoes", &BotoesDidaticos::DesativaBotoes)
            .call("TocarSom", &BotoesDidaticos::TocarSom);
    }

private:
    void clicavel(std::size_t indice, bool sim);
    Routine liberaDepois();
    Routine mudaLicao(bool avanca);
};

} // namespace lumora::app
