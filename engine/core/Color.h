/*
 * A small colour value, opaque white by default, whose operations return new colours and can run
 * at compile time.
 */
#pragma once

#include <cstdint>

namespace lumora {

// Linear RGBA, each channel 0..1. Data files may give 8-bit channels; they are divided by 255.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;

    static constexpr Color fromBytes(std::uint8_t r8, std::uint8_t g8, std::uint8_t b8, std::uint8_t a8 = 255) {
        return {static_cast<float>(r8) / 255.0F, static_cast<float>(g8) / 255.0F,
                static_cast<float>(b8) / 255.0F, static_cast<float>(a8) / 255.0F};
    }
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }

    constexpr Color withAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha is multiplied too, and nothing is clamped: white leaves a colour unchanged, and two
    // alphas of 0.5 give 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    // Compares the floats exactly, with no tolerance.
    constexpr bool operator==(const Color&) const = default;
};

} // namespace lumora
