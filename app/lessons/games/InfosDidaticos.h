#pragma once

#include "app/lessons/games/ArrastarSoltar.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"

#include <memory>
#include <optional>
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

    // The blocking overlay of one routine: it goes when the guard goes, also when the routine is
    // stopped, so no routine can leave an overlay behind or remove another routine's one.
    class Bloqueio {
    public:
        Bloqueio() = default;
        explicit Bloqueio(Handle<SceneObject> overlay) : overlay_(std::move(overlay)) {}
        Bloqueio(Bloqueio&& outro) noexcept : overlay_(std::move(outro.overlay_)) { outro.overlay_.reset(); }
        Bloqueio& operator=(Bloqueio&& outro) noexcept;
        Bloqueio(const Bloqueio&) = delete;
        Bloqueio& operator=(const Bloqueio&) = delete;
        ~Bloqueio() { remove(); }

        // Destroys the overlay now.
        void remove();
        // Hands the overlay over to whoever must remove it later (another routine).
        Handle<SceneObject> entrega();
        SceneObject* get() const { return overlay_.get(); }

    private:
        Handle<SceneObject> overlay_;
    };

    // The drop record of the last drop, both objects alive.
    struct Soltura {
        SceneObject& alvo;
        SceneObject& objeto;
    };
    static std::optional<Soltura> soltura();

    // A drop of the object asked for (by name) on the place of the same name.
    static bool lugarCerto(const Soltura& drop, const std::string& pedido) {
        return drop.alvo.name() == drop.objeto.name() && drop.objeto.name() == pedido;
    }

    // The room played first: 1 when SortNum[0] is odd, else 0.
    static int salaInicial();
    // Shows one room and hides the other (either may be empty).
    static void trocaSala(const Handle<SceneObject>& mostrar, const Handle<SceneObject>& esconder);
    // Switches the horizontal or grid layout group of the container on or off.
    static void ligaLayout(SceneObject* container, bool ligado);

protected:
    // The lesson host of the scene, or nullptr (a game shown outside the lesson scene).
    UteisDidaticos* host() const;
    // Switches every widget of the screen on or off through the host's event system.
    void ligaEntrada(bool ligada) const;
    // A blocking overlay as the last child of the game's root object, owned by the caller.
    Bloqueio criaBloqueio();
    // The game was won: tells the host, which takes it only from its current game.
    void fimJogo();
    // Every judged answer, right or wrong, goes through here once: the word it was about (a
    // picture's or object's name such as "teddy_bear"; empty when none) goes to the lesson's
    // progress, and the answer shows on `mostrado` (the dragged piece or the touched object, or
    // for a right drop the place it filled; nullptr shows nothing): a wrong piece shakes where
    // it stands, another wrong object flashes, a right one glows. Call it once the game has
    // changed what the answer changes, so the object's look comes back to its new state.
    void registraResposta(bool acerto, const std::string& palavra, SceneObject* mostrado) const;
    // False, and a log line naming the game, when the data the game needs is not there.
    bool confere(bool condicao, const std::string& problema) const;

    // The two rooms of a two-room game, each with its BoxRodada and at least `porSala` prompts in
    // ListaRodada; false, and a log line, otherwise.
    template <typename Sala>
    bool confereSalas(const std::vector<Sala>& salas, int porSala) const {
        if (!confere(salas.size() == 2, "the game needs exactly two rooms, has " + std::to_string(salas.size()))) {
            return false;
        }
        for (std::size_t k = 0; k < salas.size(); ++k) {
            const std::string qual = "room " + std::to_string(k);
            if (!confere(static_cast<bool>(salas[k].BoxRodada), qual + " has no BoxRodada") ||
                !confere(salas[k].ListaRodada.size() >= static_cast<std::size_t>(porSala),
                         qual + " needs " + std::to_string(porSala) + " prompts, has " +
                             std::to_string(salas[k].ListaRodada.size()))) {
                return false;
            }
        }
        return true;
    }

    // Element i of a list, or nullptr (and a log line) when i is past its end: the round
    // counters are shared statics that a game cannot fully trust.
    template <typename T>
    const T* elemento(const std::vector<T>& lista, int i, const char* qual) const {
        if (i >= 0 && static_cast<std::size_t>(i) < lista.size()) {
            return &lista[static_cast<std::size_t>(i)];
        }
        Log::error(object().path() + ": " + qual + " " + std::to_string(i) + " is past the end of its list (" +
                   std::to_string(lista.size()) + ")");
        return nullptr;
    }

    // Calls f with every direct child of the container (a copy of the list, so f may destroy them).
    template <typename F>
    static void paraCadaFilho(SceneObject* container, F&& f) {
        if (container == nullptr) {
            return;
        }
        for (SceneObject* filho : container->children()) {
            f(*filho);
        }
    }
    // Adds the game's drop handler to the draggable's EventoSoltar; false when it has no ArrastarSoltar.
    template <typename Jogo>
    bool ligaSoltar(SceneObject& arrastavel, void (Jogo::*handler)()) {
        auto* arrastar = arrastavel.getComponent<ArrastarSoltar>();
        if (arrastar == nullptr) {
            return false;
        }
        arrastar->EventoSoltar.addListener([jogo = handleAs<Jogo>(), handler] {
            if (Jogo* vivo = jogo.get()) {
                (vivo->*handler)();
            }
        });
        return true;
    }
    // Adds a click handler that gets the clicked object; false when it has no Button.
    template <typename Jogo>
    bool ligaClique(SceneObject& botao, void (Jogo::*handler)(SceneObject&)) {
        auto* button = botao.getComponent<Button>();
        if (button == nullptr) {
            return false;
        }
        button->onClick.addListener([jogo = handleAs<Jogo>(), handler, alvo = botao.handle()] {
            Jogo* vivo = jogo.get();
            if (SceneObject* clicado = alvo.get(); vivo != nullptr && clicado != nullptr) {
                (vivo->*handler)(*clicado);
            }
        });
        return true;
    }

    // The prompt: input off (and an overlay when asked), the clip set as the host's lesson audio
    // so the audio button replays it, played and waited for, then input on again.
    Routine tocarPrompt(std::shared_ptr<AudioClip> clip, bool comBloqueio);
    // Keeps the container's layout on for `segundos`, then switches it off so drags are not undone.
    Routine desligaLayoutApos(Handle<SceneObject> container, double segundos);
    // A piece from a template as the last child of `container`, at scale 1.
    SceneObject* criaFilho(const std::string& caminho, SceneObject& container);

    // Plays the clip on the game's audio player and waits its full length.
    Routine tocarAudio(std::shared_ptr<AudioClip> clip);
    // The same with a sound loaded by resource path (the feedback sounds).
    Routine tocarAudio(std::string caminho);
    // Waits the length of the clip the game's audio player holds now.
    Routine esperaAudioAtual();
    AudioPlayer* audioDoJogo() const;

    // The word of the last entry of `lista` whose name (`nomeDe(entrada)`) is the object's name;
    // none when no entry has it.
    template <typename Entrada, typename NomeDe>
    static std::shared_ptr<AudioClip> palavraDe(const std::vector<Entrada>& lista, const SceneObject* objeto,
                                                NomeDe nomeDe) {
        std::shared_ptr<AudioClip> palavra;
        for (const Entrada& entrada : lista) {
            if (objeto != nullptr && nomeDe(entrada) == objeto->name()) {
                palavra = entrada.Audio;
            }
        }
        return palavra;
    }
    // Judges the last drop by name: on the place of the dragged object's name the place's picture
    // shows in full colour (opaque white) and the object goes (true); elsewhere nothing changes
    // (false). Nothing without a drop record whose two objects are alive.
    static std::optional<bool> encaixaPorNome();
    // A place's or slot's picture in full colour (its raw image opaque white).
    static void mostraEmCor(SceneObject& lugar);
    // Plays a word the child asked for by a touch and waits its length; nothing without a word.
    Routine tocarPalavra(std::shared_ptr<AudioClip> palavra);
    // When the game's audio player is still playing (a word the child touched), waits the full
    // length of its clip, so that a feedback sound never cuts the word off.
    Routine esperaPalavraTocando();

private:
    static std::vector<int> sequenciaEmbaralhada(int tamanho, const char* quem);
};

} // namespace lumora::app
