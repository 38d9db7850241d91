/*
 * Checks that a cross-fade moves a separate fade factor, which multiplies the drawn alpha and
 * leaves the image's colour as set.
 */
#include "UiFixture.h"

namespace lumora::testing {
namespace {

class GraphicTest : public UiFixture {};

TEST_F(GraphicTest, CrossFadeIsLinearInGameTimeAndKeepsTheColour) {
    Image& image = imageBox("Fade", {0, 0}, {10, 10});
    image.color = {1, 0, 0, 0.8F};
    engine.runFrame();
    image.crossFadeAlpha(0, 1.0);
    engine.advance(0.5);
    EXPECT_NEAR(image.fadeAlpha(), 0.5F, 1e-3);
    EXPECT_NEAR(image.drawColor().a, 0.4F, 1e-3);
    EXPECT_EQ(image.color.a, 0.8F);

    image.crossFadeAlpha(1, 0.2); // from wherever it stands now
    engine.advance(0.1);
    // Half of the way from 0.5 back to 1; a fade restarted from 0 would give 0.5.
    EXPECT_NEAR(image.fadeAlpha(), 0.75F, 1e-3);
    engine.advance(1);
    EXPECT_EQ(image.fadeAlpha(), 1.0F);
}

TEST_F(GraphicTest, ZeroSecondFadeIsImmediate) {
    Image& image = imageBox("Fade", {0, 0}, {10, 10});
    image.crossFadeAlpha(0.25F, 0);
    EXPECT_EQ(image.fadeAlpha(), 0.25F);
}

} // namespace
} // namespace lumora::testing
