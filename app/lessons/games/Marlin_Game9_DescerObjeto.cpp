/*
 * Slides one picture down in an endless routine, sends it back up on contact with the bottom
 * trigger and passes a touch on to the game to say the word.
 */
#include "app/lessons/games/Marlin_Game9_DescerObjeto.h"

#include "app/lessons/games/ArrastarSoltar.h"
#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/Marlin_Game9.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace lumora::app {

void Marlin_Game9_DescerObjeto::onEnabled() {
    startRoutine(descer());
}

Routine Marlin_Game9_DescerObjeto::descer() {
    for (;;) {
        co_await wait(tempo);
        // The flag is read at each step and the loop keeps running, so the slide resumes by itself
        // once the game clears it.
        if (!InfosDidaticos::BloqueiaDescida) {
            object().setAnchoredPosition(object().anchoredPosition() - Vec2{0, valorDescida});
        }
    }
}

bool Marlin_Game9_DescerObjeto::sendoArrastada() const {
    const auto* arrastar = getComponent<ArrastarSoltar>();
    return arrastar != nullptr && arrastar->arrastando();
}

void Marlin_Game9_DescerObjeto::onContactBegin(const Contact& contact) {
    // A picture the child drags down there stays in the child's hand.
    if (contact.otherTag == TagFinal && !sendoArrastada()) {
        // Resets x to 0 as well, so a picture left off to the side rejoins the column.
        object().setAnchoredPosition(posiInicial);
    }
}

void Marlin_Game9_DescerObjeto::ChamaTocarSom() {
    Scene* cena = scene();
    auto* jogo = cena != nullptr ? cena->findComponent<Marlin_Game9>(true) : nullptr;
    if (jogo == nullptr) {
        Log::warning(object().path() + ": no sorting game in the scene to say the word");
        return;
    }
    // Started on the game, not on this component, because a right drop destroys the picture.
    jogo->startRoutine(jogo->TocarAudio(&object()));
}

} // namespace lumora::app
