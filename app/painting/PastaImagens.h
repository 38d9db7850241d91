#pragma once

#include <filesystem>

namespace lumora::app {

// The app's private storage folder, where saved pictures go and the gallery looks.
struct PastaImagens {
    std::filesystem::path pasta;
};

} // namespace lumora::app
