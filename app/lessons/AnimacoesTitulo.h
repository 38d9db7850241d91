#pragma once

#include "app/lessons/ObjetosAnimacaos.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <vector>

namespace lumora::app {

// A help panel: each time it is shown it plays a script of small steps over a fresh copy of a
// game, again and again until Fechar. Hiding the panel otherwise interrupts the script; the next
// showing removes the copy left behind and starts the script from the beginning.
class AnimacoesTitulo : public Component {
public:
    std::vector<ObjetosAnimacaos> Infos;
    // The game copy of the running pass.
    Handle<SceneObject> jogo;
    // An AR activity's panel: plays script NumRA.
    bool RA = false;
    int NumRA = 0;
    // Not RA: true plays script 0 and leaves the title; false plays the lesson's script and titles it.
    bool Manual = false;

    static constexpr double pausaCurta = 0.2;
    static constexpr int easeInOutBack = 27;

    void onEnabled() override;

    // Plays script num in a loop; a num that is not a script is logged and nothing plays.
    Routine ChamaAnimacao(int num);
    // Stops the script, removes the game copy and hides the panel.
    void Fechar();

    static void describe(TypeTable<AnimacoesTitulo>& t) {
        t.field("Infos", &AnimacoesTitulo::Infos)
            .field("RA", &AnimacoesTitulo::RA)
            .field("NumRA", &AnimacoesTitulo::NumRA)
            .field("Manual", &AnimacoesTitulo::Manual)
            .call("Fechar", &AnimacoesTitulo::Fechar);
    }

private:
    void aplicaPasso(const InfoAnimacaoTitulos& passo);
};

} // namespace lumora::app
