/*
 * Runs the lesson menu: onStart builds the book's menu, and ChamaDidatico passes the chosen lesson
 * to the lesson scene through static fields, which outlive this scene. abreLicao then waits for
 * the effect and changes scene; both ways out go through carregaCena.
 */
#include "app/lessons/MenuDidaticos.h"

#include "app/lessons/UteisDidaticos.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Loading.h"
#include "app/shell/LoadingDidatico.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"

namespace lumora::app {

std::string MenuDidaticos::caminhoMenu() { return "Prefabs/Menu_" + std::to_string(InfosControle::LivroEscolhido); }

void MenuDidaticos::onStart() {
    instantiate(caminhoMenu());
    InfosControle::VerificaSomDidatico(object());
}

void MenuDidaticos::ChamaDidatico(int id) {
    if (id < 1 || id > InfosControle::NumAtividades) {
        Log::error("lesson menu: there is no lesson number " + std::to_string(id));
        return;
    }
    // Input goes off first, so that no second tap can start another abreLicao during the 1.5
    // second wait.
    if (SceneObject* sistema = EvntSystem.get()) {
        sistema->setActive(false);
    }
    // The lesson host works with indexes from 0: number 3 is stored as 2, and
    // UteisDidaticos::onStart reads it.
    UteisDidaticos::NumJogoMenu = id - 1;
    LoadingDidatico::Menu = false;
    startRoutine(abreLicao());
}

Routine MenuDidaticos::abreLicao() {
    co_await wait(tempoEfeito);
    if (SceneObject* numeros = scene()->findIncludingInactive("Numeros")) {
        numeros->destroy();
    }
    // Frees what the menu no longer needs before the lesson scene loads.
    engine().resources().clearCache();
    carregaCena("Didaticos");
}

void MenuDidaticos::FechaDidatico() {
    carregaCena("MenuPrincipal");
}

void MenuDidaticos::carregaCena(const std::string& cena) { Loading::abre(CanvasLoad, cena, "lesson menu"); }

} // namespace lumora::app
