#pragma once

#include <filesystem>
#include <functional>

namespace lumora {

// How hard a PNG is squeezed: Compact for pictures people keep, Fast for frames looked at once
// (screenshots of a headless play).
enum class PngEncoding { Compact, Fast };

// Saves the frame that was just drawn as a PNG; the drawing module provides it.
struct FrameCapture {
    std::function<bool(const std::filesystem::path&, PngEncoding)> save;

    bool savePng(const std::filesystem::path& file, PngEncoding encoding = PngEncoding::Compact) const {
        return save && save(file, encoding);
    }
};

} // namespace lumora
