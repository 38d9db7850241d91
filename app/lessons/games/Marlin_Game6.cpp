/*
 * Plays each word in two stages, first tiles onto shadow letters, then a touch on the word's
 * picture. instanciaObjetos builds the three rows. TestarAcerto and tocarAcertoErroDragDrop count
 * right letters until tocarPalavra speaks the word and opens liberarClique; cliqueImg and
 * tocarAcertoErroClique then finish the word and build the next. Rodada counts finished words,
 * contAcerto the letters placed in the current one.
 */
#include "app/lessons/games/Marlin_Game6.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace lumora::app {

bool Marlin_Game6::dadosCompletos() const {
    const bool palavrasInteiras = std::all_of(Lista.begin(), Lista.end(), [](const InfosMarlinGame6& p) {
        return !p.Letras.empty() && p.Imagens.size() >= static_cast<std::size_t>(figurasPorPalavra);
    });
    return confere(BoxQuadroLetra && BoxLetraSombra && BoxImagens &&
                       Lista.size() >= static_cast<std::size_t>(palavrasPorJogo) && palavrasInteiras,
                   "the spelling game needs its three rows and " + std::to_string(palavrasPorJogo) +
                       " words, each with its letters and " + std::to_string(figurasPorPalavra) +
                       " pictures (has " + std::to_string(Lista.size()) + " words)");
}

const InfosMarlinGame6& Marlin_Game6::palavraAtual() const {
    // Rodada goes through the shuffled order: with SortRodada {3, 0, 2, 1} and Rodada 1 the word
    // is Lista[0]. Callers must keep Rodada below the size of SortRodada.
    return Lista[static_cast<std::size_t>(SortRodada[static_cast<std::size_t>(Rodada)])];
}

void Marlin_Game6::onEnabled() {
    if (!dadosCompletos()) {
        return;
    }
    RandomizarSortRodada(static_cast<int>(Lista.size()));
    startRoutine(comeca());
}

Routine Marlin_Game6::comeca() {
    co_await wait(0.5);
    instanciaObjetos();
    co_await wait(0.5);
    // Set once for the whole game; later words are built with it already true.
    liberarExercicio = true;
}

void Marlin_Game6::instanciaObjetos() {
    const InfosMarlinGame6& palavra = palavraAtual();
    // Needed again for each word, because the routine started at the end of this method turns the
    // layout off.
    ligaLayout(BoxQuadroLetra.get(), true);
    RandomizarSortNum(static_cast<int>(palavra.Letras.size()));
    criaLinhaArrastar(PrefabQuadro, *BoxQuadroLetra, naOrdem(palavra.Letras, SortNum),
                      &Marlin_Game6::TestarAcerto);
    criaLinha(PrefabSombra, *BoxLetraSombra, palavra.Letras);

    // SortNum is drawn anew for the pictures, so the tiles, which use it for their letter order,
    // must be made first.
    RandomizarSortNum(figurasPorPalavra);
    for (const int i : SortNum) {
        SceneObject* botao = criaFilho(PrefabImg, *BoxImagens);
        if (botao == nullptr) {
            continue;
        }
        const auto& figura = palavra.Imagens[static_cast<std::size_t>(i)];
        if (auto* imagem = botao->getComponent<Image>()) {
            imagem->sprite = figura;
            if (figura != nullptr) {
                imagem->setNativeSize();
            }
        }
        if (figura != nullptr) {
            botao->setName(figura->name());
        }
        ligaClique(*botao, &Marlin_Game6::cliqueImg);
    }
    startRoutine(desligaLayoutApos(BoxQuadroLetra, 0.2));
}

void Marlin_Game6::TestarAcerto() {
    if (!liberarExercicio) {
        return;
    }
    const auto drop = soltura();
    if (!drop) {
        return;
    }
    // Where the drag component sits on a part of the tile, the whole tile is what was placed.
    SceneObject* quadro = pecaDaLinha(drop->objeto, BoxQuadroLetra.get());
    SceneObject& peca = quadro != nullptr ? *quadro : drop->objeto;
    SceneObject& sombra = drop->alvo;
    // Letters are compared, not tiles: in BOOK either O tile fits either O shadow.
    const bool acerto = letraDe(sombra) == letraDe(peca);
    if (acerto) {
        if (auto* texto = sombra.getComponent<Text>()) {
            texto->color = Color::white();
        }
        // With the filled shadow's collider off, a second O is left with the other shadow.
        if (auto* colisor = sombra.getComponent<BoxCollider2D>()) {
            colisor->setEnabled(false);
        }
        peca.destroy();
    }
    registraResposta(acerto,
                     palavraAtual().Imagens.empty() || palavraAtual().Imagens.front() == nullptr
                         ? std::string()
                         : palavraAtual().Imagens.front()->name(),
                     acerto ? &sombra : &peca);
    startRoutine(tocarAcertoErroDragDrop(acerto));
}

Routine Marlin_Game6::tocarAcertoErroDragDrop(bool acerto) {
    Bloqueio bloqueio = criaBloqueio();
    co_await tocarAudio(acerto ? SomEncaixe : SomErro);
    // contAcerto grows only on a right drop; a word of three letters goes on at the third.
    if (!acerto || ++contAcerto < static_cast<int>(palavraAtual().Letras.size())) {
        co_return;
    }
    co_await tocarAudio(SomAcerto);
    contAcerto = 0;
    startRoutine(tocarPalavra());
}

Routine Marlin_Game6::tocarPalavra() {
    Bloqueio bloqueio = criaBloqueio();
    co_await tocarAudio(palavraAtual().Audio);
    liberarClique = true;
}

void Marlin_Game6::cliqueImg(SceneObject& botao) {
    if (!liberarClique) {
        return;
    }
    const auto* imagem = botao.getComponent<Image>();
    // The first picture of an entry is the right one. dadosCompletos has ensured the element
    // exists, but it may be null, and then every touch counts as wrong.
    const auto& certa = palavraAtual().Imagens.front();
    const bool acerto = imagem != nullptr && imagem->sprite != nullptr && certa != nullptr &&
                        imagem->sprite->name() == certa->name();
    if (acerto) {
        // Closed until the next word has been spoken, so extra touches cannot advance Rodada
        // twice.
        liberarClique = false;
    }
    registraResposta(acerto, certa != nullptr ? certa->name() : std::string(), &botao);
    startRoutine(tocarAcertoErroClique(acerto));
}

Routine Marlin_Game6::tocarAcertoErroClique(bool acerto) {
    Bloqueio bloqueio = criaBloqueio();
    co_await tocarAudio(acerto ? SomAcerto : SomErro);
    if (!acerto) {
        co_return;
    }
    if (++Rodada == palavrasPorJogo) {
        fimJogo();
        co_return;
    }
    // The old pictures and shadows must go first, since instanciaObjetos only adds to the rows.
    esvaziaLinhas({BoxImagens.get(), BoxLetraSombra.get(), BoxQuadroLetra.get()});
    instanciaObjetos();
}

} // namespace lumora::app
