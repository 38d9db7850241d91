#pragma once

#include "engine/core/Handle.h"

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace lumora {
class AudioPlayer;
class Component;
class SceneObject;
} // namespace lumora

namespace lumora::app {

// One run of an AR game, as the drag game and the click game both play it: the prompts in a
// shuffled order, the reward panel and the record after the last one, the help panel, the way
// back to the lesson and the hand-over to the scene's camera-less twin when the camera gives no
// picture. The game names itself in the log lines ("the AR drag game").
class PartidaRA {
public:
    static inline const std::string sufixoSemRA = "_SemRA";

    PartidaRA(Component& dono, std::string nome) : jogo(dono), nomeJogo(std::move(nome)) {}

    // A shuffled order of the prompts, from the first; false (logged) when there are none.
    bool Sorteia(std::size_t perguntas);
    // The prompt on screen, or nullptr once every one is done (or there are none).
    template <typename Pergunta> const Pergunta* perguntaAtual(const std::vector<Pergunta>& lista) const {
        const std::optional<std::size_t> i = indiceAtual();
        return i && *i < lista.size() ? &lista[*i] : nullptr;
    }
    void ProxRodada() { ++rodada; }
    // The last prompt is answered: the reward panel shows and the activity numRA is recorded done.
    void Conclui(const Handle<SceneObject>& canvasRecompensa, int numRA);
    static void Ajuda(const Handle<SceneObject>& canvasTitulo);
    void VoltaAoDidatico(const Handle<SceneObject>& telaLoad, int numDidatico) const;
    // Stops the game's routines and sound (som may be null) and loads the scene's twin through the
    // loading panel; lesson numDidatico opens from there. False when already handing over.
    bool TrocaPorGemea(AudioPlayer* som, const Handle<SceneObject>& telaLoad, int numDidatico);

    int rodadaAtual() const { return rodada; }
    const std::vector<int>& ordem() const { return sortRodada; }
    bool terminou() const { return terminado; }

private:
    std::optional<std::size_t> indiceAtual() const;

    Component& jogo;
    std::string nomeJogo;
    std::vector<int> sortRodada;
    int rodada = 0;
    bool terminado = false;
    bool trocandoCena = false;
};

} // namespace lumora::app
