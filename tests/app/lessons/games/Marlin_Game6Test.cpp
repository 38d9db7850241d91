/*
 * Plays the spelling lesson: letter tiles go onto shadows with the same letter, then the picture
 * of the word is tapped, for palavrasPorJogo words in a row. Tests wait with ready() for the
 * exercise to open and with settled() for a feedback to end, so that no drop meets a closed board.
 * The expected word is looked up through the shared InfosDidaticos state, so it changes as Rodada
 * advances.
 */
#include "app/lessons/games/Marlin_Game6.h"

#include "engine/ui/Text.h"
#include "tests/app/lessons/games/GameFixture.h"

#include <algorithm>

namespace lumora::app::testing {
namespace {

// Lesson 6 on the lesson scene: tiles dragged onto shadow letters, then a picture tapped.
class SpellingGame : public GameFixture {
protected:
    SpellingGame() : GameFixture(5, "CanvasPrincipal/Game6") {}

    Marlin_Game6& game() { return *object(jogo).getComponent<Marlin_Game6>(); }
    // Rodada selects a slot of SortRodada, and that slot holds the index into Lista: with
    // SortRodada starting 3, 1 and Rodada at 1, the word is Lista[1]. A reference taken here keeps
    // naming the same entry after the round advances.
    const InfosMarlinGame6& word() {
        return game().Lista[static_cast<std::size_t>(
            InfosDidaticos::SortRodada[static_cast<std::size_t>(InfosDidaticos::Rodada)])];
    }
    bool settled() { return !overlay(); }
    void ready() {
        ASSERT_TRUE(player().advanceUntil([this] { return game().exercicioLiberado(); }, 3));
    }
    // Every tile onto the first free shadow of its letter.
    void spell() {
        const auto shadows = row("Quadro/Sombras");
        std::vector<bool> filled(shadows.size(), false);
        for (SceneObject* tile : row("Letras")) {
            const std::string letter = tile->getComponentInChildren<Text>()->text;
            std::size_t s = 0;
            // filled makes a repeated letter move on: with shadows E, G, G the first G stops at 1
            // and the second at 2. The search has no end check, so each tile needs a free shadow
            // of its letter.
            while (filled[s] || shadows[s]->getComponent<Text>()->text != letter) {
                ++s;
            }
            filled[s] = true;
            drop(*tile, *shadows[s]);
            ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 5)) << letter;
        }
    }
    void tapPicture(const std::shared_ptr<Texture>& picture) { tap(jogo + "/Figuras/" + picture->name()); }
};

TEST_F(SpellingGame, ARepeatedLetterTakesEitherCopyOnEitherShadow) {
    // A list of its own, before the first word is built.
    for (auto& entry : game().Lista) {
        // Every entry gets the same letters, so the test does not depend on which word the round
        // order draws first.
        entry.Letras = {"E", "G", "G"};
    }
    ready();
    const auto tiles = row("Letras");
    const auto shadows = row("Quadro/Sombras");
    ASSERT_EQ(tiles.size(), 3U);
    std::vector<SceneObject*> gs;
    std::copy_if(tiles.begin(), tiles.end(), std::back_inserter(gs),
                 [](SceneObject* t) { return t->getComponentInChildren<Text>()->text == "G"; });
    ASSERT_EQ(gs.size(), 2U);
    // The first G onto the second G shadow, the second onto the first.
    drop(*gs[0], *shadows[2]);
    EXPECT_EQ(clipName(), "SomEncaixe");
    ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 5));
    drop(*gs[1], *shadows[1]);
    EXPECT_EQ(clipName(), "SomEncaixe");
    EXPECT_EQ(shadows[1]->getComponent<Text>()->color, Color::white());
    EXPECT_EQ(shadows[2]->getComponent<Text>()->color, Color::white());
    EXPECT_EQ(row("Letras").size(), 1U);
}

TEST_F(SpellingGame, ATileDroppedByAPartOfItGoesWhole) {
    ready();
    SceneObject* tile = row("Letras").front();
    SceneObject* part = tile->findChild("Letra");
    ASSERT_NE(part, nullptr);
    const std::string letter = part->getComponent<Text>()->text;
    const auto shadows = row("Quadro/Sombras");
    const auto shadow = std::find_if(shadows.begin(), shadows.end(),
                                     [&](SceneObject* s) { return s->getComponent<Text>()->text == letter; });
    ASSERT_NE(shadow, shadows.end());
    // As a drag component on the tile's child reports it.
    UteisDidaticos::Colidiu(*shadow, part);
    // TestarAcerto judges the pair that Colidiu has just reported, so the order of these two calls
    // matters. No frame runs after it, hence the check for a queued destroy.
    game().TestarAcerto();
    EXPECT_TRUE(tile->isDestroyQueued());
    EXPECT_EQ(clipName(), "SomEncaixe");
}

TEST_F(SpellingGame, APictureTapBeforeTheWordIsCompleteIsIgnored) {
    ready();
    // front() is the right picture, so a refusal here can only come from the unfinished word.
    tapPicture(word().Imagens.front());
    player().frames(2);
    EXPECT_FALSE(overlay());
    EXPECT_EQ(sound().clip, nullptr);
    // Nor once only some of the letters are placed.
    SceneObject* tile = row("Letras").front();
    const std::string letter = tile->getComponentInChildren<Text>()->text;
    for (SceneObject* shadow : row("Quadro/Sombras")) {
        if (shadow->getComponent<Text>()->text == letter) {
            drop(*tile, *shadow);
            // One drop only: with a repeated letter the loop would otherwise drag the placed tile
            // again.
            break;
        }
    }
    ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 5));
    tapPicture(word().Imagens.front());
    player().frames(2);
    EXPECT_FALSE(overlay());
    // Still the tile's fit sound, so the tap played nothing.
    EXPECT_EQ(clipName(), "SomEncaixe");
    EXPECT_EQ(InfosDidaticos::Rodada, 0);
}

TEST_F(SpellingGame, TheFourthRightPictureEndsTheGame) {
    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    ready();
    for (int round = 0; round < Marlin_Game6::palavrasPorJogo; ++round) {
        // Bound once per round, so current stays this round's word at the end, when word() already
        // gives the next.
        const auto& current = word();
        player().advance(0.3); // the tiles laid out
        spell();
        // The word is spoken; then its picture counts. A wrong one first.
        ASSERT_TRUE(player().advanceUntil([&] { return sound().clip == current.Audio; }, 5)) << round;
        ASSERT_TRUE(player().advanceUntil([this] { return game().cliqueLiberado() && settled(); }, 5))
            << round;
        tapPicture(current.Imagens[1]);
        EXPECT_EQ(clipName(), "SomErroRA") << round;
        ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 5)) << round;
        EXPECT_EQ(InfosDidaticos::Rodada, round);
        tapPicture(current.Imagens.front());
        EXPECT_EQ(clipName(), "SomAcertoRA") << round;
        ASSERT_TRUE(player().advanceUntil([&] { return InfosDidaticos::Rodada == round + 1; }, 5)) << round;
        if (round + 1 < Marlin_Game6::palavrasPorJogo) {
            // The next word is built at once.
            EXPECT_EQ(row("Letras").size(), word().Letras.size()) << round;
            EXPECT_FALSE(active("CanvasRecompensa"));
        }
    }
    EXPECT_TRUE(active("CanvasRecompensa"));
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|S|N|N|N|N");
}

} // namespace
} // namespace lumora::app::testing
