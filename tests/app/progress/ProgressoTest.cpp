/*
 * Checks what is recorded about a child's answers, at two levels. The parameterised test plays
 * real lesson games with one wrong and one right drop, then reads the counters, the missed word
 * and the completion flags from the store. The Registro test calls the recorder directly to pin
 * down word order, input limits and the numbering of the summary. Game time and wall clock are
 * separate here: the first measures the playing, the second supplies the day.
 */
#include "app/progress/Progresso.h"

#include "app/lessons/games/Marlin_Game8.h"
#include "engine/device/WallClock.h"
#include "tests/app/lessons/games/GameFixture.h"

#include <cmath>
#include <functional>

namespace lumora::app::testing {
namespace {

// One lesson game played headless with one wrong answer and then one right one.
struct Caso {
    // Becomes the end of the test's name, where GoogleTest accepts only ASCII letters, digits and
    // underscores, and it must be unique.
    const char* nome;
    // Counts from zero, while store keys and displayed names count from one.
    int licao;
    const char* jogo;
    // Plays the wrong answer, then the right one; gives the word the wrong answer was about.
    std::function<std::string(class Gravacao&)> joga;
};

// The helpers are public because the functions in jogosGravados are not members and could not
// reach them otherwise.
class Gravacao : public GameFixture, public ::testing::WithParamInterface<Caso> {
public:
    Gravacao() : GameFixture(GetParam().licao, GetParam().jogo) {}
    using GameFixture::at;
    using ShellFixture::object;
    using ShellFixture::player;

    // While feedback plays, either the input system is off or an overlay is up; a new drop has to
    // wait for both to end.
    bool settled() { return active("EventSystem") && !overlay(); }
    // A drop judged: the game's time then, once its feedback is over.
    double judged(const std::string& from, const std::string& to) {
        drop(from, to);
        // Read before the wait, so the feedback that follows this answer is not part of the
        // returned time.
        const double quando = now();
        EXPECT_TRUE(player().advanceUntil([this] { return settled(); }, 10)) << from << " -> " << to;
        return quando;
    }
    std::vector<std::string> nomes(const std::string& row) {
        std::vector<std::string> out;
        // The parameter hides the inherited method of the same name, hence this->.
        for (SceneObject* o : this->row(row)) {
            out.push_back(o->name());
        }
        return out;
    }
    std::string chave(const char* campo) const {
        // Lesson index 3 with "Erros" gives "Prog_Licao_76_4_Erros".
        return "Prog_Licao_76_" + std::to_string(GetParam().licao + 1) + "_" + campo;
    }
    // Game time of the right answer, set by each joga and compared with the stored playing time
    // afterwards.
    double ultimaResposta = 0;
};

const Caso jogosGravados[] = {
    {"LettersOnCards", 0, "CanvasPrincipal/Game1",
     [](Gravacao& t) {
         t.player().advance(1.05); // the rows laid out
         // The names are read from the laid-out row, so the test does not depend on which letters
         // are there or in what order.
         const auto letras = t.nomes("Letras");
         t.judged("Letras/" + letras[0], "Cartas/" + letras[1]);
         t.ultimaResposta = t.judged("Letras/" + letras[0], "Cartas/" + letras[0]);
         // Here the missed word is the card that was dropped on. In the other two games it is the
         // thing that was dragged.
         return letras[1];
     }},
    {"ObjectsOnTheDesk", 3, "CanvasPrincipal/Game4",
     [](Gravacao& t) {
         t.judged("BoxObjetos/pencil", "ImgPapel/ImagemJogo/book");
         t.ultimaResposta = t.judged("BoxObjetos/pencil", "ImgPapel/ImagemJogo/pencil");
         return std::string("pencil");
     }},
    {"FiguresOnTheirPlaces", 7, "CanvasPrincipal/Game8",
     [](Gravacao& t) {
         auto& jogo = *t.object(t.at("")).getComponent<Marlin_Game8>();
         // Which of the two rooms comes first can differ between runs, so the game is asked before
         // the paths are built.
         const std::string sala = jogo.salaZeroPrimeiro() ? "Mar" : "Ceu";
         const auto figuras = t.nomes(sala + "/Figuras");
         t.judged(sala + "/Figuras/" + figuras[0], sala + "/Imagem/" + figuras[1]);
         t.ultimaResposta = t.judged(sala + "/Figuras/" + figuras[0], sala + "/Imagem/" + figuras[0]);
         return Progresso::palavraDoLivro(figuras[0]);
     }},
};

TEST_P(Gravacao, EachAnswerIsCountedWithItsWordTimeAndDayAndTheFinishBesideTheCompletionFlag) {
    const double inicio = now();
    // The wall clock stands still during the game, so the milliseconds checked below cannot come
    // from it.
    engine().provide<WallClock>(std::make_shared<FixedWallClock>(WallTime{2026, 3, 9, 10, 0, 0}));
    const std::string palavra = GetParam().joga(*this);

    // The fixture opens the lesson scene twice, the first time on lesson 1.
    EXPECT_EQ(store().getInt(chave("Iniciadas")), GetParam().licao == 0 ? 2 : 1);
    EXPECT_EQ(store().getInt(chave("Acertos")), 1);
    EXPECT_EQ(store().getInt(chave("Erros")), 1);
    EXPECT_EQ(store().getInt(chave("Concluidas")), 0);
    EXPECT_EQ(store().getString(chave("UltimoDia")), "09/03/2026");
    // Playing time runs up to the last answer, with 100 ms of tolerance for frame steps.
    EXPECT_NEAR(store().getInt(chave("Milissegundos")), (ultimaResposta - inicio) * 1000, 100);
    const auto erradas = Progresso::palavrasParaPraticar();
    ASSERT_EQ(erradas.size(), 1U);
    EXPECT_EQ(erradas[0].palavra, palavra);
    EXPECT_EQ(erradas[0].erros, 1);
    // The recording leaves the completion flags as the lesson host writes them.
    EXPECT_EQ(store().getString("AtivComp_76"), "");

    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    store().setString("AtivCompRA_76", "N|N|N");
    host().FimJogo();
    std::string esperado = "N|N|N|N|N|N|N|N|N|N";
    // Each flag takes two characters with its bar, so flag i is at position 2i: lesson index 7 is
    // character 14.
    esperado[static_cast<std::size_t>(GetParam().licao) * 2] = 'S';
    EXPECT_EQ(store().getString("AtivComp_76"), esperado);
    EXPECT_EQ(store().getString("AtivCompRA_76"), "N|N|N");
    EXPECT_EQ(store().getInt(chave("Concluidas")), 1);
    // The first ten rows of the summary are the lessons in order, so the lesson index is also the
    // row.
    const auto linha = Progresso::resumo()[static_cast<std::size_t>(GetParam().licao)];
    EXPECT_TRUE(linha.concluida);
    EXPECT_EQ(linha.atividade.nome(), "Lesson " + std::to_string(GetParam().licao + 1));

    // A log-off takes the child's progress with everything else.
    InfosControle::LimparPlayerPrefs(false);
    EXPECT_EQ(Progresso::resumo()[static_cast<std::size_t>(GetParam().licao)].iniciadas, 0);
    EXPECT_TRUE(Progresso::palavrasParaPraticar().empty());
}

INSTANTIATE_TEST_SUITE_P(Jogos, Gravacao, ::testing::ValuesIn(jogosGravados),
                         [](const ::testing::TestParamInfo<Caso>& caso) { return std::string(caso.param.nome); });

// The recorder on its own, without a game: the list's order and what it refuses.
class Registro : public ShellFixture {};

TEST_F(Registro, MissedWordsComeMostMissedFirstAndBadInputChangesNothing) {
    // Words come in different spellings: the folder is dropped from "Imagens/Palavras/ruler", and
    // "teddy_bear" is listed with a space.
    for (const auto& [palavra, vezes] : std::vector<std::pair<std::string, int>>{
             {"pencil", 1}, {"Imagens/Palavras/ruler", 3}, {"teddy_bear", 2}, {"apple", 2}}) {
        for (int i = 0; i < vezes; ++i) {
            Progresso::RespostaLicao(1, false, palavra);
        }
    }
    // An unusable word, empty or with separator characters, is kept off the list, but the wrong
    // answer still counts. Indexes 10 and -1 name no activity and leave no trace.
    Progresso::RespostaLicao(1, false, "a|b:9");
    Progresso::RespostaLicao(1, false, "");
    Progresso::RespostaLicao(10, false, "pencil");
    Progresso::RespostaRA(-1, true, "pencil");
    Progresso::RespostaRA(2, false, "cat");
    Progresso::ConcluiRA(2);

    std::vector<std::string> ordem;
    for (const auto& p : Progresso::palavrasParaPraticar()) {
        ordem.push_back(p.palavra + "=" + std::to_string(p.erros));
    }
    // Equal counts are ordered by word: apple before teddy bear, cat before pencil.
    EXPECT_EQ(ordem, (std::vector<std::string>{"ruler=3", "apple=2", "teddy bear=2", "cat=1", "pencil=1"}));
    const auto resumo = Progresso::resumo();
    ASSERT_EQ(resumo.size(), 13U);
    // 1 + 3 + 2 + 2 misses with good words, plus the two with unusable ones.
    EXPECT_EQ(resumo[1].erros, 10);
    // AR rows follow the ten lessons, so AR index 2 is row 12.
    EXPECT_EQ(resumo[12].atividade.nome(), "RA 3");
    EXPECT_EQ(resumo[12].erros, 1);
    EXPECT_EQ(resumo[12].concluidas, 1);
    EXPECT_EQ(Progresso::caminhoImagem("teddy bear"), "Imagens/Palavras/teddy_bear");
}

} // namespace
} // namespace lumora::app::testing
