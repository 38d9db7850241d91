#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lumora {

// A size x size RGBA picture of varied colours with alpha all over its range, so that drawing it
// really blends rather than copies. `step` is how fast the colours change from pixel to pixel;
// `seed` tells pictures apart.
inline std::vector<std::uint8_t> blendingPicture(int size, int seed, int step) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size * size * 4));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const auto i = static_cast<std::size_t>((y * size + x) * 4);
            rgba[i] = static_cast<std::uint8_t>(x * step + seed * 20);
            rgba[i + 1] = static_cast<std::uint8_t>(y * step);
            rgba[i + 2] = static_cast<std::uint8_t>(seed * 40);
            rgba[i + 3] = static_cast<std::uint8_t>((x + y) * step / 2 % 256);
        }
    }
    return rgba;
}

} // namespace lumora
