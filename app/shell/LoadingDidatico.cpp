/*
 * After half a second, enables the Loading beside it and names its target scene.
 */
#include "app/shell/LoadingDidatico.h"

#include "app/shell/Loading.h"
#include "engine/core/Log.h"

namespace lumora::app {

void LoadingDidatico::onStart() { startRoutine(ligaLoading()); }

Routine LoadingDidatico::ligaLoading() {
    co_await wait(tempoEspera);
    auto* loading = getComponent<Loading>();
    if (loading == nullptr) {
        Log::error("LoadingDidatico: " + object().path() + " has no Loading");
        co_return;
    }
    loading->setEnabled(true);
    // Can follow the enabling because Loading waits 2 seconds before it reads Cena.
    loading->Cena = Menu ? "MenuDidaticos" : "Didaticos";
}

} // namespace lumora::app
