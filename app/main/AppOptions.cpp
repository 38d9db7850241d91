#include "app/main/AppOptions.h"

#include "engine/store/DataFolder.h"

#include <stdexcept>
#include <string>

namespace lumora::app {
namespace {
int toInt(const std::string& flag, const std::string& value) {
    std::size_t used = 0;
    const int n = std::stoi(value, &used);
    if (used != value.size() || n <= 0) {
        throw std::invalid_argument(flag + " needs a positive whole number, not " + value);
    }
    return n;
}
} // namespace

AppOptions parseOptions(int argc, char** argv, int first, std::filesystem::path* script,
                        std::filesystem::path* outDir) {
    AppOptions options;
    options.content = LUMORA_CONTENT_DIR;
    for (int i = first; i < argc; ++i) {
        const std::string flag = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                throw std::invalid_argument(flag + " needs a value");
            }
            return argv[++i];
        };
        if (flag == "--content") {
            options.content = value();
        } else if (flag == "--data") {
            options.dataDir = value();
        } else if (flag == "--settings") {
            options.settings = value();
        } else if (flag == "--scene") {
            options.startScene = value();
        } else if (flag == "--size") {
            const std::string size = value();
            const auto x = size.find('x');
            if (x == std::string::npos) {
                throw std::invalid_argument("--size is WIDTHxHEIGHT, not " + size);
            }
            options.width = toInt(flag, size.substr(0, x));
            options.height = toInt(flag, size.substr(x + 1));
        } else if (flag == "--camera") {
            options.camera = CameraChoice::parse(value());
        } else if (flag == "--seed") {
            options.seed = std::stoull(value());
        } else if (flag == "--window") {
            options.headless = false;
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--fullscreen") {
            options.fullscreen = true;
        } else if (flag == "--software") {
            options.softwareRenderer = true;
        } else if (flag == "--gpu") {
            options.softwareRenderer = false;
        } else if (flag == "--out" && outDir != nullptr) {
            *outDir = value();
        } else if (script != nullptr && script->empty() && !flag.starts_with("--")) {
            *script = flag;
        } else {
            throw std::invalid_argument("unknown option " + flag);
        }
    }
    if (options.dataDir.empty()) {
        options.dataDir = defaultDataFolder("lumora");
    }
    if (options.settings.empty()) {
        options.settings = options.content / "settings.json";
    }
    return options;
}

} // namespace lumora::app
