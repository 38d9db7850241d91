#include "app/shell/MenuPrincipal.h"

#include "app/shell/InfosControle.h"
#include "app/shell/Legendas.h"
#include "app/shell/Loading.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/store/KeyValueStore.h"

namespace lumora::app {

namespace {
void mostra(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) {
        o->setActive(active);
    }
}
bool somDesligado() { return InfosControle::store().getString("TocarSom") == "N"; }
} // namespace

void MenuPrincipal::onStart() {
    mostra(BtnSelfie, true);
    InfosControle::VerificaSom(object());
}

void MenuPrincipal::Clique(std::string strCena) { Loading::abre(Load, strCena, "MenuPrincipal"); }

void MenuPrincipal::mostraSom(bool ligado) {
    mostra(BtnSom[0], ligado);
    mostra(BtnSom[1], !ligado);
}

void MenuPrincipal::mostraLegendas(bool ligadas) {
    mostra(BtnLegendas[0], ligadas);
    mostra(BtnLegendas[1], !ligadas);
}

void MenuPrincipal::CliqueMenu() {
    mostraSom(!somDesligado());
    mostraLegendas(Legendas::Ligadas());
    if (SceneObject* box = BoxMenu.get()) {
        box->setActive(!box->activeSelf());
    }
}

void MenuPrincipal::CliqueSom() {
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
