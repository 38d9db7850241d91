#pragma once

#include "engine/core/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace lumora {

// A colour as the 8-bit channels SDL takes; out-of-range floats are clamped, NaN reads as 0.
struct ColorBytes {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    static ColorBytes from(const Color& c) {
        return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
    }

private:
    static std::uint8_t channel(float v) {
        if (std::isnan(v)) {
            return 0;
        }
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0F, 1.0F) * 255.0F));
    }
};

} // namespace lumora
