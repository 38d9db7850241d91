#pragma once

#include <string>
#include <vector>

namespace lumora::app {

// What the child practised, kept in the progress store under keys of its own ("Prog_..."), beside
// the completion flags it never touches. Each lesson and AR activity counts its starts and
// finishes, right and wrong answers, the time played (from its start to its last answer or its
// finish, on the game clock) and the last day played (the device's wall clock). Wrong answers
// also count against the word that was asked, for the grown-ups' list of words to practise again.
// A log-off deletes every key, these with the rest. Main thread only, like the store.
//
// The lesson host calls IniciaLicao/ConcluiLicao and the games report each answer through
// InfosDidaticos::registraResposta. The AR activities make the same three calls on their index
// (0 to 2): IniciaRA when the activity opens, RespostaRA for every judged touch or drop (with the
// word the prompt named), ConcluiRA when it is won.
class Progresso {
public:
    Progresso() = delete;

    // One lesson (0 to 9) or AR activity (0 to 2) of the chosen book.
    struct Atividade {
        bool ra = false;
        int indice = 0;
        // "Lesson 3", "RA 1": how the screens name it.
        std::string nome() const;
        // The part of its store keys after "Prog_": "Licao_76_3", "RA_76_1" (counted from 1).
        std::string chave() const;
    };

    struct Resumo {
        Atividade atividade;
        bool concluida = false; // its completion flag
        int iniciadas = 0;
        int concluidas = 0;
        int acertos = 0;
        int erros = 0;
        int segundos = 0;
        std::string ultimoDia; // "24/12/2026"; empty when never played
    };

    struct PalavraErrada {
        std::string palavra;
        int erros = 0;
    };

    static void IniciaLicao(int indice) { inicia({false, indice}); }
    static void ConcluiLicao(int indice) { conclui({false, indice}); }
    static void RespostaLicao(int indice, bool acerto, const std::string& palavra) {
        resposta({false, indice}, acerto, palavra);
    }
    static void IniciaRA(int indice) { inicia({true, indice}); }
    static void ConcluiRA(int indice) { conclui({true, indice}); }
    static void RespostaRA(int indice, bool acerto, const std::string& palavra) {
        resposta({true, indice}, acerto, palavra);
    }

    // The ten lessons, then the three AR activities.
    static std::vector<Resumo> resumo();
    // The words answered wrongly, most missed first (ties in alphabetical order).
    static std::vector<PalavraErrada> palavrasParaPraticar();
    // How many of the colouring figures are finished ("atvPixelCompletas").
    static int figurasCompletas();
    // A word as the games name it ("teddy_bear", "Imagens/Palavras/Apple") as the book writes it
    // ("teddy bear", "apple").
    static std::string palavraDoLivro(const std::string& nome);
    // Where the book keeps the word's picture: "Imagens/Palavras/teddy_bear".
    static std::string caminhoImagem(const std::string& palavra);

    static inline const std::string ChavePalavras = "Prog_PalavrasErradas";

private:
    static void inicia(const Atividade& atividade);
    static void conclui(const Atividade& atividade);
    static void resposta(const Atividade& atividade, bool acerto, const std::string& palavra);
    // Adds the time since the activity's last mark to its total and marks now.
    static void contaTempo(const Atividade& atividade);
    static void marcaDia(const Atividade& atividade);
    static void soma(const std::string& chave, int quanto);
    static void contaErro(const std::string& palavra);
    static bool valida(const Atividade& atividade);
    static double agora();

    // The activity being timed and the game time of its last mark.
    static inline std::string cronometrada;
    static inline double ultimaMarca = 0;
};

} // namespace lumora::app
