#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace lumora {

// Rows of four-byte pixels as they lie in memory, `pitch` bytes from one row to the next, with
// red, green, blue and alpha at the given byte offsets within a pixel.
struct PixelRows {
    const std::uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    std::size_t pitch = 0;
    std::array<std::uint8_t, 4> channel{0, 1, 2, 3};
};

// Writes the rows as a PNG quickly, for screenshots and the like: rows unfiltered, deflated whole
// at the quickest level, RGB when every pixel is opaque. nullptr once the file is complete,
// otherwise what failed.
const char* writeQuickPng(const std::filesystem::path& file, const PixelRows& rows);

} // namespace lumora
