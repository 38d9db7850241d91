#pragma once

#include "engine/camera/CameraChoice.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace lumora::app {

struct AppOptions {
    std::filesystem::path content;  // the content/ folder
    std::filesystem::path dataDir;  // the app's private storage (store, pictures)
    std::filesystem::path settings; // settings file; default content/settings.json
    std::string startScene = "Abertura";
    bool headless = true;
    bool fullscreen = false;
    // Every log line on the console, not only warnings and errors.
    bool verbose = false;
    // Unset: software drawing when the machine shows no GPU (no DRM render node), else accelerated.
    std::optional<bool> softwareRenderer;
    // 0 x 0: headless 1920 x 1080; a window takes the largest 16:9 size the display has room for.
    int width = 0;
    int height = 0;
    std::optional<std::uint64_t> seed;
    CameraChoice camera;            // --camera; default auto
};

enum class AppCommand { Run, Play, Help };

// What the command line asks for.
struct CommandLine {
    AppCommand command = AppCommand::Help;
    AppOptions options;
    std::filesystem::path script; // play
    std::filesystem::path outDir = "out/play";
};

// The arguments after the program name. Throws std::invalid_argument with a message for the
// user that names the command or option and what it expects.
CommandLine parseCommandLine(int argc, char** argv);

// Every command and option, for --help.
std::string helpText();
// True for --help, -h and help.
bool isHelpWord(std::string_view word);

// Where the packaged content is: next to an installed program (PREFIX/share/lumora/content),
// else the source tree's content/ folder the program was built from.
std::filesystem::path defaultContentFolder();

} // namespace lumora::app
