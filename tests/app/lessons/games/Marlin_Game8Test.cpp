/*
 * Plays the two-scene figure lesson, where each figure belongs on the place with the same name and
 * filling one scene brings up the other. The order of the scenes is drawn at the start, so tests
 * ask primeira() and segunda() instead of naming a scene. Overlay, place colour, Rodada and
 * acertosNaSala() show how a drop was judged.
 */
#include "app/lessons/games/Marlin_Game8.h"

#include "engine/data/Instantiate.h"
#include "tests/app/lessons/games/GameFixture.h"

namespace lumora::app::testing {
namespace {

// Lesson 8: the sea and the sky, three figures each.
class FigureGame : public GameFixture {
protected:
    FigureGame() : GameFixture(7, "CanvasPrincipal/Game8") {}

    Marlin_Game8& game() { return *object(jogo).getComponent<Marlin_Game8>(); }
    // Gives the drawn order, not the scene on show: both helpers answer the same after the scenes
    // change.
    std::string primeira() { return game().salaZeroPrimeiro() ? "Mar" : "Ceu"; }
    std::string segunda() { return game().salaZeroPrimeiro() ? "Ceu" : "Mar"; }
    std::vector<std::string> figuras(const std::string& sala) {
        // Names rather than pointers, so a caller's loop does not depend on the figures surviving
        // their drops.
        std::vector<std::string> nomes;
        for (SceneObject* f : object(at(sala + "/Figuras")).children()) {
            nomes.push_back(f->name());
        }
        return nomes;
    }
    void dropOnItsPlace(const std::string& sala, const std::string& nome) {
        drop(sala + "/Figuras/" + nome, sala + "/Imagem/" + nome);
    }
};

TEST_F(FigureGame, AFigureOnThePlaceOfAnotherNameIsWrongAndReturns) {
    const std::string sala = primeira();
    EXPECT_TRUE(active(at(sala)));
    EXPECT_FALSE(active(at(segunda())));
    const auto nomes = figuras(sala);
    const std::string figura = sala + "/Figuras/" + nomes[0];
    const Vec3 casa = object(at(figura)).position();
    const Color fantasma = object(at(sala + "/Imagem/" + nomes[1])).getComponent<RawImage>()->color;
    // Both names exist in the scene, so this drop does land on a place and is refused for the name
    // alone.
    drop(figura, sala + "/Imagem/" + nomes[1]);
    EXPECT_EQ(clipName(), "SomErroRA");
    EXPECT_TRUE(overlay());
    ASSERT_TRUE(player().advanceUntil([this] { return !overlay(); }, 5));
    EXPECT_EQ(object(at(figura)).position(), casa);
    EXPECT_EQ(object(at(sala + "/Imagem/" + nomes[1])).getComponent<RawImage>()->color, fantasma);
    EXPECT_EQ(game().acertosNaSala(), 0);
}

TEST_F(FigureGame, ThreeRightDropsShowTheOtherSceneAtTheEndOfTheFitSoundAndSixWin) {
    const std::string sala = primeira();
    for (const auto& nome : figuras(sala)) {
        dropOnItsPlace(sala, nome);
        EXPECT_EQ(object(at(sala + "/Imagem/" + nome)).getComponent<RawImage>()->color,
                  Color::fromBytes(255, 255, 255, 255));
        ASSERT_TRUE(player().advanceUntil([this] { return !overlay(); }, 5)) << nome;
    }
    // The overlay goes with the third fit sound, and the scenes change in the same step.
    EXPECT_FALSE(active(at(sala)));
    EXPECT_TRUE(active(at(segunda())));
    EXPECT_EQ(InfosDidaticos::Rodada, 1);
    // The count is per scene: three hits move Rodada from 0 to 1 and start acertosNaSala() at 0
    // again.
    EXPECT_EQ(game().acertosNaSala(), 0);

    const auto resto = figuras(segunda());
    for (const auto& nome : resto) {
        dropOnItsPlace(segunda(), nome);
        ASSERT_TRUE(player().advanceUntil([this] { return !overlay(); }, 5)) << nome;
    }
    EXPECT_EQ(clipName(), "SomAcertoRA");
    EXPECT_FALSE(active("CanvasRecompensa"));
    ASSERT_TRUE(player().advanceUntil([this] { return active("CanvasRecompensa"); }, 2));
}

TEST_F(FigureGame, EachSceneComesFirstAboutHalfOfTheTime) {
    SceneObject& canvas = object("CanvasPrincipal");
    constexpr int starts = 400;
    int marPrimeiro = 0;
    for (int i = 0; i < starts; ++i) {
        SceneObject* outro = instantiate(UteisDidaticos::caminhoJogo(8), &canvas);
        ASSERT_NE(outro, nullptr);
        // Read straight after instantiation with no frame run, so the draw must already have been
        // made by then.
        const bool mar = outro->findChild("Mar")->activeSelf();
        EXPECT_NE(mar, outro->findChild("Ceu")->activeSelf());
        marPrimeiro += mar ? 1 : 0;
        outro->destroy();
    }
    // Four standard deviations either side of one half.
    EXPECT_NEAR(marPrimeiro, starts / 2, 40);
}

} // namespace
} // namespace lumora::app::testing
