/*
 * Keeps the state of a run: the shuffled indices in sortRodada, the position rodada in them, and
 * flags for a finished run and a scene change under way. Sorteia has to fill the list before
 * indiceAtual can name a question. Both ways out of the scene set NumJogoMenu before they open the
 * loading panel.
 */
#include "app/ar/PartidaRA.h"

#include "app/lessons/Randomizar.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/progress/Progresso.h"
#include "app/shell/InfosControle.h"
#include "app/shell/Loading.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <numeric>

namespace lumora::app {

bool PartidaRA::Sorteia(std::size_t perguntas) {
    if (perguntas == 0) {
        Log::error(jogo.object().path() + ": " + nomeJogo + " has no questions");
        return false;
    }
    sortRodada.resize(perguntas);
    // Four questions start as 0, 1, 2, 3; since each index is there once, shuffling gives each
    // question one turn.
    std::iota(sortRodada.begin(), sortRodada.end(), 0);
    Randomizar::randomizaNumeroList(sortRodada);
    rodada = 0;
    return true;
}

// rodada may run past the end: after the last of four questions it is 4, and the empty result
// tells callers that none is left.
std::optional<std::size_t> PartidaRA::indiceAtual() const {
    if (rodada < 0 || static_cast<std::size_t>(rodada) >= sortRodada.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(sortRodada[static_cast<std::size_t>(rodada)]);
}

// A missing panel is only logged; the activity is still recorded as done.
void PartidaRA::Conclui(const Handle<SceneObject>& canvasRecompensa, int numRA) {
    terminado = true;
    if (SceneObject* recompensa = canvasRecompensa.get()) {
        recompensa->setActive(true);
    } else {
        Log::error(jogo.object().path() + ": " + nomeJogo + " has no CanvasRecompensa");
    }
    InfosControle::GravaDidaticoRA(numRA);
    Progresso::ConcluiRA(numRA);
}

void PartidaRA::Ajuda(const Handle<SceneObject>& canvasTitulo) {
    if (SceneObject* painel = canvasTitulo.get()) {
        painel->setActive(!painel->activeSelf());
    }
}

void PartidaRA::VoltaAoDidatico(const Handle<SceneObject>& telaLoad, int numDidatico) const {
    UteisDidaticos::NumJogoMenu = numDidatico;
    Loading::abre(telaLoad, "Didaticos", jogo.object().path());
}

bool PartidaRA::TrocaPorGemea(AudioPlayer* som, const Handle<SceneObject>& telaLoad, int numDidatico) {
    // The flag stays set once a hand-over begins, so repeated calls cannot open the loading panel
    // twice.
    if (trocandoCena) {
        return false;
    }
    trocandoCena = true;
    jogo.stopAllRoutines(); // no prompt while the twin loads
    if (som != nullptr) {
        som->stop();
    }
    UteisDidaticos::NumJogoMenu = numDidatico;
    const std::string gemea = jogo.engine().activeScene().name() + sufixoSemRA;
    Log::warning("no camera picture: " + gemea + " instead");
    Loading::abre(telaLoad, gemea, jogo.object().path());
    return true;
}

} // namespace lumora::app
