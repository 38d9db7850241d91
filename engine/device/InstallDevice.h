#pragma once

#include <filesystem>

namespace lumora {

class Engine;

// Gives the engine the device services as the desktop has them: camera permission (granted),
// file sharing (the desktop's opener in a window; recorded, never started, headless), the storage
// folder for saved pictures, the wall clock, and screen capture when the engine has a Renderer.
void installDeviceServices(Engine& engine, const std::filesystem::path& storageFolder, bool headless);

} // namespace lumora
