#pragma once

#include "engine/core/FrameCapture.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace lumora {

// A picture in memory: 8-bit RGBA, rows from the top, no padding.
struct ImagePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }

    // Decodes a PNG (or any format the image library reads). A missing, truncated or corrupt
    // file gives an empty result and a log line, never a crash.
    static ImagePixels load(const std::filesystem::path& file);
    // The same for a file's bytes already in memory; `what` names them in the log line.
    static ImagePixels decode(std::span<const std::uint8_t> bytes, const std::string& what);
    // A copy at most maxSide pixels wide and high, proportions kept, each pixel the average of the
    // ones it covers; an unchanged copy when the picture fits already.
    ImagePixels shrunkToFit(int maxSide) const;
    // Writes a PNG; false (and a log line) when the picture is empty or the file cannot be written.
    bool savePng(const std::filesystem::path& file, PngEncoding encoding = PngEncoding::Compact) const;
};

} // namespace lumora
