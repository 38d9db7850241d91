/*
 * Plays the letter matching game through drags and checks its boards, its verdicts and its ending.
 * A word's name ties its objects together: it finds the letter in Letras, the card in Cartas and,
 * after "Img_", the picture in Imagens, so a drop is right when letter and card have the same
 * name. InfosDidaticos::SortRodada holds the play order, places 0 to 4 for the first board and 5
 * to 9 for the second, and Rodada counts the right drops. A test has to let the opening second
 * pass with laidOut(), and wait for settled() after a right drop before it makes the next.
 */
#include "app/lessons/games/Marlin_Game1.h"

#include "engine/audio/AudioPlayer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/ui/Text.h"
#include "tests/app/lessons/LessonFixture.h"

#include <algorithm>
#include <set>

namespace lumora::app::testing {
namespace {

const std::string jogo1 = "CanvasPrincipal/Game1";

// Lesson 1 on the lesson scene, as the child plays it: drags from a letter onto a card.
class LetterGame : public LessonFixture {
protected:
    Marlin_Game1& game() { return *object(jogo1).getComponent<Marlin_Game1>(); }
    AudioPlayer& sound() { return *object(jogo1).getComponent<AudioPlayer>(); }
    std::string clipName() { return sound().clip != nullptr ? sound().clip->name() : ""; }

    // Objects queued for destruction can still be listed as children, so they are left out. The
    // result is a copy, which lets a test loop over it while its drops remove the letters.
    std::vector<std::string> names(const std::string& row) {
        std::vector<std::string> out;
        for (SceneObject* o : object(jogo1 + "/" + row).children()) {
            if (!o->isDestroyQueued()) {
                out.push_back(o->name());
            }
        }
        return out;
    }
    bool overlay() {
        const auto kids = object(jogo1).children();
        return std::any_of(kids.begin(), kids.end(), [](SceneObject* o) {
            return o->name() == "ImgBloqueio" && !o->isDestroyQueued();
        });
    }
    // Both conditions are needed: at the end of the game the EventSystem is active again but the
    // overlay stays, and the board takes no more play.
    bool settled() { return active("EventSystem") && !overlay(); }

    void drop(const std::string& letter, const std::string& card) {
        player().drag(jogo1 + "/Letras/" + letter, jogo1 + "/Cartas/" + card);
        player().frames(3);
    }
    // Not for the tenth right drop: the overlay then stays up, settled() never holds and the wait
    // would run out.
    void dropRight(const std::string& name) {
        drop(name, name);
        ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 10)) << name;
    }
    // The board's words as the shuffle chose them: half 0 or half 1.
    std::set<std::string> half(int which) {
        // For half 1 and k = 2 this reads SortRodada[7]. A set is returned because the rows need
        // not follow the play order.
        std::set<std::string> out;
        for (int k = 0; k < 5; ++k) {
            out.insert(game()
                           .Lista[static_cast<std::size_t>(
                               InfosDidaticos::SortRodada[static_cast<std::size_t>(which * 5 + k)])]
                           .nome());
        }
        return out;
    }
    // Just past the first second, during which the overlay is up and drops are not judged.
    void laidOut() { player().advance(1.05); }
};

TEST_F(LetterGame, BoardShowsFivePicturesOverTheirCardsAndFiveColouredLetters) {
    laidOut();
    const auto pictures = names("Imagens");
    const auto cards = names("Cartas");
    const auto letters = names("Letras");
    ASSERT_EQ(pictures.size(), 5U);
    ASSERT_EQ(cards.size(), 5U);
    for (std::size_t j = 0; j < 5; ++j) {
        // Pictures and cards must agree place by place; the letters are compared only as a set,
        // since their order is free.
        EXPECT_EQ(pictures[j], "Img_" + cards[j]);
        EXPECT_EQ(object(jogo1 + "/Imagens/" + pictures[j]).rectSize(), (Vec2{256, 256}));
    }
    EXPECT_EQ(std::set<std::string>(cards.begin(), cards.end()), half(0));
    EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()), half(0));
    // Each word keeps the colour of its place in the half, whatever the order of the letters.
    for (int k = 0; k < 5; ++k) {
        const auto& word =
            game().Lista[static_cast<std::size_t>(InfosDidaticos::SortRodada[static_cast<std::size_t>(k)])];
        const Text& letter = *object(jogo1 + "/Letras/" + word.nome()).getComponent<Text>();
        EXPECT_EQ(letter.text, word.Letra);
        // Here k is the place in the play order, not in the row: the word at SortRodada[3] has
        // CoresLetras[3] wherever its letter stands.
        EXPECT_EQ(letter.color, game().CoresLetras[static_cast<std::size_t>(k)]);
    }
}

TEST_F(LetterGame, TouchesDuringTheFirstSecondHaveNoEffect) {
    const std::string first = names("Letras").front();
    EXPECT_TRUE(overlay());
    drop(first, first);
    EXPECT_NE(scene().findIncludingInactive(jogo1 + "/Letras/" + first), nullptr);
    // A drop recorded before the letters are laid out is not judged either.
    UteisDidaticos::Colidiu(&object(jogo1 + "/Cartas/" + first), &object(jogo1 + "/Letras/" + first));
    // Called directly, so neither the overlay nor the input can be what stops the drop; the game
    // itself has to refuse it.
    game().TestarAcerto();
    player().frames(2);
    EXPECT_NE(scene().findIncludingInactive(jogo1 + "/Letras/" + first), nullptr);
    EXPECT_EQ(InfosDidaticos::Rodada, 0);
    laidOut();
    EXPECT_TRUE(game().exercicioLiberado());
    EXPECT_FALSE(overlay());
}

TEST_F(LetterGame, RightDropPutsTheLetterOnItsCardThenTheWordIsSpoken) {
    laidOut();
    const std::string word = names("Letras").front();
    const Text& letter = *object(jogo1 + "/Letras/" + word).getComponent<Text>();
    // Text and colour are copied now, because the right drop destroys the letter and the reference
    // can't be used after that.
    const std::string letterText = letter.text;
    const Color letterColour = letter.color;
    drop(word, word);
    EXPECT_EQ(scene().findIncludingInactive(jogo1 + "/Letras/" + word), nullptr);
    const Text& onCard = *object(jogo1 + "/Cartas/" + word + "/Texto").getComponent<Text>();
    EXPECT_EQ(onCard.text, letterText);
    EXPECT_EQ(onCard.color, letterColour);
    // With its collider off, the card can no longer be hit by a later drop.
    EXPECT_FALSE(object(jogo1 + "/Cartas/" + word).getComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(active("EventSystem"));
    EXPECT_TRUE(overlay());
    EXPECT_EQ(clipName(), "SomEncaixe");
    ASSERT_TRUE(player().advanceUntil([this] { return clipName() != "SomEncaixe"; }, 5));
    EXPECT_EQ(sound().clip, engine().resources().load<AudioClip>("Audios/Livro_76/" + word));
    EXPECT_TRUE(sound().isPlaying());
    // The round has not moved on yet while the word is being spoken; it has by the time the board
    // settles.
    EXPECT_EQ(InfosDidaticos::Rodada, 0);
    ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 5));
    EXPECT_EQ(InfosDidaticos::Rodada, 1);

    // The filled card takes no further drop.
    const std::string other = names("Letras").front();
    const Vec3 home = object(jogo1 + "/Letras/" + other).position();
    drop(other, word);
    // Leaves time for a verdict to show. None comes: the letter is back home, input stays on and
    // the round is unchanged.
    player().advance(0.5);
    EXPECT_EQ(object(jogo1 + "/Letras/" + other).position(), home);
    EXPECT_TRUE(settled());
    EXPECT_EQ(InfosDidaticos::Rodada, 1);
}

TEST_F(LetterGame, WrongDropSoundsTheErrorAndLeavesTheLetterAtItsPlace) {
    laidOut();
    const auto letters = names("Letras");
    const auto cards = names("Cartas");
    // If the first card belongs to the first letter, the last card is taken instead; the five
    // names differ, so that one is wrong for it.
    const std::string wrongCard = cards.front() != letters.front() ? cards.front() : cards.back();
    // Right after the drop only the height is compared with this, and the whole position once the
    // sound has ended.
    const Vec3 home = object(jogo1 + "/Letras/" + letters.front()).position();
    drop(letters.front(), wrongCard);
    // It shakes where it stands, and rests there once the error sound is over.
    EXPECT_EQ(object(jogo1 + "/Letras/" + letters.front()).position().y, home.y);
    EXPECT_EQ(clipName(), "SomErroRA");
    EXPECT_FALSE(active("EventSystem"));
    // The wait follows the clip's own length, so it still fits if the sound is replaced.
    player().advance(sound().clip->lengthSeconds() + 0.05);
    EXPECT_TRUE(settled());
    EXPECT_EQ(object(jogo1 + "/Letras/" + letters.front()).position(), home);
    EXPECT_EQ(InfosDidaticos::Rodada, 0);
    EXPECT_EQ(object(jogo1 + "/Cartas/" + wrongCard + "/Texto").getComponent<Text>()->text, "");
}

TEST_F(LetterGame, FifthRightDropRebuildsTheBoardWithTheOtherFiveWords) {
    laidOut();
    const auto firstHalf = half(0);
    for (const auto& word : names("Letras")) {
        dropRight(word);
    }
    // Five right drops, one for each letter, bring the round to 5, where the second half of the
    // play order begins.
    EXPECT_EQ(InfosDidaticos::Rodada, 5);
    EXPECT_TRUE(game().naSegundaRodada());
    const auto cards = names("Cartas");
    const auto letters = names("Letras");
    EXPECT_EQ(std::set<std::string>(cards.begin(), cards.end()), half(1));
    EXPECT_EQ(std::set<std::string>(letters.begin(), letters.end()), half(1));
    for (const auto& word : cards) {
        EXPECT_EQ(firstHalf.count(word), 0U) << word << " is on both boards";
    }
    // Eleven words, ten played: the one the shuffle put last never shows.
    const std::string unused = game().Lista[static_cast<std::size_t>(InfosDidaticos::SortRodada[10])].nome();
    // The sum is 0 only if the word is in neither half.
    EXPECT_EQ(firstHalf.count(unused) + half(1).count(unused), 0U);
}

TEST_F(LetterGame, TenthRightDropEndsTheGameWithTheRewardAndRecordsTheLesson) {
    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    laidOut();
    for (const auto& word : names("Letras")) {
        dropRight(word);
    }
    const auto secondBoard = names("Letras");
    // Stops one short, so four letters are placed here and the last is left for the drop that ends
    // the game.
    for (std::size_t i = 0; i + 1 < secondBoard.size(); ++i) {
        dropRight(secondBoard[i]);
    }
    // Uses drop() and not dropRight(), as the board does not settle after this one.
    drop(secondBoard.back(), secondBoard.back());
    // The word first, then the success sound, then the end.
    ASSERT_TRUE(player().advanceUntil([this] { return clipName() == "SomAcertoRA"; }, 10));
    // At the success sound all ten drops are counted, but the reward and the record are still to
    // come.
    EXPECT_EQ(InfosDidaticos::Rodada, 10);
    EXPECT_FALSE(active("CanvasRecompensa"));
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|N|N|N|N|N|N|N");
    ASSERT_TRUE(player().advanceUntil([this] { return active("CanvasRecompensa"); }, 5));
    // Only the first field, that of this lesson, turns to S.
    EXPECT_EQ(store().getString("AtivComp_76"), "S|N|N|N|N|N|N|N|N|N");
    EXPECT_TRUE(active("EventSystem"));
    // Input is back for the reward while the overlay still covers the finished board.
    EXPECT_TRUE(overlay());
}

} // namespace
} // namespace lumora::app::testing
