#include "app/lessons/games/Marlin_Game1.h"

#include "app/anim/PropertyAnimation.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/lessons/games/ArrastarSoltar.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

namespace lumora::app {
namespace {
void ligaLayout(const Handle<SceneObject>& linha, bool ligado) {
    if (SceneObject* o = linha.get()) {
        if (auto* layout = o->getComponent<HorizontalLayoutGroup>()) {
            layout->setEnabled(ligado);
        }
    }
}
} // namespace

bool Marlin_Game1::dadosCompletos() const {
    const bool linhas = Boxes[0] && Boxes[1] && Boxes[2];
    if (!linhas || Lista.size() < static_cast<std::size_t>(total) ||
        CoresLetras.size() < static_cast<std::size_t>(porTabuleiro)) {
        Log::error(object().path() + ": the letter game needs its three rows, " + std::to_string(total) +
                   " words and " + std::to_string(porTabuleiro) + " colours (has " +
                   std::to_string(Lista.size()) + " words, " + std::to_string(CoresLetras.size()) +
                   " colours)");
        return false;
    }
    return true;
}

void Marlin_Game1::onEnabled() {
    guardaBloqueio = bloqueio();
    if (!dadosCompletos()) {
        return;
    }
    RandomizarSortRodada(static_cast<int>(Lista.size()));
    instanciarObjts();
}

void Marlin_Game1::instanciarObjts() {
    ligaLayout(Boxes[2], true);
    const std::size_t inicio = segundaRodada ? porTabuleiro : 0;
    std::array<const InfosMarlinGame1*, porTabuleiro> metade{};
    for (std::size_t k = 0; k < metade.size(); ++k) {
        metade[k] = &Lista[static_cast<std::size_t>(SortRodada[inicio + k])];
    }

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
        if (auto* arrastar = letra->getComponent<ArrastarSoltar>()) {
            arrastar->EventoSoltar.addListener([jogo = handleAs<Marlin_Game1>()] {
                if (Marlin_Game1* vivo = jogo.get()) {
                    vivo->TestarAcerto();
                }
            });
        }
        letra->setName(palavra.nome());
    }
    startRoutine(liberaTabuleiro());
}

Routine Marlin_Game1::liberaTabuleiro() {
    co_await wait(0.5);
    ligaLayout(Boxes[2], false);
    co_await wait(0.5);
    liberaExercicio = true;
    destroiBloqueio();
}

Handle<SceneObject> Marlin_Game1::bloqueio() {
    SceneObject* novo = criaBloqueio();
    return novo != nullptr ? novo->handle() : Handle<SceneObject>();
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
    SceneObject* alvo = UteisDidaticos::ColisorAndObjeto[0].get();
    SceneObject* letra = UteisDidaticos::ColisorAndObjeto[1].get();
    if (alvo == nullptr || letra == nullptr) {
        return;
    }
    const bool acerto = alvo->name() == letra->name();
    if (acerto) {
        const auto* textoLetra = letra->getComponent<Text>();
        auto* textoCarta = alvo->getComponentInChildren<Text>(true);
        if (textoLetra != nullptr && textoCarta != nullptr) {
            textoCarta->text = textoLetra->text;
            textoCarta->color = textoLetra->color;
        }
        if (auto* colisor = alvo->getComponent<BoxCollider2D>()) {
            colisor->setEnabled(false);
        }
        letra->destroy();
    }
    startRoutine(tocarSom(acerto, alvo->name()));
}

Routine Marlin_Game1::tocarSom(bool acerto, std::string nomeAlvo) {
    ligaEntrada(false);
    guardaBloqueio = bloqueio();
    if (!acerto) {
        co_await tocarAudio(SomErro);
        destroiBloqueio();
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
    if (Rodada < porTabuleiro) {
        destroiBloqueio();
        ligaEntrada(true);
        co_return;
    }
    if (!segundaRodada) {
        segundaRodada = true;
        co_await wait(0.5);
        for (const auto& linha : Boxes) {
            for (SceneObject* filho : linha->children()) {
                filho->destroy();
            }
        }
        // The overlay of this routine stays until the new board is laid out.
        instanciarObjts();
        ligaEntrada(true);
        co_return;
    }
    if (Rodada < total) {
        destroiBloqueio();
        ligaEntrada(true);
        co_return;
    }
    co_await tocarAudio(SomAcerto);
    if (UteisDidaticos* anfitriao = host()) {
        anfitriao->FimJogo();
    }
    ligaEntrada(true);
}

} // namespace lumora::app
