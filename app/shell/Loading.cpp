/*
 * Opening a scene runs from abre, which stores the target and activates the panel, to onEnabled,
 * which starts the routine that waits, loads and redraws the bar once per frame. A failed load
 * hides the panel and shows a message over the screen still behind it.
 */
#include "app/shell/Loading.h"

#include "app/shell/InfosControle.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"

#include <algorithm>

namespace lumora::app {

// A progress of 0.45 gives a half-full bar, and the clamp holds 0.95 at 1.
float Loading::preenchimento(float progresso) { return std::clamp(progresso / 0.9F, 0.0F, 1.0F); }

void Loading::abre(const Handle<SceneObject>& painel, const std::string& cena, const std::string& quem) {
    SceneObject* objeto = painel.get();
    auto* loading = objeto != nullptr ? objeto->getComponent<Loading>() : nullptr;
    if (loading == nullptr) {
        Log::error(quem + ": no loading panel with a Loading to open " + cena);
        return;
    }
    // Set before the activation, so the routine it starts cannot pick up the previous target.
    loading->Cena = cena;
    objeto->setActive(true);
}

void Loading::onEnabled() { startRoutine(carregaCena()); }

Routine Loading::carregaCena() {
    mostraProgresso(0);
    co_await wait(tempoEspera);
    auto carga = engine().scenes().loadInBackground(Cena);
    while (!carga->isDone() && !carga->failed()) {
        mostraProgresso(carga->progress());
        co_await nextFrame();
    }
    if (carga->failed()) {
        // Not there (yet): the screen behind the panel stays usable, and the child is told.
        Log::warning("Loading: scene \"" + Cena + "\" cannot be loaded; staying on " +
                     engine().scenes().activeName());
        // Hiding the panel also lets a later activation enable it again and retry.
        object().setActive(false);
        InfosControle::InstanciaMsg(InfosControle::MsgTelaIndisponivel);
    }
}

void Loading::mostraProgresso(float progresso) {
    SceneObject* barra = BarraLoad.get();
    if (auto* image = barra != nullptr ? barra->getComponent<Image>() : nullptr) {
        image->fillAmount = preenchimento(progresso);
    }
}

} // namespace lumora::app
