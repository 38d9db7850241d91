/*
 * Walks through the grown-ups' screen: the gate that needs a long press and a sum, then the panel
 * behind it and the report it shares. The report test prepares progress, files and clock before
 * passing the gate, then compares the CSV character by character and checks the picture's name and
 * the recorded share. The file-name rule is also tested on its own with a table of user names.
 */
#include "app/progress/PainelResponsaveis.h"
#include "app/progress/PortaoResponsaveis.h"
#include "app/progress/Progresso.h"
#include "app/progress/RelatorioProgresso.h"

#include "engine/device/FileSharing.h"
#include "engine/device/WallClock.h"
#include "tests/app/shell/ShellFixture.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace lumora::app::testing {
namespace {

// The paths below are built from this one at start-up, in the order written, so it has to stay
// first.
const std::string portao = "CanvasPrincipal/Portao";
const std::string botao = portao + "/Caixa/BtnSegurar";
const std::string pergunta = portao + "/Caixa/Pergunta";
const std::string painel = "CanvasPrincipal/Painel";

// The grown-ups' screen as the app opens it from the main menu.
class Responsaveis : public ShellFixture {
protected:
    Responsaveis() : ShellFixture("Responsaveis") {}

    PortaoResponsaveis& gate() { return *object(portao).getComponent<PortaoResponsaveis>(); }
    bool shown(const std::string& path) { return object(path).activeInHierarchy(); }
    // The finger stays down for the given game time; the extra frame lets the screen react to the
    // release.
    void hold(double seconds) {
        player().press(player().screenPointOf(object(botao)));
        player().advance(seconds);
        player().release(player().screenPointOf(object(botao)));
        player().frames(1);
    }
    void answer(bool right) {
        const auto& opcoes = gate().opcoes();
        const auto certa = std::find(opcoes.begin(), opcoes.end(), gate().resposta());
        // A wrong choice is the first option unless that is the right one, then the second: with
        // the sum at index 2 it taps Opcao0, with the sum at index 0 it taps Opcao1. The question
        // must already be showing, since the options are read from the gate.
        const auto escolha = right ? certa : (certa == opcoes.begin() ? certa + 1 : opcoes.begin());
        player().tap(pergunta + "/Opcao" + std::to_string(escolha - opcoes.begin()));
        player().frames(1);
    }
    std::string aviso() { return object(portao + "/Caixa/TxtAviso").getComponent<Text>()->text; }
};

TEST_F(Responsaveis, OnlyAThreeSecondHoldAndTheRightSumOpenThePanel) {
    EXPECT_EQ(aviso(), PortaoResponsaveis::AvisoSegurar);
    // 2.8 and 3.1 seconds lie on either side of the three-second limit. Two presses of 2.8 make
    // 5.6 together, so the second one shows that the count starts again at each press.
    hold(2.8);
    EXPECT_FALSE(shown(pergunta)) << "a short press";
    hold(2.8);
    EXPECT_FALSE(shown(pergunta)) << "two short presses do not add up";
    hold(3.1);
    ASSERT_TRUE(shown(pergunta));
    const auto& opcoes = gate().opcoes();
    EXPECT_EQ(std::count(opcoes.begin(), opcoes.end(), gate().resposta()), 1);
    // A set drops duplicates, so a size of 4 means four different numbers to choose from.
    EXPECT_EQ(std::set<int>(opcoes.begin(), opcoes.end()).size(), 4U);

    // One mistake closes the question and puts the gate back to its start, with another notice.
    answer(false);
    EXPECT_FALSE(shown(pergunta));
    EXPECT_FALSE(shown(painel));
    EXPECT_EQ(aviso(), PortaoResponsaveis::AvisoErro);
    // Tapping where the numbers were does nothing without a new hold.
    player().tap(pergunta + "/Opcao0");
    EXPECT_FALSE(shown(painel));

    hold(3.1);
    answer(true);
    EXPECT_TRUE(shown(painel));
    EXPECT_FALSE(shown(portao));
}

TEST_F(Responsaveis, TheReportIsThePanelsPictureAndItsFiguresAsCsvNamedAfterTheChildAndTheDay) {
    engine().provide<WallClock>(std::make_shared<FixedWallClock>(WallTime{2026, 12, 4, 9, 5, 0}));
    // The file name gets an underscore for the space and four for "/../", while the CSV keeps the
    // name as it was typed.
    store().setString("Usuario", "Ana Clara/../x");
    store().setString("AtivComp_76", "N|S|N|N|N|N|N|N|N|N");
    // Thirteen flags with two S, which is the 2 in the coloured figures row.
    store().setString("atvPixelCompletas", "S|N|N|N|N|N|N|N|N|N|N|N|S");
    // Lesson index 1, shown as Lesson 2. No frame runs between these four calls, so its playing
    // time comes out as 0 seconds.
    Progresso::IniciaLicao(1);
    Progresso::RespostaLicao(1, false, "=cat");
    Progresso::RespostaLicao(1, true, "cat");
    Progresso::ConcluiLicao(1);
    const auto pasta = root_ / "data";
    // Selfies and paintings are counted, earlier reports are not, hence 2 saved pictures. The
    // files hold no real image, so the count does not depend on their content.
    std::ofstream(pasta / "Selfie_1-1-2026-000.png") << "x";
    std::ofstream(pasta / "Pintura_1-1-2026-000.png") << "x";
    std::ofstream(pasta / "Relatorio_velho.png") << "x";

    hold(3.1);
    answer(true);
    player().tap(painel + "/Botoes/BtnCompartilhar");
    player().advance(0.2);

    const auto imagem = pasta / "Relatorio_Ana_Clara____x_04-12-2026.png";
    ASSERT_TRUE(std::filesystem::exists(imagem));
    // Binary mode keeps the \r\n line ends as written; text mode on Windows would turn them into
    // \n and the comparison would fail.
    std::ifstream arquivo(pasta / "Relatorio_Ana_Clara____x_04-12-2026.csv", std::ios::binary);
    std::stringstream csv;
    csv << arquivo.rdbuf();
    std::string esperado =
        "\"Aluno\",\"Ana Clara/../x\"\r\n"
        "\"Data\",\"04/12/2026\"\r\n"
        "\r\n"
        "\"Atividade\",\"Concluída\",\"Vezes jogada\",\"Vezes terminada\",\"Acertos\",\"Erros\",\"Tempo jogado (s)\","
        "\"Última vez\"\r\n";
    // Starts with the quote that closes the activity's name, and ends with an empty day for an
    // activity never played.
    const std::string nunca = "\",\"Não\",\"0\",\"0\",\"0\",\"0\",\"0\",\"\"\r\n";
    for (int i = 1; i <= 10; ++i) {
        esperado += i == 2 ? "\"Lesson 2\",\"Sim\",\"1\",\"1\",\"1\",\"1\",\"0\",\"04/12/2026\"\r\n"
                           : "\"Lesson " + std::to_string(i) + nunca;
    }
    for (int i = 1; i <= 3; ++i) {
        esperado += "\"RA " + std::to_string(i) + nunca;
    }
    // The word a spreadsheet would take for a formula is kept as text.
    esperado += "\r\n\"Palavra para praticar\",\"Erros\"\r\n"
                "\"'=cat\",\"1\"\r\n\r\n"
                "\"Figuras para colorir completas\",\"2\"\r\n"
                "\"Fotos e pinturas salvas\",\"2\"\r\n";
    EXPECT_EQ(csv.str(), esperado);
    const auto& enviados = engine().service<FileSharing>();
    // One tap makes two files but shares one, the picture.
    ASSERT_EQ(dynamic_cast<const RecordingFileSharing&>(enviados).shared.size(), 1U);
    EXPECT_EQ(dynamic_cast<const RecordingFileSharing&>(enviados).shared[0].file, imagem);

    // A second report the same day takes the next free name, its CSV beside it.
    player().tap(painel + "/Botoes/BtnCompartilhar");
    player().advance(0.2);
    EXPECT_TRUE(std::filesystem::exists(pasta / "Relatorio_Ana_Clara____x_04-12-2026_2.png"));
    EXPECT_TRUE(std::filesystem::exists(pasta / "Relatorio_Ana_Clara____x_04-12-2026_2.csv"));
}

TEST(NomeSeguro, KeepsLettersDigitsAndDashesOfTheUserName) {
    // Each byte that is not kept becomes one underscore, so the two UTF-8 bytes of "ã" give two. A
    // name with nothing usable becomes "aluno", and a long one is cut at 40 characters.
    const std::pair<std::string, std::string> casos[] = {
        {"ana", "ana"},
        {"Ana Clara", "Ana_Clara"},
        {"../../etc", "______etc"},
        {"joão", "jo__o"},
        {"", "aluno"},
        {"///", "aluno"},
        {std::string(60, 'a'), std::string(40, 'a')},
    };
    for (const auto& [usuario, nome] : casos) {
        EXPECT_EQ(RelatorioProgresso::nomeSeguro(usuario), nome) << usuario;
    }
}

} // namespace
} // namespace lumora::app::testing
