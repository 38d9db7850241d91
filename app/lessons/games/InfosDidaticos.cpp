/*
 * Common steps from which the lesson games build their rounds. A drop arrives through the pair
 * held in UteisDidaticos: soltura reads it, encaixaPorNome judges it by name, registraResposta
 * reports the answer and fimJogo reports the win. The sound routines wait by clip length, not by a
 * signal from the player. The host is looked up at each use, and without one the input switch,
 * progress record and win report do nothing. Round counters and shuffled orders are static, so the
 * games share them.
 */
#include "app/lessons/games/InfosDidaticos.h"

#include "app/anim/RetornoResposta.h"
#include "app/lessons/Randomizar.h"
#include "app/lessons/UteisDidaticos.h"
#include "app/progress/Progresso.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/RawImage.h"

#include <numeric>
#include <stdexcept>

namespace lumora::app {

std::vector<int> InfosDidaticos::sequenciaEmbaralhada(int tamanho, const char* quem) {
    // Checked before the cast, which would turn a negative length into a huge size. A length of 0
    // is allowed and gives an empty order.
    if (tamanho < 0) {
        throw std::invalid_argument(std::string(quem) + ": the length must not be negative, got " +
                                    std::to_string(tamanho));
    }
    std::vector<int> sequencia(static_cast<std::size_t>(tamanho));
    std::iota(sequencia.begin(), sequencia.end(), 0);
    Randomizar::randomizaNumero(sequencia);
    return sequencia;
}

void InfosDidaticos::RandomizarSortRodada(int tamanhoLista) {
    SortRodada = sequenciaEmbaralhada(tamanhoLista, "RandomizarSortRodada");
}

void InfosDidaticos::RandomizarSortNum(int quantidade) {
    SortNum = sequenciaEmbaralhada(quantidade, "RandomizarSortNum");
}

UteisDidaticos* InfosDidaticos::host() const {
    Scene* cena = scene();
    return cena != nullptr ? cena->findComponent<UteisDidaticos>(true) : nullptr;
}

void InfosDidaticos::ligaEntrada(bool ligada) const {
    UteisDidaticos* anfitriao = host();
    if (SceneObject* sistema = anfitriao != nullptr ? anfitriao->EvntSystem.get() : nullptr) {
        sistema->setActive(ligada);
    }
}

InfosDidaticos::Bloqueio& InfosDidaticos::Bloqueio::operator=(Bloqueio&& outro) noexcept {
    // Without this test, moving a guard onto itself would destroy the overlay it holds.
    if (this != &outro) {
        remove();
        overlay_ = std::move(outro.overlay_);
        outro.overlay_.reset();
    }
    return *this;
}

void InfosDidaticos::Bloqueio::remove() {
    if (SceneObject* overlay = overlay_.get()) {
        overlay->destroy();
    }
    // Emptying the handle makes a second call harmless, as when the destructor runs after an
    // explicit remove.
    overlay_.reset();
}

Handle<SceneObject> InfosDidaticos::Bloqueio::entrega() {
    Handle<SceneObject> entregue = std::move(overlay_);
    overlay_.reset();
    return entregue;
}

InfosDidaticos::Bloqueio InfosDidaticos::criaBloqueio() {
    SceneObject* overlay = criaFilho(PrefabBloqueio, object());
    // When the template cannot be made the guard is simply empty, and the caller carries on
    // without an overlay.
    return Bloqueio(overlay != nullptr ? overlay->handle() : Handle<SceneObject>());
}

std::optional<InfosDidaticos::Soltura> InfosDidaticos::soltura() {
    SceneObject* alvo = UteisDidaticos::ColisorAndObjeto[0].get();
    SceneObject* objeto = UteisDidaticos::ColisorAndObjeto[1].get();
    if (alvo == nullptr || objeto == nullptr) {
        return std::nullopt;
    }
    return Soltura{*alvo, *objeto};
}

int InfosDidaticos::salaInicial() {
    // An order starting with 3 gives room 1, one starting with 2 gives room 0; an empty order also
    // gives room 0.
    return !SortNum.empty() && SortNum[0] % 2 != 0 ? 1 : 0;
}

void InfosDidaticos::trocaSala(const Handle<SceneObject>& mostrar, const Handle<SceneObject>& esconder) {
    // Hiding comes first, so if both handles name the same room it ends up visible.
    if (SceneObject* sala = esconder.get()) {
        sala->setActive(false);
    }
    if (SceneObject* sala = mostrar.get()) {
        sala->setActive(true);
    }
}

void InfosDidaticos::ligaLayout(SceneObject* container, bool ligado) {
    if (container == nullptr) {
        return;
    }
    if (auto* linha = container->getComponent<HorizontalLayoutGroup>()) {
        linha->setEnabled(ligado);
    }
    if (auto* grade = container->getComponent<GridLayoutGroup>()) {
        grade->setEnabled(ligado);
    }
}

void InfosDidaticos::fimJogo() {
    if (UteisDidaticos* anfitriao = host()) {
        // Passes its own object so the host can tell the current game from one that is sliding
        // out.
        anfitriao->FimJogoDe(object());
    }
}

void InfosDidaticos::registraResposta(bool acerto, const std::string& palavra, SceneObject* mostrado) const {
    // A game shown outside the lesson scene belongs to no lesson.
    if (host() != nullptr) {
        Progresso::RespostaLicao(UteisDidaticos::GuardaNumJogoAtual, acerto, palavra);
    }
    if (mostrado != nullptr) {
        using Tipo = RetornoResposta::Tipo;
        // Having an ArrastarSoltar on the object or below it, even an inactive one, is what makes
        // it a piece; this only matters for wrong answers.
        const bool peca = mostrado->getComponentInChildren<ArrastarSoltar>(true) != nullptr;
        RetornoResposta::mostra(*mostrado, acerto ? Tipo::brilha : peca ? Tipo::treme : Tipo::pisca);
    }
}

bool InfosDidaticos::confere(bool condicao, const std::string& problema) const {
    if (!condicao) {
        Log::error(object().path() + ": the game cannot start: " + problema);
    }
    // Returned unchanged, so callers can chain checks and stop at the first failure.
    return condicao;
}

Routine InfosDidaticos::tocarPrompt(std::shared_ptr<AudioClip> clip, bool comBloqueio) {
    ligaEntrada(false);
    // The guard lives in the routine's frame, so stopping the routine during the wait also removes
    // the overlay.
    Bloqueio bloqueio = comBloqueio ? criaBloqueio() : Bloqueio();
    if (UteisDidaticos* anfitriao = host()) {
        // Copied here because the clip is moved into the playback call below.
        anfitriao->AudioDidatico = clip;
    }
    co_await tocarAudio(std::move(clip));
    bloqueio.remove();
    ligaEntrada(true);
}

Routine InfosDidaticos::desligaLayoutApos(Handle<SceneObject> container, double segundos) {
    ligaLayout(container.get(), true);
    co_await wait(segundos);
    ligaLayout(container.get(), false);
}

SceneObject* InfosDidaticos::criaFilho(const std::string& caminho, SceneObject& container) {
    SceneObject* peca = instantiate(caminho, &container);
    if (peca == nullptr) {
        Log::error(object().path() + ": cannot make " + caminho);
        return nullptr;
    }
    peca->setLocalScale({1, 1, 1});
    return peca;
}

AudioPlayer* InfosDidaticos::audioDoJogo() const {
    auto* player = getComponent<AudioPlayer>();
    if (player == nullptr) {
        Log::error(object().path() + ": the game has no AudioPlayer; its sounds stay silent");
    }
    return player;
}

Routine InfosDidaticos::tocarAudio(std::shared_ptr<AudioClip> clip) {
    if (AudioPlayer* player = audioDoJogo()) {
        player->setClip(clip);
        player->play();
    }
    // The wait depends on the clip alone: without a player the game still pauses for the clip's
    // length, and without a clip it goes on with no delay.
    co_await wait(clip != nullptr ? clip->lengthSeconds() : 0.0);
}

Routine InfosDidaticos::tocarAudio(std::string caminho) {
    co_await tocarAudio(engine().resources().load<AudioClip>(caminho));
}

Routine InfosDidaticos::esperaAudioAtual() {
    const AudioPlayer* player = audioDoJogo();
    const AudioClip* atual = player != nullptr ? player->clip.get() : nullptr;
    // Waits the whole length, not the remainder: a 3 second clip already 1 second in still gives a
    // 3 second wait.
    co_await wait(atual != nullptr ? atual->lengthSeconds() : 0.0);
}

// Callers must tell three results apart: no value means there was no drop to judge, while false is
// a wrong answer. On a match the dragged object is destroyed, so it must not be used afterwards;
// the place stays.
std::optional<bool> InfosDidaticos::encaixaPorNome() {
    const auto solta = soltura();
    if (!solta) {
        return std::nullopt;
    }
    if (solta->alvo.name() != solta->objeto.name()) {
        return false;
    }
    mostraEmCor(solta->alvo);
    solta->objeto.destroy();
    return true;
}

void InfosDidaticos::mostraEmCor(SceneObject& lugar) {
    if (auto* imagem = lugar.getComponent<RawImage>()) {
        imagem->color = Color::fromBytes(255, 255, 255, 255);
    }
}

Routine InfosDidaticos::tocarPalavra(std::shared_ptr<AudioClip> palavra) {
    // Skipping a missing word leaves the player's present clip alone, which tocarAudio would
    // replace with nothing.
    if (palavra != nullptr) {
        co_await tocarAudio(std::move(palavra));
    }
}

Routine InfosDidaticos::esperaPalavraTocando() {
    const AudioPlayer* player = audioDoJogo();
    // A finished clip stays in the player, so without the isPlaying test each feedback sound would
    // be held back by an old word's length.
    if (player != nullptr && player->isPlaying()) {
        co_await esperaAudioAtual();
    }
}

} // namespace lumora::app
