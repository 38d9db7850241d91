/*
 * Lays out the three printed sticker pages from the real content and checks that no sticker look
 * comes twice, on one page or across pages. A second test feeds PrintPages::checkLayout small
 * hand-made pages to show which layouts it refuses with std::logic_error. The content path comes
 * from the source tree, so LUMORA_CONTENT has no effect here.
 */
#include "tools/media/MediaContext.h"
#include "tools/media/PrintPages.h"

#include <gtest/gtest.h>

#include <map>

namespace lumora::media {
namespace {

TEST(PrintPagesTest, EveryPageHasItsOwnStickersAndNoLabelUnderOne) {
    const std::filesystem::path content = LUMORA_SOURCE_DIR "/content";
    TextPainter text(content / "fonts");
    MediaContext context{content, Vocabulary::load(content / "vocabulary" / "Livro_76.json"),
                         PixelFigures::load(content / "data" / "PixelFiguras.json"),
                         EmojiTable::load(std::filesystem::path(LUMORA_MEDIA_DATA_DIR) / "Emoji.json"), text};
    std::map<std::string, int> pageOf;
    for (int activity = 1; activity <= 3; ++activity) {
        const PrintLayout layout = PrintPages::layout(context, activity); // checks each page
        EXPECT_GE(layout.stickers.size(), 20U);
        for (const auto& s : layout.stickers) {
            // The key is the look, not the picture name, and emplace keeps the first entry, so
            // it->second still names the page that had the look first.
            const auto [it, fresh] = pageOf.emplace(s.look, activity);
            EXPECT_TRUE(fresh) << s.picture << " of page " << activity << " is on page " << it->second << " too";
        }
    }
}

TEST(PrintPagesTest, TheCheckRefusesACoveredLabelAndARepeatedSticker) {
    const PrintedSticker duck{"duck", "duck", "duck", {50, 50}, 20, 0, {38, 38, 26, 26}, {40, 66, 20, 7}};
    // The pond's box starts at y 64, where the duck's box (38 + 26) ends, so the pictures only
    // touch; what it covers is the duck's label at y 66 to 73.
    const PrintedSticker pond{"pond", "pond", "", {50, 80}, 20, 0, {38, 64, 26, 26}, {}};
    const PrintedSticker again{"duck_2", "duck", "", {150, 150}, 20, 0, {138, 138, 26, 26}, {}};
    EXPECT_THROW(PrintPages::checkLayout({1, "Farm", {duck, pond}}), std::logic_error);
    EXPECT_THROW(PrintPages::checkLayout({1, "Farm", {duck, again}}), std::logic_error);
    EXPECT_NO_THROW(PrintPages::checkLayout({1, "Farm", {duck}}));
}

} // namespace
} // namespace lumora::media
