/*
 * Closes the shared LiberaClique lock before handing its object to VerificaAcerto, so further taps
 * are refused until one of the game's routines opens it again.
 */
#include "app/ar/InteracaoObjt.h"

#include "app/ar/GameRAClick.h"
#include "engine/core/Scene.h"

namespace lumora::app {

void InteracaoObjt::onPointerTap(const PointerEvent& /*event*/) {
    if (!GameRAClick::LiberaClique) {
        return;
    }
    Scene* cena = object().scene();
    auto* jogo = cena != nullptr ? cena->findComponent<GameRAClick>() : nullptr;
    if (jogo == nullptr) {
        return;
    }
    GameRAClick::LiberaClique = false;
    jogo->VerificaAcerto(&object());
}

} // namespace lumora::app
