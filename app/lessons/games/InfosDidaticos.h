#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora {
class AudioPlayer;
}

namespace lumora::app {

class UteisDidaticos;

// Base of the lesson games; its statics are shared by all of them. It also holds what the games
// share: the host's input switch, the blocking overlay, creating pieces from templates, and
// playing a clip on the game's audio player and waiting its length.
class InfosDidaticos : public Component {
public:
    static inline int Rodada = 0;
    static inline std::vector<int> SortRodada;
    static inline std::vector<int> SortNum;
    // True while a drag or a judgement runs; falling objects hold still meanwhile.
    static inline bool BloqueiaDescida = false;

    static inline const std::string SomEncaixe = "Audios/SomEncaixe";
    static inline const std::string SomErro = "Audios/SomErroRA";
    static inline const std::string SomAcerto = "Audios/SomAcertoRA";
    static inline const std::string PrefabBloqueio = "Prefabs/ImgBloqueio";

    // SortRodada becomes 0 .. tamanhoLista - 1, shuffled.
    static void RandomizarSortRodada(int tamanhoLista);
    // SortNum becomes 0 .. quantidade - 1, shuffled.
    static void RandomizarSortNum(int quantidade);

protected:
    // The lesson host of the scene, or nullptr (a game shown outside the lesson scene).
    UteisDidaticos* host() const;
    // Switches every widget of the screen on or off through the host's event system.
    void ligaEntrada(bool ligada) const;
    // A blocking overlay as the last child of the game's root object; nullptr when it cannot be made.
    SceneObject* criaBloqueio();
    // A piece from a template as the last child of `container`, at scale 1.
    SceneObject* criaFilho(const std::string& caminho, SceneObject& container);

    // Plays the clip on the game's audio player and waits its full length.
    Routine tocarAudio(std::shared_ptr<AudioClip> clip);
    // The same with a sound loaded by resource path (the feedback sounds).
    Routine tocarAudio(std::string caminho);
    // Waits the length of the clip the game's audio player holds now.
    Routine esperaAudioAtual();
    AudioPlayer* audioDoJogo() const;

private:
    static std::vector<int> sequenciaEmbaralhada(int tamanho, const char* quem);
};

} // namespace lumora::app
