/*
 * Plays two rooms in turn, asking in each for objects to be dropped on their places. numRodada is
 * the room on show, contAcerto the right drops in it and Rodada the rooms finished; atual combines
 * the first two with SortRodada to find the prompt. onEnabled prepares the room and the order
 * before comeca speaks. A right drop passes from TestarAcerto to tocarAcertoErro, which moves on
 * to the next prompt, the other room or the end.
 */
#include "app/lessons/games/Marlin_Game7.h"

namespace lumora::app {

bool Marlin_Game7::dadosCompletos() const {
    return confere(BoxImgs[0] && BoxImgs[1], "the put-it-in-its-place game needs both BoxImgs") &&
           confereSalas(Lista, porSala);
}

void Marlin_Game7::onEnabled() {
    if (!dadosCompletos()) {
        return;
    }
    RandomizarSortNum(10);
    // Keeps a second enabling from binding the objects again.
    if (!ligado) {
        ligado = true;
        for (const auto& caixa : BoxImgs) {
            paraCadaFilho(caixa.get(), [this](SceneObject& objeto) { ligaSoltar(objeto, &Marlin_Game7::TestarAcerto); });
        }
    }
    rodadaPar = salaInicial() == 0;
    numRodada = rodadaPar ? 0 : 1;
    trocaSala(Lista[static_cast<std::size_t>(numRodada)].BoxRodada,
              Lista[static_cast<std::size_t>(1 - numRodada)].BoxRodada);
    // Not drawn again at the change of room, so both rooms go through their prompts in the same
    // order of indices.
    RandomizarSortRodada(porSala);
    startRoutine(comeca());
}

const InfosMarlinGame7_Rodada* Marlin_Game7::atual() const {
    const InfosMarlinGame7* sala = elemento(Lista, numRodada, "room");
    const int* indice = elemento(SortRodada, contAcerto, "round");
    return sala != nullptr && indice != nullptr ? elemento(sala->ListaRodada, *indice, "prompt") : nullptr;
}

Routine Marlin_Game7::comeca() {
    co_await wait(1.0);
    co_await tocarAudio();
}

Routine Marlin_Game7::tocarAudio() {
    if (const InfosMarlinGame7_Rodada* pedido = atual()) {
        co_await tocarPrompt(pedido->Audio, true);
    }
}

void Marlin_Game7::TestarAcerto() {
    const auto drop = soltura();
    const InfosMarlinGame7_Rodada* prompt = atual();
    if (!drop || prompt == nullptr) {
        return;
    }
    const SceneObject* pedido = prompt->ObjCerto.get();
    const bool acerto = pedido != nullptr && lugarCerto(*drop, pedido->name());
    if (acerto) {
        mostraEmCor(drop->alvo);
        drop->objeto.destroy();
    }
    registraResposta(acerto, pedido != nullptr ? pedido->name() : std::string(), acerto ? &drop->alvo : &drop->objeto);
    startRoutine(tocarAcertoErro(acerto));
}

Routine Marlin_Game7::tocarAcertoErro(bool acerto) {
    {
        const Bloqueio bloqueio = criaBloqueio();
        co_await InfosDidaticos::tocarAudio(acerto ? SomEncaixe : SomErro);
    }
    if (!acerto) {
        co_return;
    }
    if (++contAcerto < porSala) {
        co_await tocarAudio();
        co_return;
    }
    // Rodada becomes 1 after the first room and 2 after the second. rodadaPar remembers the start,
    // so a game begun in room 0 continues in room 1, and the reverse.
    if (++Rodada < 2) {
        contAcerto = 0;
        numRodada = rodadaPar ? 1 : 0;
        trocaSala(Lista[static_cast<std::size_t>(numRodada)].BoxRodada,
                  Lista[static_cast<std::size_t>(1 - numRodada)].BoxRodada);
        co_await tocarAudio();
        co_return;
    }
    co_await InfosDidaticos::tocarAudio(SomAcerto);
    fimJogo();
}

} // namespace lumora::app
