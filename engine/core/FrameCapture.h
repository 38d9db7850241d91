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
    // Reads the frame now and returns the work that encodes and writes it, which may run on
    // any thread (it owns its copy of the pixels).
    std::function<std::function<bool()>(const std::filesystem::path&, PngEncoding)> grab;

    bool savePng(const std::filesystem::path& file, PngEncoding encoding = PngEncoding::Compact) const {
        return save && save(file, encoding);
    }
};

} // namespace lumora
