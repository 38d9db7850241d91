/*
 * Checks the pixel routines against outside yardsticks: blending against a floating-point formula,
 * resampling against averages worked out by hand, and the translucent fill against SDL's software
 * renderer. Pixels are 32-bit values with alpha in the top byte, and the pitches passed to the
 * blitter count pixels, not bytes. Random inputs come from fixed seeds, so a failure repeats. The
 * blend and fill comparisons also cover pixels around the rectangle, which must keep their old
 * values.
 */
#include "engine/render/SoftwareBlitter.h"

#include "engine/render/SurfacePtr.h"

#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <ostream>
#include <random>
#include <vector>

namespace lumora {
namespace {

struct BlendCase {
    const char* label;
    ColorBytes tint;
    // Passed to blend as a promise about the data; the test body sets every source alpha to 255 to
    // keep it.
    bool opaqueSource;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BlendCase.
void PrintTo(const BlendCase& value, std::ostream* out) {
    *out << value.label;
}

std::uint32_t channel(std::uint32_t pixel, unsigned shift) {
    return (pixel >> shift) & 0xFFU;
}

// Straight-alpha blending in floating point, independent of the integer code under test.
std::uint32_t reference(std::uint32_t s, std::uint32_t d, ColorBytes tint) {
    // Source alpha and tint alpha multiply: 255 under a tint alpha of 100 gives a = 0.392, so
    // about 39% source and 61% target.
    const double a = channel(s, 24) / 255.0 * (tint.a / 255.0);
    const auto mix = [&](unsigned shift, std::uint8_t t) {
        const double source = channel(s, shift) * (t / 255.0);
        return static_cast<std::uint32_t>(std::lround(source * a + channel(d, shift) * (1 - a)));
    };
    const auto alpha = static_cast<std::uint32_t>(std::lround(255 * a + channel(d, 24) * (1 - a)));
    return mix(0, tint.b) | (mix(8, tint.g) << 8U) | (mix(16, tint.r) << 16U) | (alpha << 24U);
}

class SoftwareBlend : public testing::TestWithParam<BlendCase> {};

TEST_P(SoftwareBlend, MatchesStraightAlphaBlending) {
    constexpr int width = 11; // two groups of four and a tail of three
    constexpr int height = 3;
    // The pitches differ from each other and from the width, so swapping them or stepping by the
    // width would go wrong from the second row on.
    constexpr int sourcePitch = 13;
    constexpr int targetPitch = 16;
    std::mt19937 random(7);
    std::vector<std::uint32_t> source(sourcePitch * height);
    std::vector<std::uint32_t> target(targetPitch * height);
    for (auto& p : source) {
        p = random();
    }
    // Whole groups of four transparent and four opaque pixels take their own shortcuts.
    for (int x = 0; x < 4; ++x) {
        source[static_cast<std::size_t>(x)] &= 0x00FFFFFFU;
        // Offset 13 + 4 starts at column 4 of the second row, so these pixels fill one whole group
        // instead of straddling two.
        source[static_cast<std::size_t>(sourcePitch + 4 + x)] |= 0xFF000000U;
    }
    // Has to follow the loop above: in these cases the transparent group must become opaque as
    // well.
    if (GetParam().opaqueSource) {
        for (auto& p : source) {
            p |= 0xFF000000U;
        }
    }
    for (auto& p : target) {
        p = random();
    }
    // blend writes into the target in place, and the reference needs the old pixels.
    const std::vector<std::uint32_t> before = target;

    SoftwareBlitter::blend(source.data(), sourcePitch, target.data(), targetPitch, width, height,
                           GetParam().tint, GetParam().opaqueSource);

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < targetPitch; ++x) {
            const auto i = static_cast<std::size_t>(y * targetPitch + x);
            // Writing the tail of three as a full group of four would spill into column 11 and
            // fail here.
            if (x >= width) {
                EXPECT_EQ(target[i], before[i]) << "outside the rectangle at " << x << ", " << y;
                continue;
            }
            const std::uint32_t expected =
                reference(source[static_cast<std::size_t>(y * sourcePitch + x)], before[i], GetParam().tint);
            for (unsigned shift = 0; shift < 32; shift += 8) {
                // The faded alpha is rounded to 8 bits before blending, so two steps of slack.
                EXPECT_NEAR(channel(target[i], shift), channel(expected, shift), 2)
                    << "pixel " << x << ", " << y << ", bits " << shift;
            }
        }
    }
}

// opaqueFaded has an opaque source but a tint alpha of 77, so a plain copy chosen on the flag
// alone would fail.
INSTANTIATE_TEST_SUITE_P(Tints, SoftwareBlend,
                         testing::Values(BlendCase{"plain", {255, 255, 255, 255}, false},
                                         BlendCase{"coloured", {255, 128, 0, 255}, false},
                                         BlendCase{"faded", {255, 255, 255, 100}, false},
                                         BlendCase{"colouredAndFaded", {30, 200, 90, 180}, false},
                                         BlendCase{"opaqueCopy", {255, 255, 255, 255}, true},
                                         BlendCase{"opaqueFaded", {255, 255, 255, 77}, true}),
                         [](const testing::TestParamInfo<BlendCase>& param) { return param.param.label; });

TEST(SoftwareBlitter, InvisibleTintLeavesTheTarget) {
    std::vector<std::uint32_t> source(4, 0xFFFFFFFFU);
    std::vector<std::uint32_t> target(4, 0x12345678U);
    SoftwareBlitter::blend(source.data(), 4, target.data(), 4, 4, 1, {255, 255, 255, 0}, true);
    EXPECT_EQ(target, std::vector<std::uint32_t>(4, 0x12345678U));
}

constexpr std::uint32_t opaqueRed = 0xFFFF0000U;
constexpr std::uint32_t opaqueBlue = 0xFF0000FFU;
constexpr std::uint32_t clearBlack = 0x00000000U;

// Each target pixel covers a 2x2 block of one colour, so the averages are exact. Stepping by the
// width of 4 would start the second row on the padding value 7 and mix the colours.
TEST(SoftwareBlitter, ShrinkingAveragesWhatEachPixelCovers) {
    // 4x2 (pitch 5): red | blue halves, shrunk to 2x1.
    const std::vector<std::uint32_t> source{opaqueRed, opaqueRed, opaqueBlue, opaqueBlue, 7,
                                            opaqueRed, opaqueRed, opaqueBlue, opaqueBlue, 7};
    std::vector<std::uint32_t> target(2);
    SoftwareBlitter::resample(source.data(), 5, 4, 2, target.data(), 2, 1);
    EXPECT_EQ(target, (std::vector<std::uint32_t>{opaqueRed, opaqueBlue}));
}

// Alpha averages to 127.5, which rounds to 128. Red is weighted by alpha, (255 * 255 + 0 * 0) /
// 255 = 255, where a plain average would give a dark 128.
TEST(SoftwareBlitter, ShrinkingWeighsColourByAlpha) {
    const std::vector<std::uint32_t> source{opaqueRed, clearBlack};
    std::vector<std::uint32_t> target(1);
    SoftwareBlitter::resample(source.data(), 2, 2, 1, target.data(), 1, 1);
    EXPECT_EQ(channel(target[0], 24), 128U) << "half covered";
    EXPECT_EQ(channel(target[0], 16), 255U) << "still fully red, not darkened by the clear pixel";
}

// Target pixel centres fall at -0.25, 0.25, 0.75 and 1.25 in source pixels. The outer two clamp to
// the ends, and the inner two give 0.25 * 255 = 64 and 0.75 * 255 = 191.
TEST(SoftwareBlitter, GrowingInterpolatesBetweenPixels) {
    const std::vector<std::uint32_t> source{0xFF000000U, 0xFF0000FFU}; // black, blue
    std::vector<std::uint32_t> target(4);
    SoftwareBlitter::resample(source.data(), 2, 2, 1, target.data(), 4, 1);
    EXPECT_EQ(channel(target[0], 0), 0U) << "the ends keep the source colours";
    EXPECT_EQ(channel(target[3], 0), 255U);
    EXPECT_NEAR(channel(target[1], 0), 64, 1);
    EXPECT_NEAR(channel(target[2], 0), 191, 1);
}

// A translucent panel filled by our own code looks exactly as when SDL's software renderer filled it.
TEST(SoftwareBlitter, TranslucentFillMatchesTheSoftwareRendererPixelForPixel) {
    constexpr int width = 11;
    constexpr int height = 4;
    std::mt19937 random(3);
    for (const ColorBytes colour :
         {ColorBytes{255, 255, 255, 176}, ColorBytes{12, 200, 99, 1}, ColorBytes{90, 0, 250, 254}}) {
        const SurfacePtr frame(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        auto* pixels = static_cast<std::uint32_t*>(frame->pixels);
        // SDL counts the pitch in bytes, at four bytes a pixel.
        const int pitch = frame->pitch / 4;
        for (int i = 0; i < pitch * height; ++i) {
            pixels[i] = random();
        }
        // Copied before SDL draws, so both fills start from the same noise.
        std::vector<std::uint32_t> ours(pixels, pixels + pitch * height);
        // Skipping one row and one column lands on (1, 1), the corner of the SDL rectangle below.
        SoftwareBlitter::fillBlend(ours.data() + pitch + 1, pitch, width - 2, height - 2, colour);

        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(frame.get());
        ASSERT_NE(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, colour.r, colour.g, colour.b, colour.a);
        const SDL_Rect inner{1, 1, width - 2, height - 2};
        SDL_RenderFillRect(renderer, &inner);
        // SDL may queue draw commands, so they are flushed before the pixels are read.
        SDL_RenderFlush(renderer);
        SDL_DestroyRenderer(renderer);
        for (int i = 0; i < pitch * height; ++i) {
            ASSERT_EQ(ours[static_cast<std::size_t>(i)], pixels[i])
                << "pixel " << i % pitch << ", " << i / pitch;
        }
    }
}

} // namespace
} // namespace lumora
