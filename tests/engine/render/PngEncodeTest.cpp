#include "engine/render/PngEncode.h"

#include "engine/render/ImagePixels.h"
#include "tests/engine/store/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace lumora {
namespace {

struct Layout {
    const char* name;
    std::array<std::uint8_t, 4> channel; // where R, G, B and A lie in a pixel
    std::size_t padding;                 // bytes after each row
    bool opaque;
};

// Pixels written in any layout come back from the general loader as the same RGBA, opaque or not,
// also when the writer works in their memory.
TEST(PngEncodeTest, EveryLayoutReadsBackAsItsPixels) {
    constexpr int width = 37; // odd, so that no row is a round number of words
    constexpr int height = 11;
    const Layout layouts[] = {
        {"rgba", {0, 1, 2, 3}, 0, true},
        {"rgbaTranslucent", {0, 1, 2, 3}, 0, false},
        {"bgraPadded", {2, 1, 0, 3}, 12, true},
        {"argbTranslucentPadded", {1, 2, 3, 0}, 4, false},
    };
    TempFolder folder;
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.name);
        ImagePixels expected{width, height, std::vector<std::uint8_t>(width * height * 4)};
        const std::size_t pitch = width * 4 + layout.padding;
        std::vector<std::uint8_t> memory(pitch * height, 0x5a);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                std::uint8_t* want = expected.rgba.data() + (y * width + x) * 4;
                want[0] = static_cast<std::uint8_t>(x * 7 + y);
                want[1] = static_cast<std::uint8_t>(y * 23);
                want[2] = static_cast<std::uint8_t>(x * y);
                want[3] = layout.opaque ? 255 : static_cast<std::uint8_t>(255 - x * 3);
                for (std::size_t c = 0; c < 4; ++c) {
                    memory[y * pitch + x * 4 + layout.channel[c]] = want[c];
                }
            }
        }
        // Once from memory kept as it is, once from memory the writer may work in.
        std::vector<std::uint8_t> overwritable = memory;
        for (std::uint8_t* own : {static_cast<std::uint8_t*>(nullptr), overwritable.data()}) {
            const auto file = folder / (std::string(layout.name) + (own != nullptr ? "-over" : "") + ".png");
            const std::uint8_t* pixels = own != nullptr ? own : memory.data();
            ASSERT_EQ(writeQuickPng(file, {pixels, width, height, pitch, layout.channel}, own), nullptr);
            const ImagePixels decoded = ImagePixels::load(file);
            ASSERT_EQ(decoded.width, width);
            ASSERT_EQ(decoded.height, height);
            EXPECT_EQ(decoded.rgba, expected.rgba);
        }
    }
}

struct Pattern {
    const char* name;
    int width;
    int height;
    std::uint8_t (*channel)(int x, int y, int c); // the value of channel c (R, G, B, A) at x, y
};

// What repeats runs on across row ends and further than one repeat reaches, repeats of the row
// above (also where that row lies beyond deflate's reach), and what repeats nothing, all read back.
TEST(PngEncodeTest, RepeatsOfEveryKindReadBack) {
    const Pattern patterns[] = {
        {"flat", 300, 5, [](int, int, int c) { return static_cast<std::uint8_t>(c == 3 ? 255 : 40 * c); }},
        {"stripes", 61, 9, [](int x, int, int c) { return static_cast<std::uint8_t>((x / 3) * 17 + c * 64); }},
        {"translucentStripes", 61, 9,
         [](int x, int, int c) { return static_cast<std::uint8_t>(c == 3 ? 128 + x : (x / 5) * 29 + c); }},
        {"wideStripes", 11000, 3,
         [](int x, int, int c) { return static_cast<std::uint8_t>(c == 3 ? 255 : (x * 7 + c) % 251); }},
        {"narrowRows", 2, 40, [](int x, int y, int c) { return static_cast<std::uint8_t>(c == 3 ? 255 : (y / 8) * 50 + x + c); }},
        {"stepsAndNoise", 50, 7,
         [](int x, int y, int c) { return static_cast<std::uint8_t>(c == 3 ? 255 : x < 20 ? y * 9 : x * y * 31 + c); }},
    };
    TempFolder folder;
    for (const Pattern& pattern : patterns) {
        SCOPED_TRACE(pattern.name);
        ImagePixels picture{pattern.width, pattern.height,
                            std::vector<std::uint8_t>(static_cast<std::size_t>(pattern.width * pattern.height) * 4)};
        for (int y = 0; y < pattern.height; ++y) {
            for (int x = 0; x < pattern.width; ++x) {
                for (int c = 0; c < 4; ++c) {
                    picture.rgba[static_cast<std::size_t>((y * pattern.width + x) * 4 + c)] = pattern.channel(x, y, c);
                }
            }
        }
        const auto file = folder / (std::string(pattern.name) + ".png");
        ASSERT_TRUE(picture.savePng(file, PngEncoding::Fast));
        EXPECT_EQ(ImagePixels::load(file).rgba, picture.rgba);
    }
}

// Readers that check every chunk (image viewers) refuse a file whose last chunk's CRC is wrong.
TEST(PngEncodeTest, TheFileEndsWithTheStandardEndChunk) {
    TempFolder folder;
    const std::vector<std::uint8_t> pixel{1, 2, 3, 4};
    ASSERT_EQ(writeQuickPng(folder / "one.png", {pixel.data(), 1, 1, 4}), nullptr);
    std::ifstream in(folder / "one.png", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string end("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    ASSERT_GE(bytes.size(), end.size());
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
}

TEST(PngEncodeTest, NothingToWriteOrNowhereToWriteItFails) {
    TempFolder folder;
    const std::vector<std::uint8_t> pixel{1, 2, 3, 4};
    EXPECT_NE(writeQuickPng(folder / "empty.png", {pixel.data(), 0, 1, 4}), nullptr);
    EXPECT_NE(writeQuickPng(folder / "missing" / "one.png", {pixel.data(), 1, 1, 4}), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
}

} // namespace
} // namespace lumora
