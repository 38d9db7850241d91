/*
 * Checks when the lesson arrows take clicks and that a quick second click cannot start another
 * change. The tests run the whole app on the lesson scene and move its clock past the locks: about
 * half a second after loading, and later the length of a lesson change.
 */
#include "app/lessons/BotoesDidaticos.h"

#include "engine/ui/Button.h"
#include "tests/app/lessons/LessonFixture.h"

namespace lumora::app::testing {
namespace {

class LessonArrows : public LessonFixture {
protected:
    bool clickable(const std::string& arrow) {
        return object("CanvasBotoes/" + arrow).getComponent<Button>()->interactable();
    }
};

TEST_F(LessonArrows, BecomeClickableHalfASecondAfterTheFirstGameIsLoaded) {
    EXPECT_FALSE(clickable("BtnAnterior"));
    EXPECT_FALSE(clickable("BtnProximo"));
    EXPECT_TRUE(clickable("BtnAjuda"));
    player().advance(0.55);
    EXPECT_TRUE(clickable("BtnAnterior"));
    EXPECT_TRUE(clickable("BtnProximo"));
}

TEST_F(LessonArrows, TwoClicksHalfASecondApartStartOneLessonChange) {
    player().advance(0.6);
    auto& botoes = *object("CanvasBotoes").getComponent<BotoesDidaticos>();
    // Calling the handler directly goes past the button's own lock, so the second call at 0.5
    // seconds meets only the time guard.
    botoes.ProximoJogo(true);
    player().advance(0.5);
    botoes.ProximoJogo(true);
    player().advance(2.0);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 1);
    // 1.8 seconds after the first click the guard lets the next change through.
    botoes.ProximoJogo(true);
    player().advance(2.0);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 2);
}

TEST_F(LessonArrows, StayUnclickableWhileTheLessonChanges) {
    player().advance(0.6);
    tap("CanvasBotoes/BtnProximo");
    player().advance(0.2);
    EXPECT_FALSE(clickable("BtnAnterior"));
    EXPECT_FALSE(clickable("BtnProximo"));
    EXPECT_FALSE(clickable("BtnAjuda"));
    // This tap lands on a locked arrow, so the index ends at 1 and not at 2.
    tap("CanvasBotoes/BtnProximo");
    player().advance(1.5);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 1);
    EXPECT_TRUE(clickable("BtnProximo"));
    EXPECT_TRUE(clickable("BtnAjuda"));
}

TEST_F(LessonArrows, PreviousOnTheFirstLessonShowsTheTenth) {
    player().advance(0.6);
    // Going back from index 0 wraps to 9, and the menu's index follows along.
    tap("CanvasBotoes/BtnAnterior");
    player().advance(1.5);
    EXPECT_EQ(UteisDidaticos::GuardaNumJogoAtual, 9);
    EXPECT_EQ(UteisDidaticos::NumJogoMenu, 9);
}

} // namespace
} // namespace lumora::app::testing
