/*
 * Runs a dragging game over two scenes on top of InfosDidaticos. onEnabled checks the scene data,
 * binds the figures' drops to TestarAcerto and shows the first scene. A judged drop is recorded
 * and starts tocarAcertoErro, which plays the feedback and only then counts, changes scene or ends
 * the game.
 */
#include "app/lessons/games/Marlin_Game8.h"

namespace lumora::app {

bool Marlin_Game8::dadosCompletos() const {
    bool salasCompletas = true;
    for (std::size_t i = 0; i < BoxRodada.size(); ++i) {
        // Both handles are tested before childCount, so an unset container is reported through
        // confere instead of being dereferenced.
        salasCompletas = salasCompletas && BoxRodada[i] && BoxFiguras[i] &&
                         BoxFiguras[i]->childCount() == static_cast<std::size_t>(figurasPorSala);
    }
    return confere(!Lista.empty(), "Lista has no words") &&
           confere(salasCompletas, "each of the two scenes needs its BoxRodada and a BoxFiguras of " +
                                       std::to_string(figurasPorSala) + " figures");
}

void Marlin_Game8::onEnabled() {
    if (!dadosCompletos()) {
        return;
    }
    for (const auto& figuras : BoxFiguras) {
        paraCadaFilho(figuras.get(), [this](SceneObject& figura) { ligaSoltar(figura, &Marlin_Game8::TestarAcerto); });
    }
    RandomizarSortNum(10);
    numPar = salaInicial() == 0;
    const std::size_t primeira = numPar ? 0 : 1;
    trocaSala(BoxRodada[primeira], BoxRodada[1 - primeira]);
}

void Marlin_Game8::ChamaTocarSom(SceneObject* obj) {
    startRoutine(tocarPalavra(palavraDe(Lista, obj, [](const InfosMarlinGame8& e) { return e.StrNome; })));
}

void Marlin_Game8::TestarAcerto() {
    const auto drop = soltura();
    const std::string palavra = drop ? drop->objeto.name() : std::string();
    if (const auto acerto = encaixaPorNome()) {
        registraResposta(*acerto, palavra, *acerto ? &drop->alvo : &drop->objeto);
        startRoutine(tocarAcertoErro(*acerto));
    }
}

Routine Marlin_Game8::tocarAcertoErro(bool acerto) {
    Bloqueio bloqueio = criaBloqueio();
    co_await esperaPalavraTocando();
    co_await tocarAudio(acerto ? SomEncaixe : SomErro);
    bloqueio.remove();
    // A wrong drop stops at the first test and leaves contAcerto alone; right drops 1 and 2 return
    // here, the third goes on to the scene change.
    if (!acerto || ++contAcerto < figurasPorSala) {
        co_return;
    }
    if (++Rodada >= salas) {
        co_await tocarAudio(SomAcerto);
        fimJogo();
        co_return;
    }
    contAcerto = 0;
    // The scene not played first: with numPar true onEnabled showed scene 0, so scene 1 comes now.
    const std::size_t segunda = numPar ? 1 : 0;
    trocaSala(BoxRodada[segunda], BoxRodada[1 - segunda]);
}

} // namespace lumora::app
