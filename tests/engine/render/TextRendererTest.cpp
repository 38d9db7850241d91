/*
 * Draws text into a headless renderer, reads the frame back and judges the result by where the
 * dark pixels lie, since exact glyph shapes would tie the tests to a font version. The fixture
 * sets up black text on a 320 x 120 white frame; drawAndRead clears, draws and reads in one go,
 * and inkOf reduces the pixels to bounds, a colour count and the darkest value. Other tests check
 * measured sizes, texture reuse, and how missing fonts and invalid styles are handled.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "tests/engine/render/TestFonts.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace lumora {
namespace {

using namespace testfonts;

// Where the ink of a dark text lies in a frame, in screen space (y up).
struct Ink {
    // The bounds start inside out, so the first dark pixel replaces all four through min and max.
    // With no ink, right stays -1, which is what empty() tests.
    int left = 1 << 30;
    int right = -1;
    int bottom = 1 << 30;
    int top = -1;
    int colourful = 0; // pixels whose channels differ a lot: colour emoji
    int darkest = 255; // the lowest channel anywhere

    bool empty() const { return right < 0; }
    float centerX() const { return static_cast<float>(left + right) / 2; }
    float centerY() const { return static_cast<float>(bottom + top) / 2; }
};

Ink inkOf(const ImagePixels& frame) {
    Ink ink;
    for (int y = 0; y < frame.height; ++y) {
        for (int x = 0; x < frame.width; ++x) {
            // Four bytes a pixel, with rows packed without padding.
            const auto* p = &frame.rgba[static_cast<std::size_t>((y * frame.width + x) * 4)];
            const int low = std::min({p[0], p[1], p[2]});
            const int high = std::max({p[0], p[1], p[2]});
            ink.darkest = std::min(ink.darkest, low);
            // Greys from smoothed black text have equal channels and never count. The check comes
            // before the ink test, so a pale coloured pixel such as (255, 200, 150) counts as
            // colourful without being ink.
            if (high - low > 80) {
                ++ink.colourful;
            }
            // One dark channel is enough for ink, so a saturated yellow emoji pixel also widens
            // the bounds.
            if (low > 128) {
                continue;
            }
            // Image rows run downwards: in a frame 120 high, row 0 becomes y = 119.
            const int up = frame.height - 1 - y;
            ink.left = std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::min(ink.bottom, up);
            ink.top = std::max(ink.top, up);
        }
    }
    return ink;
}

class TextRendererTest : public testing::Test {
protected:
    void SetUp() override {
        // The log outlives a single test, and MissingFontDrawsNothing counts its entries.
        Log::clear();
        renderer = Renderer::createHeadless(320, 120);
        renderer->beginFrame(Color::white());
        style.font = comicNeue;
        style.pointSize = 24;
        style.color = Color::black();
    }

    TextRenderer& text() { return renderer->text(); }
    Ink drawAndRead(const std::string& words, const Rect& box) {
        renderer->beginFrame(Color::white());
        text().draw(words, style, box);
        renderer->endFrame();
        return inkOf(renderer->readPixels());
    }

    std::unique_ptr<Renderer> renderer;
    TextStyle style;
};

TEST_F(TextRendererTest, LongerTextMeasuresWider) {
    const Vec2 shortText = text().measure("Oi", style);
    const Vec2 longText = text().measure("Oi, tudo bem?", style);
    EXPECT_GT(shortText.x, 0);
    EXPECT_GT(longText.x, shortText.x);
    EXPECT_FLOAT_EQ(longText.y, shortText.y);
    // Half the width of the one-line text forces at least one break, so the text must get narrower
    // and taller.
    style.wrapWidth = longText.x / 2;
    const Vec2 wrapped = text().measure("Oi, tudo bem?", style);
    EXPECT_LE(wrapped.x, style.wrapWidth);
    EXPECT_GT(wrapped.y, longText.y);
    EXPECT_EQ(text().measure("", style), Vec2{});
}

TEST_F(TextRendererTest, TextureMatchesTheMeasuredSize) {
    const Vec2 size = text().measure("Ação!", style);
    const auto texture = text().texture("Ação!", style);
    ASSERT_NE(texture, nullptr);
    // Rounded up, so a width of 57.2 gets 58 pixels and the last partial column is not cut off.
    EXPECT_EQ(texture->width(), static_cast<int>(std::ceil(size.x)));
    EXPECT_EQ(texture->height(), static_cast<int>(std::ceil(size.y)));
}

struct Alignment {
    const char* label;
    HorizontalAlign horizontal;
    VerticalAlign vertical;
    // A share of the free space: 0 puts the text at the left or bottom edge, 1 at the right or
    // top, because y points up.
    float inkX; // where the ink's centre should be, across the 300 x 100 box at (10, 10)
    float inkY;
};

void PrintTo(const Alignment& value, std::ostream* out) {
    *out << value.label;
}

// TextRendererTest already derives from testing::Test, so just the parameter interface is added;
// TestWithParam would bring in a second Test base.
class TextAlignment : public TextRendererTest, public testing::WithParamInterface<Alignment> {};

TEST_P(TextAlignment, PlacesTheTextInItsBox) {
    style.horizontal = GetParam().horizontal;
    style.vertical = GetParam().vertical;
    const Vec2 size = text().measure("Olá", style);
    const Ink ink = drawAndRead("Olá", {10, 10, 300, 100});
    ASSERT_FALSE(ink.empty());
    // For a text 40 wide the free space is 260, so 0.5 expects 10 + 130 + 20 = 160, the middle of
    // the box. The slack of a third is there because ink does not fill the measured size evenly.
    EXPECT_NEAR(ink.centerX(), 10 + GetParam().inkX * (300 - size.x) + size.x / 2, size.x / 3);
    EXPECT_NEAR(ink.centerY(), 10 + GetParam().inkY * (100 - size.y) + size.y / 2, size.y / 3);
    // The slack above could let ink stick out of the box, so the edges are checked separately.
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 310);
    EXPECT_GE(ink.bottom, 10);
    EXPECT_LE(ink.top, 110);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, TextAlignment,
    testing::Values(Alignment{"leftTop", HorizontalAlign::Left, VerticalAlign::Top, 0, 1},
                    Alignment{"centerMiddle", HorizontalAlign::Center, VerticalAlign::Middle, 0.5F, 0.5F},
                    Alignment{"rightBottom", HorizontalAlign::Right, VerticalAlign::Bottom, 1, 0}),
    [](const testing::TestParamInfo<Alignment>& param) { return param.param.label; });

TEST_F(TextRendererTest, CentredLinesCentreWithinTheText) {
    style.horizontal = HorizontalAlign::Center;
    const Ink wide = drawAndRead("WWWWWWWW\ni", {0, 0, 320, 120});
    const Ink narrowLine = drawAndRead("i", {0, 0, 320, 120});
    ASSERT_FALSE(wide.empty());
    EXPECT_NEAR(wide.centerX(), narrowLine.centerX(), 3)
        << "the short line sits under the middle of the long one";
}

TEST_F(TextRendererTest, RotatedBoxTurnsTheText) {
    const Quad upright = Quad::fromRect({100, 10, 200, 40});
    // The same box turned a quarter anticlockwise about its bottom-left corner.
    const Quad turned{{{{100, 10}, {100, 210}, {60, 210}, {60, 10}}}};
    renderer->beginFrame(Color::white());
    text().draw("Bom dia", style, upright);
    const Ink flat = inkOf(renderer->readPixels());
    renderer->beginFrame(Color::white());
    text().draw("Bom dia", style, turned);
    const Ink standing = inkOf(renderer->readPixels());
    ASSERT_FALSE(flat.empty());
    ASSERT_FALSE(standing.empty());
    EXPECT_GT(flat.right - flat.left, flat.top - flat.bottom);
    EXPECT_GT(standing.top - standing.bottom, standing.right - standing.left);
    // The turned box spans x from 60 to 100, so ink further right would mean a turn the wrong way.
    EXPECT_LE(standing.right, 100);
}

// The test adds no fallback itself, so the renderer has to find an emoji font on its own.
TEST_F(TextRendererTest, ColourEmojiDrawInColour) {
    const Ink plain = drawAndRead("gato", {0, 0, 320, 120});
    const Ink withCat = drawAndRead("gato \U0001F431", {0, 0, 320, 120});
    EXPECT_EQ(plain.colourful, 0);
    EXPECT_GT(withCat.colourful, 20);
    EXPECT_GT(withCat.right, plain.right);
}

TEST_F(TextRendererTest, ReusesTexturesForUnchangedText) {
    const auto first = text().texture("Parabéns", style);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(text().texture("Parabéns", style), first);

    // Fading a text therefore does not need a new texture for each alpha value.
    TextStyle faded = style;
    faded.color.a = 0.3F;
    EXPECT_EQ(text().texture("Parabéns", faded), first) << "alpha is applied when drawing";

    TextStyle other = style;
    other.color = Color{1, 0, 0, 1};
    EXPECT_NE(text().texture("Parabéns", other), first);
    // Reset before each change, so every comparison differs from the first texture's style in a
    // single field.
    other = style;
    other.wrapWidth = 50;
    EXPECT_NE(text().texture("Parabéns", other), first);
    other = style;
    other.pointSize = 30;
    EXPECT_NE(text().texture("Parabéns", other), first);
    EXPECT_NE(text().texture("Parabéns!", style), first);
}

TEST_F(TextRendererTest, AlphaFadesTheDrawnText) {
    style.color.a = 1;
    EXPECT_LT(drawAndRead("Olá", {10, 10, 300, 100}).darkest, 40);
    style.color.a = 0.5F;
    // Black at half strength over white leaves 127.5. This is close to the ink threshold of 128,
    // so the darkest value is checked and not the bounds.
    EXPECT_NEAR(drawAndRead("Olá", {10, 10, 300, 100}).darkest, 128, 3) << "half-transparent black on white";
}

// A font file that can't be opened gives empty results, unlike the invalid styles below, which
// throw. Three calls ask for the same font, so the failure has to be remembered for the log to
// hold one entry.
TEST_F(TextRendererTest, MissingFontDrawsNothing) {
    style.font = "/no/such/font.ttf";
    EXPECT_EQ(text().measure("Oi", style), Vec2{});
    EXPECT_EQ(text().texture("Oi", style), nullptr);
    EXPECT_TRUE(drawAndRead("Oi", {0, 0, 320, 120}).empty());
    EXPECT_EQ(Log::count("cannot open font /no/such/font.ttf"), 1U) << "reported once";
}

TEST_F(TextRendererTest, RejectsStylesWithoutFontOrSize) {
    TextStyle noFont = style;
    noFont.font.clear();
    EXPECT_THROW(text().measure("Oi", noFont), std::invalid_argument);
    TextStyle noSize = style;
    noSize.pointSize = 0;
    EXPECT_THROW(text().draw("Oi", noSize, Rect{0, 0, 10, 10}), std::invalid_argument);
}

} // namespace
} // namespace lumora
