#include "engine/camera/VideoIo.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <filesystem>

namespace lumora {
namespace {
constexpr const char* moduleName = "liblumora_video_io.so";

void* openModule() {
    // Programs of the build find it through their library path; the app looks beside itself.
    if (void* built = dlopen(moduleName, RTLD_NOW | RTLD_LOCAL)) {
        return built;
    }
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return nullptr;
    }
    const auto installed = program.parent_path().parent_path() / LUMORA_INSTALLED_MODULE_DIR / moduleName;
    return dlopen(installed.c_str(), RTLD_NOW | RTLD_LOCAL);
}

VideoIo* loadModule() {
    void* module = openModule();
    if (module == nullptr) {
        Log::error(std::string("cannot load the picture and video module ") + moduleName + ": " + dlerror());
        return nullptr;
    }
    using Entry = VideoIo* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(module, "lumora_video_io"));
    if (entry == nullptr) {
        Log::error("the picture and video module has no entry point");
        return nullptr;
    }
    return entry();
}
} // namespace

VideoIo* videoIo() {
    static VideoIo* const io = loadModule();
    return io;
}

} // namespace lumora
