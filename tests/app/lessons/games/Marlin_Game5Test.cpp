#include "app/lessons/games/Marlin_Game5.h"

#include "engine/animation/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tests/app/lessons/games/GameFixture.h"

namespace lumora::app::testing {
namespace {

// Lesson 5 on the lesson scene: the child taps cards. Cards are named by their entry: in the
// shipped list entries 0 and 1 are a pair (the cat's picture and word), 2 belongs to another.
class CardGame : public GameFixture {
protected:
    CardGame() : GameFixture(4, "CanvasPrincipal/Game5") {}

    Marlin_Game5& game() { return *object(jogo).getComponent<Marlin_Game5>(); }
    SceneObject& card(int entry) { return object(jogo + "/Cartas/" + std::to_string(entry)); }
    bool faceUp(int entry) { return card(entry).getComponent<Image>()->sprite == game().ImgCardFrente; }
    bool flipping(int entry) { return card(entry).getComponent<Animator>()->enabled(); }
    void tapCard(int entry) { tap(jogo + "/Cartas/" + std::to_string(entry)); }
    // Taps a card and lets it turn and say its word.
    void turn(int entry) {
        tapCard(entry);
        ASSERT_TRUE(overlay()) << entry;
        ASSERT_TRUE(player().advanceUntil([this] { return !overlay(); }, 5)) << entry;
    }
};

TEST_F(CardGame, OpenFirstCardTappedAgainDoesNothingAndAFoundPairStaysOpenInFullColour) {
    ASSERT_EQ(game().Lista[0].ID, game().Lista[1].ID);
    turn(0);
    EXPECT_TRUE(faceUp(0));
    EXPECT_EQ(clipName(), "cat");
    tapCard(0);
    EXPECT_FALSE(overlay());
    EXPECT_FALSE(flipping(0));

    turn(1);
    ASSERT_TRUE(player().advanceUntil([this] { return InfosDidaticos::Rodada == 1; }, 5));
    EXPECT_EQ(clipName(), "SomAcertoRA");
    EXPECT_FALSE(overlay());
    for (const int entry : {0, 1}) {
        EXPECT_TRUE(faceUp(entry)) << entry;
        EXPECT_FALSE(card(entry).getComponent<Button>()->interactable()) << entry;
        // Not faded as a disabled button would be.
        EXPECT_EQ(card(entry).getComponent<Image>()->drawColor(), Color::white()) << entry;
        tapCard(entry);
        EXPECT_FALSE(overlay()) << entry;
        EXPECT_FALSE(flipping(entry)) << entry;
    }
    // A new attempt starts from scratch.
    turn(2);
    EXPECT_TRUE(faceUp(2));
}

TEST_F(CardGame, WrongPairTurnsBackAndTheBoardTakesTouchesAgainOneAndAQuarterSecondsAfterTheCheck) {
    ASSERT_NE(game().Lista[0].ID, game().Lista[2].ID);
    turn(0);
    tapCard(2);
    // The check comes when the second card has said its word.
    ASSERT_TRUE(player().advanceUntil([this] { return clipName() == "SomErroRA"; }, 5));
    EXPECT_TRUE(flipping(0));
    EXPECT_TRUE(flipping(2));
    player().advance(Marlin_Game5::meiaVirada + 0.05);
    EXPECT_FALSE(faceUp(0));
    EXPECT_FALSE(faceUp(2));
    tapCard(4);
    EXPECT_FALSE(flipping(4)) << "the overlay takes touches while the cards turn back";
    player().advance(1.1 - Marlin_Game5::meiaVirada);
    EXPECT_TRUE(overlay());
    player().advance(0.2);
    EXPECT_FALSE(overlay());
    EXPECT_EQ(InfosDidaticos::Rodada, 0);
    turn(4);
    EXPECT_TRUE(faceUp(4));
}

TEST_F(CardGame, ACardWhoseNameIsNoEntryIndexIsRefused) {
    SceneObject& first = card(0);
    for (const std::string name : {"12", "-1", "1a", " 1", ""}) {
        first.setName(name);
        EXPECT_FALSE(game().entradaDaCarta(first).has_value()) << name;
    }
    first.setName("x");
    tap(jogo + "/Cartas/x");
    EXPECT_FALSE(overlay());
    first.setName("11");
    EXPECT_EQ(game().entradaDaCarta(first), 11U);
}

} // namespace
} // namespace lumora::app::testing
