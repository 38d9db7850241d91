/*
 * Runs a find-the-object game over two rooms. onEnabled checks the data, binds the objects and
 * starts comeca; each click then goes through testarAcerto to tocarAcertoErro, which advances
 * Rodada and speaks the next prompt. guardaObj carries the asked object from tocarAudio to the
 * click handler. A wrong touch changes no counter, so the same object stays asked.
 */
#include "app/lessons/games/Marlin_Game2.h"

namespace lumora::app {

bool Marlin_Game2::dadosCompletos() const {
    return confereSalas(Lista, porSala);
}

void Marlin_Game2::onEnabled() {
    if (!dadosCompletos()) {
        return;
    }
    if (!ligado) {
        ligado = true;
        for (const auto& sala : Lista) {
            paraCadaFilho(sala.BoxRodada.get(), [this](SceneObject& objeto) { ligaClique(objeto, &Marlin_Game2::testarAcerto); });
        }
    }
    RandomizarSortNum(10);
    salaInicial_ = salaInicial();
    startRoutine(comeca());
}

int Marlin_Game2::salaAtual() const {
    // With salaInicial_ 1 the first round plays room 1 and the second plays room 1 - 1 = 0.
    return segundaRodada ? 1 - salaInicial_ : salaInicial_;
}

Routine Marlin_Game2::comeca() {
    co_await wait(1.0);
    co_await tocarAudio();
}

Routine Marlin_Game2::tocarAudio() {
    const auto k = static_cast<std::size_t>(salaAtual());
    trocaSala(Lista[k].BoxRodada, Lista[1 - k].BoxRodada);
    const auto* prompt = elemento(Lista[k].ListaRodada, Rodada, "prompt");
    if (prompt == nullptr) {
        co_return;
    }
    // Set before the voice starts, so a touch handled while it plays is already judged against the
    // new object.
    guardaObj = prompt->ObjCerto;
    co_await tocarPrompt(prompt->Audio, false);
}

void Marlin_Game2::testarAcerto(SceneObject& tocado) {
    // Before the first prompt nothing is named, so every touch is wrong.
    const bool acerto = guardaObj.get() == &tocado;
    registraResposta(acerto, guardaObj.get() != nullptr ? guardaObj->name() : std::string(), &tocado);
    startRoutine(tocarAcertoErro(acerto));
}

Routine Marlin_Game2::tocarAcertoErro(bool acerto) {
    {
        const Bloqueio bloqueio = criaBloqueio();
        co_await InfosDidaticos::tocarAudio(acerto ? SomAcerto : SomErro);
    }
    if (!acerto) {
        co_return;
    }
    ++Rodada;
    if (Rodada < porSala) {
        co_await tocarAudio();
    } else if (segundaRodada) {
        fimJogo();
    } else {
        segundaRodada = true;
        // Back to 0 because Rodada indexes the new room's own ListaRodada.
        Rodada = 0;
        co_await tocarAudio();
    }
}

} // namespace lumora::app
