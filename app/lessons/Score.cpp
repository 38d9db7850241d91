/*
 * Shows which lessons of the book are done. onAwake collects the boxes from the grid, and each
 * showing reads the book's completion string from the store and passes it to marcaConcluidos,
 * which pairs flag i with box i.
 */
#include "app/lessons/Score.h"

#include "app/shell/InfosControle.h"
#include "app/shell/Loading.h"
#include "app/shell/TextSplit.h"
#include "engine/core/Log.h"
#include "engine/store/KeyValueStore.h"

namespace lumora::app {

void Score::onAwake() {
    boxScore.clear();
    SceneObject* grade = GridScore.get();
    if (grade == nullptr) {
        Log::error("Score: " + object().path() + " has no GridScore");
        return;
    }
    // The order of the grid's children is the lesson order, so moving a box in the scene moves its
    // check to another lesson.
    for (SceneObject* caixa : grade->children()) {
        boxScore.push_back(caixa->handle());
    }
}

void Score::onStart() {
    InfosControle::VerificaSom(object());
}

void Score::onEnabled() {
    marcaConcluidos(
        InfosControle::store().getString("AtivComp_" + std::to_string(InfosControle::LivroEscolhido)));
}

void Score::marcaConcluidos(const std::string& conclusao) {
    const auto flags = TextSplit::split(conclusao, '|');
    for (std::size_t i = 0; i < boxScore.size(); ++i) {
        SceneObject* caixa = boxScore[i].get();
        if (caixa == nullptr) {
            continue;
        }
        // Done is whatever is neither empty nor "N". With "S|N", box 0 shows its check, box 1 does
        // not, and box 2 onwards count as not done for want of a flag.
        const bool feito = i < flags.size() && !flags[i].empty() && flags[i] != "N";
        for (SceneObject* filho : caixa->children()) {
            if (filho->name() == "Check") {
                filho->setActive(feito);
            }
        }
    }
    if (flags.size() > boxScore.size()) {
        Log::warning("Score: the completion string has more flags than the grid has boxes");
    }
}

void Score::VoltarMenu() { Loading::abre(CanvasLoad, CenaMenu, "Score"); }

} // namespace lumora::app
