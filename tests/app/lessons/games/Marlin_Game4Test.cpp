/*
 * Plays the desk-placing lesson through simulated taps and drags and checks what the child would
 * notice: the clip heard, the colour of a place, the finished picture and whether input is
 * blocked. The fixture builds scene paths from short names, and settled() tells when a feedback is
 * over, so each drag starts on a board that takes input. The round counter and the stored
 * AtivComp_76 record show whether a drop counted.
 */
#include "app/lessons/games/Marlin_Game4.h"

#include "tests/app/lessons/games/GameFixture.h"

namespace lumora::app::testing {
namespace {

// Lesson 4: the desk with its six places, the objects beside it.
class PlacementGame : public GameFixture {
protected:
    // Lessons are indexed from zero, so 3 opens lesson 4, whose objects live under Game4.
    PlacementGame() : GameFixture(3, "CanvasPrincipal/Game4") {}

    static std::string objeto(const std::string& nome) { return "BoxObjetos/" + nome; }
    static std::string lugar(const std::string& nome) { return "ImgPapel/ImagemJogo/" + nome; }
    Color corDoLugar(const std::string& nome) { return object(at(lugar(nome))).getComponent<RawImage>()->color; }
    bool settled() { return active("EventSystem") && !overlay(); }
    void dropRight(const std::string& nome) {
        drop(objeto(nome), lugar(nome));
        // A failed ASSERT here leaves only this helper; the calling test goes on with its next
        // line.
        ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 5)) << nome;
    }
};

TEST_F(PlacementGame, ADropRightAfterATouchWaitsForTheWholeWordBeforeTheFitSound) {
    tap(at(objeto("book")));
    ASSERT_EQ(clipName(), "book");
    const double falou = now();
    // Read before the drop, because the fit sound later takes this clip's place on the same
    // player.
    const double palavra = sound().clip->lengthSeconds();
    drop(objeto("book"), lugar("book"));
    EXPECT_TRUE(gone(objeto("book")));
    EXPECT_EQ(corDoLugar("book"), Color::fromBytes(255, 255, 255, 255));
    EXPECT_FALSE(active("EventSystem"));
    EXPECT_TRUE(overlay());
    EXPECT_EQ(clipName(), "book");
    ASSERT_TRUE(player().advanceUntil([this] { return clipName() == "SomEncaixe"; }, 5));
    EXPECT_GE(now() - falou, palavra);
    ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 5));
    EXPECT_EQ(InfosDidaticos::Rodada, 1);
}

TEST_F(PlacementGame, AWrongDropChangesNothingAndTheLastRightOneShowsTheFinishedDeskUntilTheEnd) {
    store().setString("AtivComp_76", "N|N|N|N|N|N|N|N|N|N");
    const Vec3 casa = object(at(objeto("pencil"))).position();
    const Color fantasma = corDoLugar("book");
    drop(objeto("pencil"), lugar("book"));
    EXPECT_EQ(clipName(), "SomErroRA");
    EXPECT_EQ(corDoLugar("book"), fantasma);
    ASSERT_TRUE(player().advanceUntil([this] { return settled(); }, 5));
    // It shook where it stands and rests there.
    EXPECT_EQ(object(at(objeto("pencil"))).position(), casa);
    EXPECT_EQ(InfosDidaticos::Rodada, 0);

    const std::vector<std::string> objetos{"pencil", "book", "backpack", "scissors", "ruler"};
    for (const auto& nome : objetos) {
        dropRight(nome);
    }
    // The sixth drop is made without dropRight, which would run time past the finished picture
    // that the next checks look at.
    drop(objeto("crayon"), lugar("crayon"));
    ASSERT_TRUE(player().advanceUntil([this] { return !active(at("ImgPapel/ImagemJogo")); }, 5));
    const double fim = now();
    EXPECT_EQ(clipName(), "SomEncaixe");
    EXPECT_TRUE(active(at("ImagemFinal")));
    EXPECT_EQ(shownOn(at("ImgPapel")), picture("Didaticos/Livro_76/Lesson 4/Imagens/desk_done"));
    // No arrow can change the lesson under the finished picture.
    player().advance(1.4);
    EXPECT_FALSE(active("EventSystem"));
    EXPECT_TRUE(overlay());
    EXPECT_FALSE(active("CanvasRecompensa"));
    ASSERT_TRUE(player().advanceUntil([this] { return active("CanvasRecompensa"); }, 1));
    EXPECT_NEAR(now() - fim, Marlin_Game4::tempoFinal, 0.05);
    // Index 3, the fourth field, belongs to lesson 4.
    EXPECT_EQ(store().getString("AtivComp_76"), "N|N|N|S|N|N|N|N|N|N");
    EXPECT_TRUE(active("EventSystem"));
}

} // namespace
} // namespace lumora::app::testing
