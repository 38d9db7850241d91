/*
 * Deals one card per entry of Lista in shuffled order and plays a pairs game with them. A card's
 * name is the index of its entry, and entradaDaCarta reads it back wherever a card must be tied to
 * its data. cliqueCard fills guardaCard, then guardaCard2, and viraCarta turns each; the second
 * turn ends in testarAcerto, which clears both handles for a pair or leaves that to voltaCard.
 * guardaBloqueio holds the overlay from the end of the second turn until the attempt is over.
 */
#include "app/lessons/games/Marlin_Game5.h"

#include "engine/animation/Animator.h"
#include "engine/core/Color.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"

#include <charconv>

namespace lumora::app {
namespace {

const Color corTexto = Color::fromBytes(125, 90, 255, 255);

// The flip is the card's animator playing its state from the start.
void giraCarta(SceneObject* carta) {
    if (auto* animador = carta != nullptr ? carta->getComponent<Animator>() : nullptr) {
        animador->setEnabled(true);
        animador->play(animador->currentStateName());
    }
}

// Off, and back at the flip's start: the card at rest.
void paraCarta(SceneObject* carta) {
    if (auto* animador = carta != nullptr ? carta->getComponent<Animator>() : nullptr) {
        animador->setEnabled(false);
        animador->play(animador->currentStateName());
    }
}

Color comAlfa(Color cor, bool visivel) {
    cor.a = visivel ? 1.0F : 0.0F;
    return cor;
}

} // namespace

void Marlin_Game5::onEnabled() {
    if (!confere(BoxCard && ImgCardCostas != nullptr && ImgCardFrente != nullptr && Lista.size() >= 2,
                 "the card game needs its grid, both card sprites and at least two cards (has " +
                     std::to_string(Lista.size()) + ")")) {
        return;
    }
    RandomizarSortRodada(static_cast<int>(Lista.size()));
    // With SortRodada {2, 0, 3, 1} the first card made is named "2" and shows Lista[2]; the
    // shuffle orders the cards, not the entries.
    for (const int indice : SortRodada) {
        SceneObject* carta = criaFilho(PrefabCard, *BoxCard);
        if (carta == nullptr) {
            continue;
        }
        ligaClique(*carta, &Marlin_Game5::cliqueCard);
        carta->setName(std::to_string(indice));
        const InfosMarlinGame5& entrada = Lista[static_cast<std::size_t>(indice)];
        if (entrada.Letra) {
            if (auto* texto = carta->getComponentInChildren<Text>(true)) {
                texto->text = entrada.StrLetra;
            }
        } else if (auto* figura = carta->getComponentInChildren<RawImage>(true)) {
            figura->texture = entrada.Img;
        }
    }
}

std::optional<std::size_t> Marlin_Game5::entradaDaCarta(const SceneObject& carta) const {
    const std::string& nome = carta.name();
    std::size_t indice = 0;
    const auto [fim, erro] = std::from_chars(nome.data(), nome.data() + nome.size(), indice);
    // The whole name must be a number in range: with 8 entries "7" gives 7, while "7a" stops
    // early, "-1" does not parse as unsigned and "8" is past the end.
    if (erro != std::errc() || fim != nome.data() + nome.size() || nome.empty() || indice >= Lista.size()) {
        Log::error(carta.path() + ": a card's name must be the index of its entry (0 to " +
                   std::to_string(Lista.size()) + " - 1)");
        return std::nullopt;
    }
    return indice;
}

void Marlin_Game5::cliqueCard(SceneObject& carta) {
    if (!entradaDaCarta(carta)) {
        return;
    }
    // A second click on the open card, or a third card while two are held, does nothing.
    if (!guardaCard) {
        guardaCard = carta.handle();
        startRoutine(viraCarta(guardaCard, true));
    } else if (guardaCard.get() != &carta && !guardaCard2) {
        guardaCard2 = carta.handle();
        startRoutine(viraCarta(guardaCard2, false));
    }
}

// Takes a handle and resolves it again after each wait, because the card may be gone by then. The
// face changes at 0.25 s and the animator stops at 0.25 + 1.0 = 1.25 s, before the word is spoken.
Routine Marlin_Game5::viraCarta(Handle<SceneObject> carta, bool primeira) {
    Bloqueio bloqueio = criaBloqueio();
    giraCarta(carta.get());
    co_await wait(meiaVirada);
    if (SceneObject* viva = carta.get()) {
        mostraFace(*viva, true);
    }
    co_await wait(fimVirada);
    paraCarta(carta.get());
    std::shared_ptr<AudioClip> palavra;
    if (SceneObject* viva = carta.get()) {
        if (const auto entrada = entradaDaCarta(*viva)) {
            palavra = Lista[*entrada].Audio;
        }
    }
    co_await tocarAudio(palavra);
    if (!primeira) {
        // Moved out before testarAcerto starts the routines that remove it; as a local, the
        // overlay would end with this routine.
        guardaBloqueio = std::move(bloqueio);
        testarAcerto();
    }
}

void Marlin_Game5::testarAcerto() {
    SceneObject* primeira = guardaCard.get();
    SceneObject* segunda = guardaCard2.get();
    const auto a = primeira != nullptr ? entradaDaCarta(*primeira) : std::nullopt;
    const auto b = segunda != nullptr ? entradaDaCarta(*segunda) : std::nullopt;
    // A card that is gone or has no entry makes the attempt a miss, so both pointers are non-null
    // whenever par is true.
    const bool par = a && b && Lista[*a].ID == Lista[*b].ID;
    if (par) {
        for (SceneObject* carta : {primeira, segunda}) {
            if (auto* botao = carta->getComponent<Button>()) {
                botao->setInteractable(false);
            }
        }
        // Cleared at once so that the next click starts a new attempt; a miss keeps both until the
        // cards have turned back.
        guardaCard.reset();
        guardaCard2.reset();
    } else {
        startRoutine(voltaCard());
    }
    registraResposta(par, a && Lista[*a].Img != nullptr ? Lista[*a].Img->name() : std::string(), segunda);
    startRoutine(tocarAcertoErro(par));
}

// Runs beside the wrong sound of tocarAcertoErro. The overlay goes when the turn back ends, after
// 1.25 s, however long the sound is.
Routine Marlin_Game5::voltaCard() {
    const Handle<SceneObject> primeira = guardaCard;
    const Handle<SceneObject> segunda = guardaCard2;
    giraCarta(primeira.get());
    giraCarta(segunda.get());
    co_await wait(meiaVirada);
    for (const auto& carta : {primeira, segunda}) {
        if (SceneObject* viva = carta.get()) {
            mostraFace(*viva, false);
        }
    }
    co_await wait(fimVirada);
    paraCarta(primeira.get());
    paraCarta(segunda.get());
    guardaCard.reset();
    guardaCard2.reset();
    guardaBloqueio.remove();
}

Routine Marlin_Game5::tocarAcertoErro(bool par) {
    co_await tocarAudio(par ? SomAcerto : SomErro);
    if (!par) {
        co_return;
    }
    ++Rodada;
    guardaBloqueio.remove();
    // Rodada counts pairs, so 8 cards end the game at 4.
    if (Rodada == static_cast<int>(Lista.size() / 2)) {
        fimJogo();
    }
}

void Marlin_Game5::mostraFace(SceneObject& carta, bool paraCima) const {
    if (auto* fundo = carta.getComponent<Image>()) {
        fundo->sprite = paraCima ? ImgCardFrente : ImgCardCostas;
    }
    auto* figura = carta.getComponentInChildren<RawImage>(true);
    // The texture decides which face the card has: a RawImage without one falls through to the
    // text.
    if (figura != nullptr && figura->texture != nullptr) {
        figura->color = comAlfa(Color::white(), paraCima);
    } else if (auto* texto = carta.getComponentInChildren<Text>(true)) {
        texto->color = comAlfa(corTexto, paraCima);
    }
}

} // namespace lumora::app
