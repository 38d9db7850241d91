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

// Writes the rows as a PNG quickly, for screenshots and the like: rows unfiltered, deflated
// looking for repeats of the pixel to the left and above only, RGB when every pixel is opaque.
// `overwritable`, when it is the rows' own memory, lets the work be done there, and the pixels
// are lost (a frame read back only to be written needs no copy). nullptr once the file is
// complete, otherwise what failed.
const char* writeQuickPng(const std::filesystem::path& file, const PixelRows& rows,
                          std::uint8_t* overwritable = nullptr);

} // namespace lumora
