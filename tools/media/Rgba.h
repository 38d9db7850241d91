#pragma once

#include <cstdint>

namespace lumora::media {

// A straight (not premultiplied) 8-bit colour.
struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    // "#RRGGBB" or "#RRGGBBAA"; throws on anything else.
    static Rgba fromHex(const char* hex);
    Rgba withAlpha(std::uint8_t alpha) const { return {r, g, b, alpha}; }
    // Mixes towards other by t in [0, 1], alpha included.
    Rgba mix(Rgba other, double t) const;
};

} // namespace lumora::media
