/*
 * Button handlers of the menu, which keep no state of their own: sound and captions are read from
 * the store at each click, changed there, and then shown by swapping which of two buttons is
 * active. Scene changes go through Loading::abre, and log-off only brings up a message here.
 */
#include "app/shell/MenuPrincipal.h"

#include "app/shell/InfosControle.h"
#include "app/shell/Legendas.h"
#include "app/shell/Loading.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace lumora::app {

namespace {
// Just an exact "N" counts as off; whatever else is stored reads as on.
bool somDesligado() { return InfosControle::store().getString("TocarSom") == "N"; }
} // namespace

void MenuPrincipal::onStart() {
    setActive(BtnSelfie, true);
    InfosControle::VerificaSom(object());
}

void MenuPrincipal::Clique(std::string strCena) { Loading::abre(Load, strCena, "MenuPrincipal"); }

void MenuPrincipal::mostraSom(bool ligado) {
    setActive(BtnSom[0], ligado);
    setActive(BtnSom[1], !ligado);
}

void MenuPrincipal::mostraLegendas(bool ligadas) {
    setActive(BtnLegendas[0], ligadas);
    setActive(BtnLegendas[1], !ligadas);
}

void MenuPrincipal::CliqueMenu() {
    // Both switches are refreshed before the box toggles, so it opens showing the stored settings.
    mostraSom(!somDesligado());
    mostraLegendas(Legendas::Ligadas());
    if (SceneObject* box = BoxMenu.get()) {
        box->setActive(!box->activeSelf());
    }
}

void MenuPrincipal::CliqueSom() {
    // May be null: the setting and its buttons still change without a theme player.
    auto* tema = getComponent<AudioPlayer>();
    if (somDesligado()) {
        mostraSom(true);
        InfosControle::GravarSom("S");
        if (tema != nullptr) {
            tema->setEnabled(true);
            tema->play();
        }
        return;
    }
    mostraSom(false);
    InfosControle::GravarSom("N");
    if (tema != nullptr) {
        tema->stop();
    }
}

void MenuPrincipal::CliqueLegendas() {
    const bool ligadas = !Legendas::Ligadas();
    Legendas::GravaLegendas(ligadas);
    mostraLegendas(ligadas);
}

void MenuPrincipal::CliqueLogoff() { InfosControle::InstanciaMsg(InfosControle::MsgLogoff); }

void MenuPrincipal::FecharProjeto() { engine().requestQuit(); }

} // namespace lumora::app
