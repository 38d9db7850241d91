/*
 * Plays the lesson scene through its host, from opening a lesson to moving on, with the whole app
 * and its content. The host keeps the lesson index, the current game and its catalogue record in
 * step; a change slides to another lesson, and the end of a game marks the lesson in a stored
 * string and leads to the reward and score panels. Lesson indices run from 0 to 9, while titles
 * and game paths use the number one higher. Changes to the content go before openLesson, which
 * starts the app again.
 */
#include "app/lessons/BotoesDidaticos.h"
#include "app/lessons/Score.h"
#include "app/shell/Loading.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/data/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/app/lessons/LessonFixture.h"

namespace lumora::app::testing {
namespace {

class LessonHost : public LessonFixture {
protected:
    // Slides to the next or previous lesson and lets the change finish (about one second).
    void change(bool avanca) {
        // Runs the host's routine without the arrows, so their half-second lock after loading does
        // not get in the way.
        host().startRoutine(host().MudaJogo(avanca));
        player().advance(1.3);
    }
    int gamesOnScreen() {
        int count = 0;
        for (SceneObject* o : object("CanvasPrincipal").children()) {
            // Names are matched from the start, and a game already marked for removal is passed
            // over because it can still hang under the canvas.
            count += o->name().rfind("Game", 0) == 0 && !o->isDestroyQueued() ? 1 : 0;
        }
        return count;
    }
    std::vector<int> checkedBoxes() {
        std::vector<int> checked;
        const auto boxes = object("CanvasRecompensa/Score/GridScore").children();
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            // A box's place in the grid is its lesson index.
            if (boxes[i]->findChild("Check")->activeSelf()) {
                checked.push_back(static_cast<int>(i));
            }
        }
        return checked;
    }
    // The string holds one flag per lesson, split by "|": S for finished, N for not.
    void setProgress(const std::string& flags) { store().setString("AtivComp_76", flags); }
};

TEST_F(LessonHost, CatalogueOfTheBookIsConsistent) {
    const auto& catalogue = host().InfosMenu;
    ASSERT_EQ(catalogue.size(), 1U);
    EXPECT_EQ(catalogue[0].NumLivro, 76);
    const auto& lessons = catalogue[0].Lista;
    ASSERT_EQ(lessons.size(), 10U);
    for (int i = 0; i < 10; ++i) {
        const auto& r = lessons[static_cast<std::size_t>(i)];
        // ID counts from 0, the three game numbers from 1. The ring closes at both ends: record 9
        // is followed by 1, and 10 comes before record 0.
        EXPECT_EQ(r.ID, i);
        EXPECT_EQ(r.JogoAtual, i + 1);
        EXPECT_EQ(r.JogoPosterior, i == 9 ? 1 : i + 2);
        EXPECT_EQ(r.JogoAnterior, i == 0 ? 10 : i);
        // The lessons with an AR activity name its scene, and only they.
        EXPECT_EQ(r.BtnRA, !r.StrCenaRA.empty()) << i;
        EXPECT_EQ(r.BtnRA, i == 2 || i == 6 || i == 8) << i;
    }
}

TEST_F(LessonHost, FirstLessonShowsItsGameBackgroundAndButtons) {
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 0);
    EXPECT_TRUE(active("CanvasPrincipal/Game1"));
    EXPECT_EQ(object("CanvasPrincipal/Game1").anchoredPosition(), (Vec2{0, 0}));
    EXPECT_EQ(host().JogoAtual.get(), &object("CanvasPrincipal/Game1"));
    EXPECT_EQ(shownOn("CanvasPrincipal/BackgroundGame"),
              picture("Didaticos/Livro_76/Lesson 1/Imagens/background"));
    EXPECT_EQ(shownOn("CanvasPrincipal/Fundo"), nullptr) << "the lesson's opaque background covers the book's";
    EXPECT_EQ(shownOn("CanvasBotoes/NumAnimado"), picture("Imagens/Marlin_Numeros/1/1_0"));
    // Index 0 has no AR activity in the catalogue, so both AR buttons stay hidden.
    EXPECT_FALSE(active("CanvasBotoes/BtnRA"));
    EXPECT_FALSE(active("CanvasRecompensa/Score/BtnRAScore"));
    EXPECT_FALSE(active("CanvasBotoes/BtnAudio"));
    EXPECT_FALSE(engine().input().multiTouch);
}

TEST_F(LessonHost, LessonChangesWalkTheCatalogueAndWrapAround) {
    struct Case {
        int from;
        bool avanca;
        int to;
    };
    // The cases cover plain steps both ways and the two wraps, 9 to 0 and 0 to 9.
    for (const Case c : {Case{0, true, 1}, Case{8, true, 9}, Case{9, true, 0}, Case{0, false, 9},
                         Case{5, false, 4}, Case{1, false, 0}}) {
        openLesson(c.from);
        // A round other than 0 shows that the change sets it back.
        InfosDidaticos::Rodada = 4;
        change(c.avanca);
        const std::string label = std::to_string(c.from) + (c.avanca ? " -> " : " <- ");
        EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, c.to) << label;
        EXPECT_EQ(UteisDidaticos::NumJogoMenu, c.to) << label;
        EXPECT_EQ(host().pegaLista.ID, c.to) << label;
        EXPECT_EQ(InfosDidaticos::Rodada, 0) << label;
        EXPECT_EQ(shownOn("CanvasPrincipal/BackgroundGame"),
                  picture(UteisDidaticos::caminhoBackground(c.to + 1)))
            << label;
        // A lesson may have no game in the content, and then the change must still have cleared
        // the old one.
        const bool temJogo = engine().resources().exists<Template>(UteisDidaticos::caminhoJogo(c.to + 1));
        EXPECT_EQ(gamesOnScreen(), temJogo ? 1 : 0) << label;
        EXPECT_TRUE(active("CanvasBotoes/NumAnimado")) << label;
        const auto quadro = shownOn("CanvasBotoes/NumAnimado");
        ASSERT_NE(quadro, nullptr) << label;
        // The underscore counts: "1_" does not match a frame of lesson 10, which starts with
        // "10_".
        EXPECT_EQ(quadro->name().rfind(std::to_string(c.to + 1) + "_", 0), 0U) << label << ": " << quadro->name();
        EXPECT_EQ(active("CanvasBotoes/BtnRA"), c.to == 2 || c.to == 6 || c.to == 8) << label;
    }
}

TEST_F(LessonHost, GameThatStartsWithInputOffKeepsItOffUntilItsPromptHasBeenHeard) {
    // Lesson 3 switches input off as it appears, while its first prompt plays over its overlay.
    openLesson(2);
    ASSERT_NE(host().JogoAtual.get(), nullptr);
    EXPECT_FALSE(active("EventSystem"));
    const auto* voice = host().JogoAtual.get()->getComponent<AudioPlayer>();
    ASSERT_NE(voice, nullptr);
    ASSERT_NE(voice->clip, nullptr);
    // The checks lie about 0.05 seconds before and after the end of the clip, so input may come
    // back neither early nor with much delay.
    player().advance(voice->clip->lengthSeconds() - 0.05);
    EXPECT_FALSE(active("EventSystem"));
    player().advance(0.1);
    EXPECT_TRUE(active("EventSystem"));
}

TEST_F(LessonHost, LessonWithoutGameTemplateShowsItsBackgroundAndLogs) {
    // The template has to be left out before openLesson, since the app loads the lesson as it
    // starts.
    leaveOutOfContent("resources/Didaticos/Livro_76/Lesson 4/Prefab/Game4.json");
    openLesson(3);
    EXPECT_TRUE(Log::contains("lesson 4 has no game template"));
    EXPECT_EQ(gamesOnScreen(), 0);
    EXPECT_EQ(shownOn("CanvasPrincipal/BackgroundGame"),
              picture("Didaticos/Livro_76/Lesson 4/Imagens/background"));
    EXPECT_TRUE(active("EventSystem"));
    // The missing game must not block the way on: input is on and the arrow unlocks as usual.
    player().advance(0.6);
    EXPECT_TRUE(object("CanvasBotoes/BtnProximo").getComponent<Button>()->interactable());
}

TEST_F(LessonHost, MissingCatalogueRecordsAreLoggedAndTheIndexCarriesOn) {
    openLesson(2);
    // Records 0 to 2 remain. The index still moves by one without a record, 2 to 3 to 4, and two
    // steps back reach the last record again.
    host().InfosMenu[0].Lista.resize(3);
    change(true);
    EXPECT_TRUE(Log::contains("book 76 has no lesson index 3"));
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 3);
    EXPECT_EQ(shownOn("CanvasPrincipal/BackgroundGame"),
              picture("Didaticos/Livro_76/Lesson 4/Imagens/background"));
    change(true);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 4);
    change(false);
    change(false);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 2);
    EXPECT_EQ(host().pegaLista.ID, 2);

    host().InfosMenu.clear();
    Log::clear();
    // With no book at all the call still stores the index it was given.
    host().VerificaJogos(0);
    EXPECT_TRUE(Log::contains("no entry for book 76"));
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 0);
}

TEST_F(LessonHost, EndOfLessonIndex3RecordsItAndShowsItsRewardPictures) {
    setProgress("N|N|N|N|N|N|N|N|N|N");
    openLesson(3);
    host().FimJogo();
    // Index 3 is the fourth flag; the other nine must come through unchanged. The reward pictures
    // are named by the index, not by the lesson number.
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|S|N|N|N|N|N|N");
    EXPECT_EQ(shownOn("ImgRecompensa"), picture("Imagens/Livro_76/ImgPintar_3"));
    EXPECT_EQ(shownOn("ImgPeca"), picture("Imagens/Livro_76/Pixel_3"));
    EXPECT_EQ(object("ImgRecompensa").rectSize(), (Vec2{512, 512}));
    EXPECT_EQ(object("ImgPeca").rectSize(), (Vec2{280, 280}));
    EXPECT_TRUE(active("CanvasRecompensa/Recompensa_76"));
    EXPECT_FALSE(active("CanvasRecompensa/Score"));
    EXPECT_FALSE(active("CanvasBotoes"));
    EXPECT_TRUE(active("EventSystem"));
}

TEST_F(LessonHost, GameEndIsTakenOnlyFromTheCurrentGameAndNotWhileTheLessonChanges) {
    setProgress("N|N|N|N|N|N|N|N|N|N");
    // The reference is usable only while the slide runs, which is why a separate object plays the
    // late game further down.
    SceneObject& leaving = *host().JogoAtual;
    // An arrow pressed during the game's last seconds: the end arrives while the slide runs.
    host().startRoutine(host().MudaJogo(false));
    player().advance(0.5);
    host().FimJogoDe(leaving);
    // Neither form may count in mid-change: the first names the old game, the second names none.
    host().FimJogo();
    player().advance(1.0);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 9);
    // The leaving game is gone; its late end does not count for the new lesson either.
    SceneObject stale("Stale");
    host().FimJogoDe(stale);
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|N|N|N|N");
    EXPECT_FALSE(active("CanvasRecompensa"));

    // Once the change is over, the same call counts, and for the new index 9.
    host().FimJogo();
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|N|N|N|S");
}

TEST_F(LessonHost, RewardLeadsToTheScoreOfEveryFinishedLesson) {
    setProgress("N|N|N|N|N|N|N|N|N|N");
    openLesson(2);
    host().FimJogo();
    tap("CanvasRecompensa/Recompensa_76/BtnRecompensa");
    EXPECT_FALSE(active("CanvasRecompensa/Recompensa_76"));
    EXPECT_TRUE(active("CanvasRecompensa/Score"));
    EXPECT_EQ(object("CanvasRecompensa/Score/TxtLesson").getComponent<Text>()->text, "Lesson 3");
    EXPECT_EQ(checkedBoxes(), (std::vector<int>{2}));
    EXPECT_TRUE(active("CanvasRecompensa/Score/BtnRAScore"));

    // The next lesson won in the same visit gets its check as well.
    tap("CanvasRecompensa/Score/BtnProximaLicao");
    player().advance(1.3);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 3);
    EXPECT_FALSE(active("CanvasRecompensa"));
    EXPECT_TRUE(active("CanvasBotoes"));
    host().FimJogo();
    host().BotaoRecompensa();
    EXPECT_EQ(object("CanvasRecompensa/Score/TxtLesson").getComponent<Text>()->text, "Lesson 4");
    // The check for index 2 is still there because finished lessons add up in the stored string.
    EXPECT_EQ(checkedBoxes(), (std::vector<int>{2, 3}));
}

TEST_F(LessonHost, LessonsButtonLeadsToTheLessonMenuEvenAfterAFailedArLoad) {
    openLesson(0);
    host().FimJogo();
    host().BotaoRecompensa();
    // The shared loading panel last tried an AR scene that could not be opened.
    auto* loading = object("CanvasLoad").getComponent<Loading>();
    // A scene name left from earlier must not survive: the button has to write its own target.
    loading->Cena = "NaoExiste";
    tap("CanvasRecompensa/Score/BtnLicoes");
    EXPECT_TRUE(active("CanvasLoad"));
    EXPECT_EQ(loading->Cena, "MenuDidaticos");
}

TEST_F(LessonHost, ScoreChecksFollowTheCompletionString) {
    struct Case {
        std::string stored;
        std::vector<int> checked;
    };
    auto& score = *object("CanvasRecompensa/Score").getComponent<Score>();
    object("CanvasRecompensa").setActive(true);
    object("CanvasRecompensa/Score").setActive(true);
    // Flags go by position and not by count: "N||S" keeps its empty field, so S is index 2. A
    // short string leaves the rest unchecked, and the eleventh flag has no box and is passed over.
    for (const auto& c : {Case{"S|N|S|N|N|N|N|N|N|N", {0, 2}}, Case{"N|N|N|N|N|N|N|N|N|N", {}}, Case{"", {}},
                          Case{"S|S|S|S|S|S|S|S|S|S", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}}, Case{"N|S", {1}},
                          Case{"S|N|N|N|N|N|N|N|N|N|S", {0}}, Case{"N||S", {2}}}) {
        score.marcaConcluidos(c.stored);
        EXPECT_EQ(checkedBoxes(), c.checked) << "\"" << c.stored << "\"";
    }
    // The panel reads the store each time it is shown.
    setProgress("N|N|N|N|N|N|N|N|N|S");
    object("CanvasRecompensa/Score").setActive(false);
    object("CanvasRecompensa/Score").setActive(true);
    EXPECT_EQ(checkedBoxes(), (std::vector<int>{9}));
}

TEST_F(LessonHost, MovingOnFromTheScoreOfTheTenthLessonOpensTheLessonMenu) {
    openLesson(9);
    host().FimJogo();
    host().BotaoRecompensa();
    // Unlike an arrow, which wraps from index 9 to 0, moving on from the tenth score leaves for
    // the menu.
    host().BotoesScore(true);
    EXPECT_TRUE(LoadingDidatico::Menu);
    EXPECT_FALSE(active("EventSystem"));
    EXPECT_TRUE(active("CanvasLoad"));
    EXPECT_EQ(object("CanvasLoad").getComponent<Loading>()->Cena, "MenuDidaticos");
    EXPECT_TRUE(runUntilScene("MenuDidaticos"));
}

TEST_F(LessonHost, PlayingAgainReloadsTheSceneOnTheSameLesson) {
    openLesson(0);
    // Kept only for comparing addresses; the reload destroys the object, so it must not be read
    // afterwards.
    SceneObject* before = &object("Controle");
    host().FimJogo();
    host().BotoesScore(false);
    engine().runFrame();
    engine().runFrame();
    EXPECT_NE(&object("Controle"), before);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 0);
    EXPECT_TRUE(active("CanvasPrincipal/Game1"));
    EXPECT_FALSE(active("CanvasRecompensa"));
}

TEST_F(LessonHost, HelpButtonShowsAndHidesTheHelpPanelOfTheBook) {
    player().advance(0.6);
    tap("CanvasBotoes/BtnAjuda");
    EXPECT_TRUE(active("Ajuda_76"));
    EXPECT_EQ(object("Ajuda_76/TxtTitulo").getComponent<Text>()->text, "Lesson 1");
    EXPECT_NE(object("Ajuda_76").findChild("AjudaGame1"), nullptr);
    // Ajuda switches the panel over on each call, so two calls leave it open for the close button.
    host().Ajuda();
    EXPECT_FALSE(active("Ajuda_76"));
    host().Ajuda();
    EXPECT_TRUE(active("Ajuda_76"));
    tap("Ajuda_76/BtnFechar");
    engine().runFrame();
    EXPECT_FALSE(active("Ajuda_76"));
    EXPECT_EQ(object("Ajuda_76").findChild("AjudaGame1"), nullptr);
}

TEST_F(LessonHost, ReplayedInstructionKeepsEveryWidgetOffUntilItHasBeenHeard) {
    host().AudioDidatico = engine().resources().load<AudioClip>("Audios/Livro_76/apple");
    ASSERT_NE(host().AudioDidatico, nullptr);
    const double length = host().AudioDidatico->lengthSeconds();
    // The clip has to be well longer than the 0.05 second margins, or the check before its end
    // would mean little.
    ASSERT_GT(length, 0.3);
    // Book 76 plays the instruction on the game's own player.
    ASSERT_NE(host().JogoAtual.get(), nullptr);
    const auto* voice = host().JogoAtual.get()->getComponent<AudioPlayer>();
    ASSERT_NE(voice, nullptr);
    object("CanvasBotoes").getComponent<BotoesDidaticos>()->TocarSom();
    EXPECT_FALSE(active("EventSystem"));
    player().advance(length - 0.05);
    EXPECT_TRUE(voice->isPlayingOneShot()) << "the instruction is heard";
    EXPECT_FALSE(active("EventSystem"));
    player().advance(0.1);
    EXPECT_FALSE(voice->isPlayingOneShot());
    EXPECT_TRUE(active("EventSystem"));
}

TEST_F(LessonHost, ClosingTheLessonGoesBackToTheLessonMenu) {
    player().advance(0.6);
    tap("CanvasBotoes/BtnVoltar");
    // Input goes off at once, before the scene has changed, so no second tap can get in between.
    EXPECT_TRUE(LoadingDidatico::Menu);
    EXPECT_FALSE(active("EventSystem"));
    EXPECT_TRUE(runUntilScene("MenuDidaticos"));
}

} // namespace
} // namespace lumora::app::testing
