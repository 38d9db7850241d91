/*
 * Lays out short texts with real fonts and checks how they split into lines and each line into
 * runs of one font. Sizes are compared with other layouts rather than fixed numbers, so the tests
 * don't depend on exact glyph metrics. The fixture loads the main font at 20 points, and tests
 * that need a fallback add it to the shared font store before calling layout.
 */
#include "engine/render/TextLayout.h"

#include "engine/render/Fonts.h"
#include "tests/engine/render/TestFonts.h"

#include <gtest/gtest.h>
#include <string>

namespace lumora {
namespace {

using namespace testfonts;

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        main = fonts.load(comicNeue, 20);
        // A fatal failure here keeps the test body from running, so layout never dereferences a
        // null main font.
        ASSERT_NE(main, nullptr);
    }

    TextLayout layout(const std::string& text, float wrap = 0) {
        // Asked for again on each call, so a fallback added earlier in the same test is seen.
        fallbacks = fonts.fallbacksFor(*main);
        return TextLayout(text, *main, fallbacks, wrap);
    }

    static std::string lineText(const TextLine& line) {
        std::string text;
        for (const auto& run : line.runs) {
            text += run.utf8;
        }
        return text;
    }

    Fonts fonts;
    std::shared_ptr<Font> main;
    std::vector<std::shared_ptr<Font>> fallbacks;
};

TEST_F(TextLayoutTest, EmptyTextHasNoSize) {
    const auto empty = layout("");
    EXPECT_TRUE(empty.lines().empty());
    EXPECT_EQ(empty.size(), Vec2{});
}

// The carriage return leaves no trace in the first line, and the double newline yields an empty
// line that still takes up height. Four lines are three skips taller than one.
TEST_F(TextLayoutTest, NewlinesStartLines) {
    const auto one = layout("Oi");
    const auto three = layout("Oi\r\nTudo\n\nbem");
    ASSERT_EQ(three.lines().size(), 4U);
    EXPECT_EQ(lineText(three.lines()[0]), "Oi");
    EXPECT_TRUE(three.lines()[2].runs.empty());
    EXPECT_FLOAT_EQ(three.size().y - one.size().y, 3 * three.lineSkip());
}

// A line holds at most 40% of the full width, so two lines cannot be enough. Joining the lines
// with single spaces restores the text, which shows that no word is lost.
TEST_F(TextLayoutTest, WrapsBetweenWordsWithinTheWidth) {
    const std::string text = "the cat sat on the mat with a hat";
    const float full = layout(text).size().x;
    const auto wrapped = layout(text, full / 2.5F);
    ASSERT_GE(wrapped.lines().size(), 3U);
    std::string joined;
    for (const auto& line : wrapped.lines()) {
        EXPECT_LE(line.width, full / 2.5F) << lineText(line);
        const std::string words = lineText(line);
        EXPECT_NE(words.front(), ' ') << "the space at a break is dropped";
        joined += (joined.empty() ? "" : " ") + words;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(TextLayoutTest, BreaksAWordWiderThanTheLine) {
    const float oneLetter = layout("W").size().x;
    // Room for two and a half letters: two fit, a third does not, so six letters make three lines.
    const auto wrapped = layout("WWWWWW", oneLetter * 2.5F);
    ASSERT_EQ(wrapped.lines().size(), 3U);
    for (const auto& line : wrapped.lines()) {
        EXPECT_EQ(lineText(line), "WW");
    }
    const auto narrow = layout("WW", 1);
    EXPECT_EQ(narrow.lines().size(), 2U) << "at least one character per line";
}

TEST_F(TextLayoutTest, PortugueseAccentsStayInTheMainFont) {
    const auto accents = layout("Ação, você é ótimo!");
    ASSERT_EQ(accents.lines().size(), 1U);
    ASSERT_EQ(accents.lines()[0].runs.size(), 1U);
    EXPECT_EQ(accents.lines()[0].runs[0].font, main.get());
}

TEST_F(TextLayoutTest, FallbackFontDrawsWhatTheMainFontLacks) {
    ASSERT_FALSE(main->hasGlyph(U'\u2605')) << "pick a star the main font lacks";
    fonts.addFallback(dejaVu);
    const auto star = layout("a\u2605b");
    ASSERT_EQ(star.lines()[0].runs.size(), 3U);
    const auto& runs = star.lines()[0].runs;
    EXPECT_EQ(runs[0].font, main.get());
    EXPECT_EQ(runs[1].font->file(), dejaVu);
    EXPECT_EQ(runs[1].font->pointSize(), 20);
    // This font is scalable and was opened at the main font's 20 points, so it needs no scaling.
    EXPECT_EQ(runs[1].scale, 1);
    EXPECT_EQ(runs[2].font, main.get());
}

TEST_F(TextLayoutTest, ColourEmojiScaleToTheLineAndKeepTheirModifiers) {
    fonts.addFallback(Fonts::systemEmojiFont, Fonts::systemEmojiNativeSize);
    // Thumbs up with a skin tone, then a red heart with its emoji presentation selector.
    const auto emoji = layout("ok \U0001F44D\U0001F3FD \u2764\uFE0F");
    const auto& runs = emoji.lines()[0].runs;
    ASSERT_GE(runs.size(), 2U);
    EXPECT_EQ(runs[0].font, main.get());
    const auto& emojiRun = runs[1];
    EXPECT_TRUE(emojiRun.font->fixedSize());
    // Each of the two code points takes four bytes in UTF-8, so eight bytes hold the hand and its
    // tone.
    EXPECT_EQ(emojiRun.utf8.substr(0, 8), "\U0001F44D\U0001F3FD") << "the skin tone stays with its hand";
    // A fixed-size font can't be opened at the text's size, so its scale makes up the difference:
    // a font 100 high beside one 20 high would need 0.2.
    EXPECT_NEAR(static_cast<float>(emojiRun.font->height()) * emojiRun.scale,
                static_cast<float>(main->height()), 0.5F);
    EXPECT_LT(emoji.size().y, static_cast<float>(main->height()) + 1)
        << "an emoji does not make the line taller";
    EXPECT_EQ(emojiRun.utf8, "\U0001F44D\U0001F3FD") << "the space after it is the main font's";
    EXPECT_LT(emojiRun.width, static_cast<float>(main->height()) * 1.5F)
        << "one emoji is about a line high wide";
}

// The bad bytes must take up width instead of vanishing or ending the text.
TEST_F(TextLayoutTest, BrokenUtf8StillLaysOut) {
    const auto broken = layout("abc\xFF\xC3");
    ASSERT_EQ(broken.lines().size(), 1U);
    EXPECT_GT(broken.size().x, layout("abc").size().x);
}

TEST_F(TextLayoutTest, RejectsNegativeWrapWidth) {
    EXPECT_THROW(layout("a", -1), std::invalid_argument);
}

} // namespace
} // namespace lumora
