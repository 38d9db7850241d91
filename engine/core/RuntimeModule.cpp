#include "engine/core/RuntimeModule.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace lumora {
namespace {
// The folders the program's own libraries are searched in (its run path first). Asked for
// explicitly: a sanitizer runtime wraps dlopen, and a plain dlopen by name would then search
// the wrapper's path instead of the program's.
std::vector<std::filesystem::path> programLibraryFolders() {
    void* program = dlopen(nullptr, RTLD_LAZY);
    Dl_serinfo size{};
    if (program == nullptr || dlinfo(program, RTLD_DI_SERINFOSIZE, &size) != 0) {
        return {};
    }
    const std::unique_ptr<Dl_serinfo, decltype(&std::free)> info(
        static_cast<Dl_serinfo*>(std::malloc(size.dls_size)), &std::free);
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

void* openModule(const std::string& fileName) {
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
        if (void* module = dlopen((folder / fileName).c_str(), RTLD_NOW | RTLD_LOCAL)) {
            return module;
        }
    }
    return nullptr;
}
} // namespace

void* runtimeModuleEntry(const std::string& fileName, const char* entry, const std::string& what) {
    void* module = openModule(fileName);
    if (module == nullptr) {
        Log::error("cannot load the " + what + ": no " + fileName +
                   " beside the program or on its library path");
        return nullptr;
    }
    void* address = dlsym(module, entry);
    if (address == nullptr) {
        Log::error("the " + what + " has no entry point");
    }
    return address;
}

} // namespace lumora
