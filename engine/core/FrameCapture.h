#pragma once

#include <filesystem>
#include <functional>

namespace lumora {

// Saves the frame that was just drawn as a PNG; the drawing module provides it.
struct FrameCapture {
    std::function<bool(const std::filesystem::path&)> savePng;
};

} // namespace lumora
