#include "engine/camera/VideoIo.h"

#include "engine/core/Log.h"

#include <dlfcn.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumora {
namespace {
constexpr const char* moduleName = "liblumora_video_io.so";

// The folders the program's own libraries are searched in (its run path first). Asked for
// explicitly: a sanitizer runtime wraps dlopen, and a plain dlopen by name would then search
// the wrapper's path instead of the program's.
std::vector<std::filesystem::path> programLibraryFolders() {
    void* program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size{};
    if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return {};
    }
    const std::unique_ptr<Dl_serinfo, decltype(&std::free)> info(static_cast<Dl_serinfo*>(std::malloc(size.dls_size)),
                                                                 &std::free);
    if (!info) {
        return {};
    }
    *info = size;
    if (dlinfo(program, RTLD_DI_SERINFO, info.get()) != 0) {
        return {};
    }
    std::vector<std::filesystem::path> folders;
    for (unsigned i = 0; i < info->dls_cnt; ++i) {
        folders.emplace_back(info->dls_serpath[i].dls_name);
    }
    return folders;
}

void* openModule() {
    // The installed app finds it beside itself; the other programs of the build through their run path.
    std::vector<std::filesystem::path> folders;
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        folders.push_back(program.parent_path().parent_path() / LUMORA_INSTALLED_MODULE_DIR);
    }
    for (auto& folder : programLibraryFolders()) {
        folders.push_back(std::move(folder));
    }
    for (const auto& folder : folders) {
        if (void* module = dlopen((folder / moduleName).c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return module;
        }
    }
    return nullptr;
}

VideoIo* loadModule() {
    void* module = openModule();
    if (module == nullptr) {
        Log::error(std::string("cannot load the picture and video module: no ") + moduleName +
                   " beside the program or on its library path");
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
