#include "engine/render/SoftwareBlitter.h"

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
    bool opaqueSource;
};

void PrintTo(const BlendCase& value, std::ostream* out) {
    *out << value.label;
}

std::uint32_t channel(std::uint32_t pixel, unsigned shift) {
    return (pixel >> shift) & 0xFFU;
}

// Straight-alpha blending in floating point, independent of the integer code under test.
std::uint32_t reference(std::uint32_t s, std::uint32_t d, ColorBytes tint) {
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
        source[static_cast<std::size_t>(sourcePitch + 4 + x)] |= 0xFF000000U;
    }
    if (GetParam().opaqueSource) {
        for (auto& p : source) {
            p |= 0xFF000000U;
        }
    }
    for (auto& p : target) {
        p = random();
    }
    const std::vector<std::uint32_t> before = target;

    SoftwareBlitter::blend(source.data(), sourcePitch, target.data(), targetPitch, width, height,
                           GetParam().tint, GetParam().opaqueSource);

    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < targetPitch; ++x) {
            const auto i = static_cast<std::size_t>(y * targetPitch + x);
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

} // namespace
} // namespace lumora
