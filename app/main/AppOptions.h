#pragma once

#include "engine/camera/CameraChoice.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace lumora::app {

struct AppOptions {
    std::filesystem::path content;  // the content/ folder
    std::filesystem::path dataDir;  // the app's private storage (store, pictures)
    std::filesystem::path settings; // settings file; default content/settings.json
    std::string startScene = "Abertura";
    bool headless = true;
    bool fullscreen = false;
    // Unset: software drawing when the machine shows no GPU (no DRM render node), else accelerated.
    std::optional<bool> softwareRenderer;
    int width = 1920;
    int height = 1080;
    std::optional<std::uint64_t> seed;
    CameraChoice camera;            // --camera; default auto
};

// Reads "--name value" options after the command; throws std::invalid_argument on a bad one.
AppOptions parseOptions(int argc, char** argv, int first, std::filesystem::path* script, std::filesystem::path* outDir);

} // namespace lumora::app
