#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace lumora::app {

// One row of a pixel-art figure: its cell values left to right (0 blank, k paints palette entry k - 1).
class Linha {
public:
    explicit Linha(std::vector<std::int32_t> PixelP) : Pixel(std::move(PixelP)) {}

    std::vector<std::int32_t> Pixel;
};

} // namespace lumora::app
