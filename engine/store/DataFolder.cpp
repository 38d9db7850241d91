/*
 * Works out the per-user data folder from the environment and creates it, turning each failure
 * into an exception.
 */
#include "engine/store/DataFolder.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

namespace lumora {

namespace {

std::filesystem::path dataHome() {
    // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg != nullptr && std::filesystem::path(xdg).is_absolute()) {
        return xdg;
    }
    const char* home = std::getenv("HOME");
    // An empty HOME counts as unset, since joining onto it would give a path relative to the
    // working directory.
    if (home == nullptr || *home == '\0') {
        throw std::runtime_error("defaultDataFolder: neither XDG_DATA_HOME nor HOME is set");
    }
    return std::filesystem::path(home) / ".local" / "share";
}

} // namespace

std::filesystem::path defaultDataFolder(const std::string& appName) {
    // The name must stay a single path component: a leading '/' would replace the base folder when
    // joined, and ".." would climb out of it.
    if (appName.empty() || appName == "." || appName == ".." || appName.find('/') != std::string::npos) {
        throw std::invalid_argument("defaultDataFolder: \"" + appName + "\" is not a plain folder name");
    }
    std::filesystem::path folder = dataHome() / appName;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    // A folder that already exists is not an error.
    if (error) {
        throw std::runtime_error("defaultDataFolder: cannot create " + folder.string() + ": " +
                                 error.message());
    }
    return folder;
}

} // namespace lumora
