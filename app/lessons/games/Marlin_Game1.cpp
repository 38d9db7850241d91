/*
 * Runs a two-board matching game in which letters are dropped on cards. onEnabled checks the data
 * and draws the word order, instanciarObjts builds a board, and liberaTabuleiro opens it after the
 * layout has settled. From then on each drop goes through TestarAcerto, which judges it by object
 * name and starts tocarSom. That routine plays the sounds, counts right drops in Rodada and
 * decides between going on, building the second board and ending the game.
 */
#include "app/lessons/games/Marlin_Game1.h"

#include "app/anim/PropertyAnimation.h"
#include "app/lessons/UteisDidaticos.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace lumora::app {

bool Marlin_Game1::dadosCompletos() const {
    const bool linhas = Boxes[0] && Boxes[1] && Boxes[2];
    return confere(linhas && Lista.size() >= static_cast<std::size_t>(total) &&
                       CoresLetras.size() >= static_cast<std::size_t>(porTabuleiro),
                   "the letter game needs its three rows, " + std::to_string(total) + " words and " +
                       std::to_string(porTabuleiro) + " colours (has " + std::to_string(Lista.size()) +
                       " words, " + std::to_string(CoresLetras.size()) + " colours)");
}

void Marlin_Game1::onEnabled() {
    // Stays until the board is laid out (liberaTabuleiro removes it).
    guardaBloqueio = criaBloqueio().entrega();
    // The overlay already exists here, so with incomplete data the board stays covered.
    if (!dadosCompletos()) {
        return;
    }
    // Drawn once for both boards: the first takes entries 0 to 4 of SortRodada, the second entries
    // 5 to 9.
    RandomizarSortRodada(static_cast<int>(Lista.size()));
    instanciarObjts();
}

void Marlin_Game1::instanciarObjts() {
    ligaLayout(Boxes[2].get(), true);
    const std::size_t inicio = segundaRodada ? porTabuleiro : 0;
    std::array<const InfosMarlinGame1*, porTabuleiro> metade{};
    for (std::size_t k = 0; k < metade.size(); ++k) {
        metade[k] = &Lista[static_cast<std::size_t>(SortRodada[inicio + k])];
    }

    // One draw serves both the pictures and the cards, so card j stands for the same word as
    // picture j. Drawing again between the two loops would break that pairing.
    RandomizarSortNum(porTabuleiro);
    for (int j = 0; j < porTabuleiro; ++j) {
        const InfosMarlinGame1& palavra =
            *metade[static_cast<std::size_t>(SortNum[static_cast<std::size_t>(j)])];
        if (SceneObject* figura = criaFilho(PrefabImg, *Boxes[0])) {
            if (auto* animacao = figura->getComponent<PropertyAnimation>()) {
                animacao->setEnabled(false);
            }
            if (auto* imagem = figura->getComponent<RawImage>()) {
                imagem->texture = palavra.Img;
                if (palavra.Img != nullptr) {
                    imagem->setNativeSize();
                }
            }
            figura->setName("Img_" + palavra.nome());
        }
    }
    for (int j = 0; j < porTabuleiro; ++j) {
        const InfosMarlinGame1& palavra =
            *metade[static_cast<std::size_t>(SortNum[static_cast<std::size_t>(j)])];
        if (SceneObject* carta = criaFilho(PrefabCard, *Boxes[1])) {
            carta->setName(palavra.nome());
        }
    }

    // A new draw gives the letters an order of their own. k picks both word and colour: if
    // SortNum[0] is 3, the first letter shows metade[3] in CoresLetras[3].
    RandomizarSortNum(porTabuleiro);
    for (int j = 0; j < porTabuleiro; ++j) {
        const auto k = static_cast<std::size_t>(SortNum[static_cast<std::size_t>(j)]);
        const InfosMarlinGame1& palavra = *metade[k];
        SceneObject* letra = criaFilho(PrefabLetra, *Boxes[2]);
        if (letra == nullptr) {
            continue;
        }
        if (auto* texto = letra->getComponent<Text>()) {
            texto->color = CoresLetras[k];
            texto->text = palavra.Letra;
        }
        ligaSoltar(*letra, &Marlin_Game1::TestarAcerto);
        letra->setName(palavra.nome());
    }
    startRoutine(liberaTabuleiro());
}

// The layout group gets half a second to place the letters before it is switched off; drops are
// accepted half a second later, when the overlay goes too.
Routine Marlin_Game1::liberaTabuleiro() {
    co_await wait(0.5);
    ligaLayout(Boxes[2].get(), false);
    co_await wait(0.5);
    liberaExercicio = true;
    destroiBloqueio();
}

void Marlin_Game1::destroiBloqueio() {
    if (SceneObject* atual = guardaBloqueio.get()) {
        atual->destroy();
    }
}

void Marlin_Game1::TestarAcerto() {
    if (!liberaExercicio) {
        return;
    }
    const auto drop = soltura();
    if (!drop) {
        return;
    }
    SceneObject& alvo = drop->alvo;
    SceneObject& letra = drop->objeto;
    // Card and letter both carry the bare picture name, while the picture itself has the prefix
    // "Img_".
    const bool acerto = alvo.name() == letra.name();
    if (acerto) {
        const auto* textoLetra = letra.getComponent<Text>();
        auto* textoCarta = alvo.getComponentInChildren<Text>(true);
        if (textoLetra != nullptr && textoCarta != nullptr) {
            textoCarta->text = textoLetra->text;
            textoCarta->color = textoLetra->color;
        }
        // Without its collider a filled card can no longer take another letter.
        if (auto* colisor = alvo.getComponent<BoxCollider2D>()) {
            colisor->setEnabled(false);
        }
        letra.destroy();
    }
    // After a right drop the letter is already destroyed, so the answer is reported on the card.
    registraResposta(acerto, alvo.name(), acerto ? &alvo : &letra);
    startRoutine(tocarSom(acerto, alvo.name()));
}

// nomeAlvo is taken by value because the routine still needs it after its waits.
Routine Marlin_Game1::tocarSom(bool acerto, std::string nomeAlvo) {
    ligaEntrada(false);
    Bloqueio bloqueioSom = criaBloqueio();
    if (!acerto) {
        co_await tocarAudio(SomErro);
        ligaEntrada(true);
        co_return;
    }
    co_await tocarAudio(SomEncaixe);
    for (const auto& palavra : Lista) {
        if (palavra.nome() == nomeAlvo) {
            if (AudioPlayer* player = audioDoJogo()) {
                player->setClip(palavra.Audio);
                player->play();
            }
        }
    }
    co_await esperaAudioAtual();
    ++Rodada;
    // Rodada runs on across both boards. At 5 on the first board the test fails and the second is
    // built; 6 to 9 then go on, and 10 reaches the win.
    if (Rodada < porTabuleiro || (segundaRodada && Rodada < total)) {
        ligaEntrada(true);
        co_return;
    }
    if (!segundaRodada) {
        // Set before instanciarObjts, which reads it to choose the half of SortRodada to show.
        segundaRodada = true;
        co_await wait(0.5);
        for (const auto& linha : Boxes) {
            paraCadaFilho(linha.get(), [](SceneObject& filho) { filho.destroy(); });
        }
        // This overlay stays until the new board is laid out.
        guardaBloqueio = bloqueioSom.entrega();
        instanciarObjts();
        ligaEntrada(true);
        co_return;
    }
    co_await tocarAudio(SomAcerto);
    // The finished board stays covered under the reward.
    guardaBloqueio = bloqueioSom.entrega();
    fimJogo();
    ligaEntrada(true);
}

} // namespace lumora::app
