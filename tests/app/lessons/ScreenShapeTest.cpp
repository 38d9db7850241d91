/*
 * Checks how the lesson screens fit themselves to the display: the whole ratio of width and
 * height, the canvas match, the place of an object on a known ratio and the scale of a subtree by
 * screen width. The ratio feeds the placement; the other components work from the screen's size.
 * They act in a frame, so a test sets up the screen and the objects first and then runs one. A
 * later frame on a resized screen must give what the new size alone would give.
 */
#include "app/lessons/AspectRatio.h"
#include "app/lessons/ajustaCanvas.h"
#include "app/lessons/escalaParaTela.h"
#include "app/lessons/posicionaBrandoPeloRatio.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasScaler.h"

#include <gtest/gtest.h>

namespace lumora::app {
namespace {

struct RatioCase {
    int width;
    int height;
    Vec2 ratio;
};

class AspectRatioTable : public ::testing::TestWithParam<RatioCase> {};

TEST_P(AspectRatioTable, GivesTheSmallestWholeRatio) {
    const auto& c = GetParam();
    const Vec2 ratio = AspectRatio::GetAspectRatio(c.width, c.height);
    EXPECT_EQ(ratio.x, c.ratio.x) << c.width << " x " << c.height;
    EXPECT_EQ(ratio.y, c.ratio.y) << c.width << " x " << c.height;
}

// The result need not be the exact fraction: 1366 x 768 reduces to 683 : 384, yet 233 : 131 is
// expected, whose quotient differs by only about 0.00002. Dividing by the greatest common divisor
// would pass the other positive sizes but not this one.
INSTANTIATE_TEST_SUITE_P(Screens, AspectRatioTable,
                         ::testing::Values(RatioCase{1280, 800, {8, 5}}, RatioCase{1920, 1200, {8, 5}},
                                           RatioCase{2560, 1600, {8, 5}}, RatioCase{1920, 1280, {3, 2}},
                                           RatioCase{1024, 600, {128, 75}}, RatioCase{2192, 1232, {137, 77}},
                                           RatioCase{1280, 768, {5, 3}}, RatioCase{800, 480, {5, 3}},
                                           RatioCase{2464, 1504, {77, 47}}, RatioCase{1920, 1080, {16, 9}},
                                           RatioCase{2048, 1536, {4, 3}}, RatioCase{1366, 768, {233, 131}},
                                           RatioCase{1080, 1080, {1, 1}},
                                           // No ratio for an empty or negative side.
                                           RatioCase{1920, 0, {0, 0}}, RatioCase{0, 1080, {0, 0}},
                                           RatioCase{-4, 3, {0, 0}}));

// One object on an engine whose screen has the given size; the components act at the first frame.
class ScreenShape : public ::testing::Test {
protected:
    SceneObject& objectOnScreen(int width, int height) {
        engine.screen().width = width;
        engine.screen().height = height;
        SceneObject& o = engine.activeScene().createObject("Alvo");
        o.ensureUiRect();
        return o;
    }
    Engine engine;
};

TEST(ScreenShapeCanvas, FollowsTheHeightOnlyOnScreensTwiceAsWideAsHigh) {
    struct Case {
        int width;
        int height;
        float match;
    };
    // The limit is exact: 2160 is 2 x 1080 and gives 1, one pixel less gives 0. Height 0 has to
    // give 0 as well, though 1000 >= 2 x 0 would hold.
    for (const Case c : {Case{2400, 1080, 1}, Case{2160, 1080, 1}, Case{2159, 1080, 0}, Case{1920, 1080, 0},
                         Case{1080, 1920, 0}, Case{1000, 0, 0}}) {
        Engine engine;
        engine.screen().width = c.width;
        engine.screen().height = c.height;
        SceneObject& canvas = engine.activeScene().createObject("Canvas");
        auto* scaler = canvas.addComponent<CanvasScaler>();
        // A start value that is neither result shows that the component writes 0 as well as 1.
        scaler->matchWidthOrHeight = 0.5F;
        canvas.addComponent<ajustaCanvas>();
        engine.runFrame();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.width << " x " << c.height;
        // CanvasGame was left unset here, so the component filled in its own object.
        EXPECT_EQ(canvas.getComponent<ajustaCanvas>()->CanvasGame.get(), &canvas);
    }
}

TEST_F(ScreenShape, KnownRatioMovesTheObjectSidewaysOnly) {
    SceneObject& o = objectOnScreen(2560, 1600);
    o.setLocalPosition({-500, 120, 3});
    o.addComponent<posicionaBrandoPeloRatio>();
    engine.runFrame();
    // 2560 x 1600 is 8 : 5, a ratio with a place of its own; x is replaced, while y and z stay the
    // scene's.
    EXPECT_EQ(o.localPosition(), (Vec3{-945, 120, 3}));
}

TEST_F(ScreenShape, OtherRatiosLeaveTheObjectWhereTheSceneHasIt) {
    // 4 : 3, 16 : 9 and 233 : 131 have no entry, so the lookup gives an empty result and the
    // component leaves x alone.
    for (const auto& [w, h] : {std::pair{2048, 1536}, std::pair{1920, 1080}, std::pair{1366, 768}}) {
        EXPECT_FALSE(posicionaBrandoPeloRatio::posicaoPara(AspectRatio::GetAspectRatio(w, h)))
            << w << " x " << h;
    }
    SceneObject& o = objectOnScreen(2048, 1536);
    o.setLocalPosition({-500, 120, 0});
    o.addComponent<posicionaBrandoPeloRatio>();
    engine.runFrame();
    EXPECT_EQ(o.localPosition(), (Vec3{-500, 120, 0}));
}

TEST_F(ScreenShape, ScaleToScreenWidthHalvesTheActiveSubtreeOnA1104PixelScreen) {
    SceneObject& raiz = objectOnScreen(1104, 700);
    raiz.setAnchoredPosition({100, -40});
    raiz.setRectSize({400, 300});
    SceneObject& filho = engine.activeScene().createObject("Filho", &raiz);
    filho.ensureUiRect();
    filho.setAnchoredPosition({-60, 20});
    filho.setRectSize({80, 50});
    SceneObject& oculto = engine.activeScene().createObject("Oculto", &raiz);
    oculto.ensureUiRect();
    oculto.setAnchoredPosition({10, 10});
    oculto.setActive(false);
    auto* escala = raiz.addComponent<escalaParaTela>();
    engine.runFrame();
    // 1104 / 2208 = 0.5. Each active object's own offset and size are scaled once, so the child's
    // -60 becomes -30; the hidden child keeps its values.
    EXPECT_FLOAT_EQ(escala->xScale, 0.5F);
    EXPECT_EQ(raiz.anchoredPosition(), (Vec2{50, -20}));
    EXPECT_EQ(raiz.rectSize(), (Vec2{200, 150}));
    EXPECT_EQ(filho.anchoredPosition(), (Vec2{-30, 10}));
    EXPECT_EQ(filho.rectSize(), (Vec2{40, 25}));
    EXPECT_EQ(oculto.anchoredPosition(), (Vec2{10, 10}));
}

TEST_F(ScreenShape, AResizedScreenAppliesAllThreeAgain) {
    SceneObject& canvas = objectOnScreen(1104, 700);
    auto* scaler = canvas.addComponent<CanvasScaler>();
    canvas.addComponent<ajustaCanvas>();
    canvas.setAnchoredPosition({100, -40});
    canvas.setRectSize({400, 300});
    auto* escala = canvas.addComponent<escalaParaTela>();
    // A root of its own, so the scaling of the canvas does not reach it.
    SceneObject& brando = engine.activeScene().createObject("Brando");
    brando.setLocalPosition({-500, 120, 0});
    brando.addComponent<posicionaBrandoPeloRatio>();
    engine.runFrame();
    // Each row is what the new size gives from the scene's own values, not from the last result:
    // 2208 brings (100, -40) back from (50, -20), 2560 gives x = 100 x 2560 / 2208 = 115.9, and
    // leaving 8 : 5 returns brandoX from -945 to -500.
    struct Case {
        int width;
        int height;
        float match;
        Vec2 position;
        float brandoX;
    };
    // From the scene's 1104 x 700 (scale 0.5) to a wide phone, a 16:10 tablet and back.
    for (const Case c : {Case{2208, 1000, 1, {100, -40}, -500}, Case{2560, 1600, 0, {100 * 2560.0F / 2208, -40 * 2560.0F / 2208}, -945},
                         Case{1104, 700, 0, {50, -20}, -500}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        engine.screen().width = c.width;
        engine.screen().height = c.height;
        engine.runFrame();
        EXPECT_EQ(scaler->matchWidthOrHeight, c.match);
        EXPECT_FLOAT_EQ(escala->xScale, static_cast<float>(c.width) / escalaParaTela::larguraReferencia);
        EXPECT_NEAR(canvas.anchoredPosition().x, c.position.x, 1e-3);
        EXPECT_NEAR(canvas.anchoredPosition().y, c.position.y, 1e-3);
        EXPECT_EQ(brando.localPosition().x, c.brandoX);
    }
}

} // namespace
} // namespace lumora::app
