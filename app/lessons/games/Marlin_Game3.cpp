/*
 * Asks for the entries of Lista in shuffled order and judges a drop by its exact object and
 * person. onEnabled starts two routines side by side: tocarAudio speaks the prompt while
 * liberaLinha settles the row and binds the drops. A drop goes through TestarAcerto to
 * tocarAcertoErro, which alone advances Rodada, and atual turns Rodada into the prompt for both
 * speaking and judging.
 */
#include "app/lessons/games/Marlin_Game3.h"

namespace lumora::app {

bool Marlin_Game3::dadosCompletos() const {
    if (!confere(static_cast<bool>(BoxObjts), "the give-the-object game has no BoxObjts") ||
        !confere(!Lista.empty(), "the give-the-object game has no prompts")) {
        return false;
    }
    for (std::size_t i = 0; i < Lista.size(); ++i) {
        if (!confere(Lista[i].ImgPessoa && Lista[i].ObjCerto,
                     "prompt " + std::to_string(i) + " needs its ImgPessoa and ObjCerto")) {
            return false;
        }
    }
    return true;
}

void Marlin_Game3::onEnabled() {
    if (!dadosCompletos()) {
        return;
    }
    ligaEntrada(false);
    RandomizarSortRodada(static_cast<int>(Lista.size()));
    startRoutine(tocarAudio());
    startRoutine(liberaLinha());
}

const InfosMarlinGame3* Marlin_Game3::atual() const {
    const int* indice = elemento(SortRodada, Rodada, "round");
    // Rodada picks a place in the shuffled order, not in Lista: with SortRodada {2, 0, 1} and
    // Rodada 1 the prompt is Lista[0].
    return indice != nullptr ? elemento(Lista, *indice, "prompt") : nullptr;
}

Routine Marlin_Game3::liberaLinha() {
    // Handlers are bound only after the layout wait, so no object answers a drop before then.
    co_await desligaLayoutApos(BoxObjts, tempoLayout);
    paraCadaFilho(BoxObjts.get(), [this](SceneObject& objeto) { ligaSoltar(objeto, &Marlin_Game3::TestarAcerto); });
}

Routine Marlin_Game3::tocarAudio() {
    if (const InfosMarlinGame3* pedido = atual()) {
        co_await tocarPrompt(pedido->Audio, true);
    }
}

void Marlin_Game3::TestarAcerto() {
    const auto drop = soltura();
    const InfosMarlinGame3* pedido = atual();
    if (!drop || pedido == nullptr) {
        return;
    }
    // Both ends must match by identity, so another object with the same name is wrong.
    const bool acerto = &drop->objeto == pedido->ObjCerto.get() && &drop->alvo == pedido->ImgPessoa.get();
    if (acerto) {
        drop->objeto.destroy();
    }
    registraResposta(acerto, pedido->ObjCerto.get() != nullptr ? pedido->ObjCerto->name() : std::string(),
                     acerto ? &drop->alvo : &drop->objeto);
    startRoutine(tocarAcertoErro(acerto));
}

Routine Marlin_Game3::tocarAcertoErro(bool acerto) {
    ligaEntrada(false);
    const Bloqueio bloqueio = criaBloqueio();
    co_await InfosDidaticos::tocarAudio(acerto ? SomEncaixe : SomErro);
    if (!acerto) {
        ligaEntrada(true);
        co_return;
    }
    ++Rodada;
    if (Rodada < static_cast<int>(Lista.size())) {
        // Input stays off until the next prompt has been spoken.
        startRoutine(tocarAudio());
        co_return;
    }
    co_await InfosDidaticos::tocarAudio(SomAcerto);
    ligaEntrada(true);
    fimJogo();
}

} // namespace lumora::app
