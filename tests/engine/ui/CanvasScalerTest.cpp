/*
 * Sets a screen size, a reference of 1920 by 1080 and a match value, runs one frame, then checks
 * the scale on scaler and canvas and that the canvas covers the screen. A separate test calls the
 * scale function directly with empty sizes.
 */
#include "UiFixture.h"

#include "engine/ui/WorldBounds.h"

namespace lumora::testing {
namespace {

struct ScaleCase {
    int width;
    int height;
    float match;
    float scale;
};

class CanvasScalerTest : public UiFixture, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(CanvasScalerTest, ScalesByWidthHeightOrTheirLogBlendAndCoversTheScreen) {
    const ScaleCase c = GetParam();
    engine.screen().width = c.width;
    engine.screen().height = c.height;
    auto* scaler = canvasObject->addComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    // 0 follows the width ratio, 1 the height ratio, and values between blend their logarithms:
    // for 2400 by 1080 at 0.5 the ratios 1.25 and 1 give the square root of 1.25, 1.118034.
    scaler->matchWidthOrHeight = c.match;
    engine.runFrame();

    EXPECT_NEAR(scaler->scaleFactor(), c.scale, 1e-4);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    const Rect covered = worldBounds(*canvasObject);
    EXPECT_NEAR(covered.x, 0, 1e-2);
    EXPECT_NEAR(covered.y, 0, 1e-2);
    EXPECT_NEAR(covered.width, static_cast<float>(c.width), 1e-2);
    EXPECT_NEAR(covered.height, static_cast<float>(c.height), 1e-2);
    // The canvas's own size is in scaled units: 2400 pixels at 1.25 are 1920 units.
    EXPECT_NEAR(canvasObject->rectSize().x * c.scale, static_cast<float>(c.width), 1e-2);
}

INSTANTIATE_TEST_SUITE_P(Screens, CanvasScalerTest,
                         ::testing::Values(ScaleCase{2400, 1080, 0, 1.25F}, ScaleCase{2400, 1080, 1, 1.0F},
                                           ScaleCase{2400, 1080, 0.5F, 1.118034F},
                                           ScaleCase{2560, 1600, 0, 1.333333F}, ScaleCase{2560, 1600, 1, 1.481481F},
                                           ScaleCase{2560, 1600, 0.5F, 1.405457F},
                                           ScaleCase{1920, 1080, 0.5F, 1.0F}));

TEST(CanvasScalerMaths, EmptyScreenOrReferenceGivesOne) {
    EXPECT_EQ(CanvasScaler::scaleFor({0, 1080}, {1920, 1080}, 0), 1.0F);
    EXPECT_EQ(CanvasScaler::scaleFor({1920, 1080}, {0, 0}, 1), 1.0F);
}

} // namespace
} // namespace lumora::testing
