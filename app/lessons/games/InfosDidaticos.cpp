#include "app/lessons/games/InfosDidaticos.h"

#include "app/lessons/Randomizar.h"
#include "app/lessons/UteisDidaticos.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/Instantiate.h"

#include <numeric>
#include <stdexcept>

namespace lumora::app {

std::vector<int> InfosDidaticos::sequenciaEmbaralhada(int tamanho, const char* quem) {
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

SceneObject* InfosDidaticos::criaBloqueio() {
    return criaFilho(PrefabBloqueio, object());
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
    co_await wait(clip != nullptr ? clip->lengthSeconds() : 0.0);
}

Routine InfosDidaticos::tocarAudio(std::string caminho) {
    co_await tocarAudio(engine().resources().load<AudioClip>(caminho));
}

Routine InfosDidaticos::esperaAudioAtual() {
    const AudioPlayer* player = audioDoJogo();
    const AudioClip* atual = player != nullptr ? player->clip.get() : nullptr;
    co_await wait(atual != nullptr ? atual->lengthSeconds() : 0.0);
}

} // namespace lumora::app
