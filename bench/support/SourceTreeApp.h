#pragma once

#include "app/main/AppOptions.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace lumora {

// A folder of this process's own for a benchmark's data, named after the benchmark.
inline std::filesystem::path benchScratchFolder(const std::string& name) {
    return std::filesystem::temp_directory_path() / ("lumora-" + name + "-" + std::to_string(::getpid()));
}

// The app as the source tree has it (its content and settings), keeping its data in scratch/data.
inline app::AppOptions sourceTreeOptions(const std::filesystem::path& scratch, std::uint64_t seed) {
    app::AppOptions options;
    options.content = LUMORA_SOURCE_DIR "/content";
    options.dataDir = scratch / "data";
    options.settings = options.content / "settings.json";
    options.seed = seed;
    return options;
}

} // namespace lumora
