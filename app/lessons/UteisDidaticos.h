#pragma once

#include "app/lessons/ListaDidaticos.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/Text.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lumora::app {

// The lesson host. Its statics carry the lesson choice and the last drag contact across scenes.
// It shows one lesson game at a time from the book's lesson templates, moves between lessons
// with a sideways slide (wrapping 10 -> 1 and 1 -> 10), records a won lesson and opens its reward.
// A lesson whose catalogue record or game template is missing is logged and shows its
// background without a game.
class UteisDidaticos : public Component {
public:
    // Element 0: the drop target, element 1: the dragged object.
    static inline std::array<Handle<SceneObject>, 2> ColisorAndObjeto{};
    static inline bool AtivaSetaAvancar = false;
    static inline bool AtivaSetaRetroceder = false;
    // Lesson on screen, 0 to 9.
    static inline int GuardaNumJogoAtual = 0;
    // Lesson the lesson scene opens with, 0 to 9.
    static inline int NumJogoMenu = 0;

    Handle<SceneObject> CanvasBotoes;
    // Not read: the host finds the main canvas by its name.
    Handle<SceneObject> CanvasPrincipal;
    Handle<SceneObject> BtnMenuAtividade;
    Handle<SceneObject> BtnAudio;
    Handle<SceneObject> BtnRA;
    Handle<SceneObject> BtnRAScore;
    std::string NomeJogador;
    Handle<SceneObject> EvntSystem;
    Handle<SceneObject> CanvasLoad;
    Handle<SceneObject> CanvasRecompensa;
    // Help panels of the books 65, 73, 74 and 76, in that order.
    std::array<Handle<SceneObject>, 4> CanvasTitulo{};
    Handle<SceneObject> Score;
    std::vector<Handle<SceneObject>> BoxRecompensa;
    Handle<Text> TxtLesson;
    Handle<SceneObject> CameraPrincipal;
    // The spoken instruction of the current game; the audio button replays it.
    std::shared_ptr<AudioClip> AudioDidatico;
    Handle<SceneObject> NumAnimado;
    Handle<SceneObject> Background;
    std::vector<ListaDidaticos> InfosMenu;
    Event ChamaFuncao;
    // Game slots: the current game, the next one, the previous one.
    std::array<float, 3> posiJogosX{0, 5000, -5000};
    Handle<SceneObject> JogoAtual;
    Handle<SceneObject> JogoAnterior;
    Handle<SceneObject> JogoPosterior;
    InfosMenuDidatico pegaLista;

    static constexpr double tempoSetas = 0.5;
    // The reward box of the chosen book in BoxRecompensa.
    static constexpr std::size_t caixaRecompensa = 3;
    static constexpr int easeInOutBack = 27;

    // The drop record: Colisor is the drop target, Objeto the dragged object.
    static void Colidiu(SceneObject* Colisor, SceneObject* Objeto);

    // The resource paths of the lesson framework (book in decimal, lesson number n from 1).
    static std::string caminhoLicao(int n);
    static std::string caminhoPrefab(int n, const std::string& nome);
    static std::string caminhoJogo(int n);
    static std::string caminhoBackground(int n);
    // The reward pictures of lesson index i for a book, when the book has them.
    static std::optional<std::string> caminhoRecompensa(int livro, int i);
    static std::optional<std::string> caminhoPeca(int livro, int i);
    // What the lesson scene loads as it starts with lesson index NumJogoMenu (for a catalogue
    // whose lesson index i is lesson number i + 1), so that a background load prepares it: the
    // lesson's background (the book's only when the lesson has none), the game and the number
    // animation's frames.
    static std::vector<std::string> recursosIniciais(const Resources& resources);

    // Where a book plays the spoken instruction of lesson index `licao`.
    enum class FonteAudio { Nenhuma, Anfitriao, Jogo };
    static FonteAudio fonteAudioDidatico(int livro, int licao);

    void onStart() override;

    // Shows lesson index `id` from the catalogue.
    void VerificaJogos(int id);
    // Creates the game of lesson number IdObj at x = posX under "CanvasPrincipal".
    void CarregaPrefabJogo(int IdObj, float posX);
    // Shows the buttons of the current record; the arrows become clickable 0.5 s later.
    void VerificarSetas();
    // Slides the current game out and shows the next (avanca) or previous lesson, about 1 s in all.
    Routine MudaJogo(bool avanca);
    // The current game was won: record it, hide the navigation, show the reward. Ignored, with a
    // log line, while the lesson changes (the game on screen is leaving).
    void FimJogo();
    // FimJogo from a game: taken only from the current game.
    void FimJogoDe(const SceneObject& jogo);

    // Marks a lesson change under way for as long as it lives (the arrows hold one from the press
    // through the slide).
    class MudancaDeLicao {
    public:
        explicit MudancaDeLicao(UteisDidaticos& host);
        MudancaDeLicao(MudancaDeLicao&& outra) noexcept : host_(std::move(outra.host_)) { outra.host_.reset(); }
        MudancaDeLicao& operator=(MudancaDeLicao&&) = delete;
        MudancaDeLicao(const MudancaDeLicao&) = delete;
        MudancaDeLicao& operator=(const MudancaDeLicao&) = delete;
        ~MudancaDeLicao();

    private:
        Handle<UteisDidaticos> host_;
    };
    MudancaDeLicao marcaMudanca() { return MudancaDeLicao(*this); }
    bool mudandoLicao() const { return mudancas_ > 0; }
    // From the reward to the score panel.
    void BotaoRecompensa();
    // From the score: the next lesson (the lesson menu after the tenth), or the same one again.
    void BotoesScore(bool avancar);
    // Shows or hides the help panel of the book.
    void Ajuda();
    void MenuAtividade();
    void FecharDidatico();
    // Asks the AR safety question; its button calls ChamaCenaRA.
    void RA();
    void ChamaCenaRA();
    // Replays the spoken instruction with every widget off until it has been heard.
    Routine TocarSomDidatico();

    static void describe(TypeTable<UteisDidaticos>& t) {
        t.field("CanvasBotoes", &UteisDidaticos::CanvasBotoes)
            .field("CanvasPrincipal", &UteisDidaticos::CanvasPrincipal)
            .field("BtnMenuAtividade", &UteisDidaticos::BtnMenuAtividade)
            .field("BtnAudio", &UteisDidaticos::BtnAudio)
            .field("BtnRA", &UteisDidaticos::BtnRA)
            .field("BtnRAScore", &UteisDidaticos::BtnRAScore)
            .field("NomeJogador", &UteisDidaticos::NomeJogador)
            .field("EvntSystem", &UteisDidaticos::EvntSystem)
            .field("CanvasLoad", &UteisDidaticos::CanvasLoad)
            .field("CanvasRecompensa", &UteisDidaticos::CanvasRecompensa)
            .field("CanvasTitulo", &UteisDidaticos::CanvasTitulo)
            .field("Score", &UteisDidaticos::Score)
            .field("BoxRecompensa", &UteisDidaticos::BoxRecompensa)
            .field("TxtLesson", &UteisDidaticos::TxtLesson)
            .field("CameraPrincipal", &UteisDidaticos::CameraPrincipal)
            .field("AudioDidatico", &UteisDidaticos::AudioDidatico)
            .field("NumAnimado", &UteisDidaticos::NumAnimado)
            .field("Background", &UteisDidaticos::Background)
            .field("InfosMenu", &UteisDidaticos::InfosMenu)
            .field("ChamaFuncao", &UteisDidaticos::ChamaFuncao)
            .field("posiJogosX", &UteisDidaticos::posiJogosX)
            .call("VerificaJogos", &UteisDidaticos::VerificaJogos)
            .call("VerificarSetas", &UteisDidaticos::VerificarSetas)
            .call("FimJogo", &UteisDidaticos::FimJogo)
            .call("BotaoRecompensa", &UteisDidaticos::BotaoRecompensa)
            .call("BotoesScore", &UteisDidaticos::BotoesScore)
            .call("Ajuda", &UteisDidaticos::Ajuda)
            .call("MenuAtividade", &UteisDidaticos::MenuAtividade)
            .call("FecharDidatico", &UteisDidaticos::FecharDidatico)
            .call("RA", &UteisDidaticos::RA)
            .call("ChamaCenaRA", &UteisDidaticos::ChamaCenaRA);
    }

private:
    int mudancas_ = 0;

    // pegaLista becomes the record at `indice` of the chosen book (the last matching book wins),
    // or an empty record; false, and a log line, when there is none.
    bool pegaRegistro(int indice);
    Routine liberaSetas();
    void mostraCaixaRecompensa(bool mostra);
    void carregaCena(const std::string& cena);
    void poeTextura(const std::string& nomeObjeto, const std::string& caminho, bool tamanhoNativo);
    // Background: the book's picture where the lesson's background leaves it in sight, else none.
    void poeFundo();
    static std::string fundoDoLivro();
};

} // namespace lumora::app
