#pragma once

#include <filesystem>
#include <string>

namespace lumora {

// The app's private data folder: $XDG_DATA_HOME/appName when that is an absolute path,
// otherwise ~/.local/share/appName. Created if missing; throws std::runtime_error if it
// cannot be, or if neither variable gives a place to put it.
std::filesystem::path defaultDataFolder(const std::string& appName);

} // namespace lumora
