/*
 * Forwards its own enabling and disabling to JogosRA::AtivaObj, which shows or hides the listed
 * draggable objects; without a JogosRA in the scene it only logs.
 */
#include "app/ar/JogosRA_VerificaObj.h"

#include "app/ar/JogosRA.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace lumora::app {

void JogosRA_VerificaObj::onEnabled() { avisa(true); }

void JogosRA_VerificaObj::onDisabled() { avisa(false); }

void JogosRA_VerificaObj::avisa(bool ativa) {
    Log::info(ativa ? "Ativado" : "Desativado");
    Scene* cena = object().scene();
    if (auto* jogo = cena != nullptr ? cena->findComponent<JogosRA>() : nullptr) {
        jogo->AtivaObj(ativa);
    }
}

} // namespace lumora::app
