#include "app/main/App.h"
#include "engine/core/Log.h"

#include <iostream>
#include <string>

namespace {
int usage() {
    std::cerr << "usage: lumora-app run [--window|--headless] [--scene NAME] [--settings FILE] [--data DIR]\n"
                 "                      [--size WxH] [--fullscreen] [--software|--gpu] [--seed N]\n"
                 "                      [--camera auto|none|virtual:PAGE[:PATH]|file:PATH]\n"
                 "       lumora-app play SCRIPT --out DIR [same options]\n";
    return 2;
}
} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return usage();
    }
    const std::string command = argv[1];
    try {
        std::filesystem::path script;
        std::filesystem::path outDir = "out/play";
        if (command == "play") {
            auto options = lumora::app::parseOptions(argc, argv, 2, &script, &outDir);
            if (script.empty()) {
                return usage();
            }
            lumora::app::App app(std::move(options));
            return app.play(script, outDir);
        }
        if (command == "run") {
            lumora::app::App app(lumora::app::parseOptions(argc, argv, 2, nullptr, nullptr));
            return app.runWindow();
        }
        return usage();
    } catch (const std::exception& e) {
        lumora::Log::error(e.what());
        return 1;
    }
}
