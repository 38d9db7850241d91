#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumora {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

const std::vector<std::string>& Resources::extensionsOf(std::type_index type) const {
    static const std::vector<std::string> none;
    auto it = kinds_.find(type);
    return it == kinds_.end() ? none : it->second.extensions;
}

std::optional<std::filesystem::path> Resources::locate(const std::string& path,
                                                       const std::vector<std::string>& extensions) const {
    if (path.empty() || path.find("..") != std::string::npos) {
        return std::nullopt;
    }
    for (const auto& ext : extensions) {
        std::filesystem::path file = root_ / (path + ext);
        std::error_code ec;
        if (std::filesystem::is_regular_file(file, ec)) {
            return file;
        }
    }
    return std::nullopt;
}

std::vector<std::string> Resources::listFolder(const std::string& folder,
                                               const std::vector<std::string>& extensions) const {
    std::vector<std::string> found;
    std::error_code ec;
    const auto dir = root_ / folder;
    if (folder.find("..") != std::string::npos || !std::filesystem::is_directory(dir, ec)) {
        return found;
    }
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
        const auto ext = entry.path().extension().string();
        if (entry.is_regular_file() && std::find(extensions.begin(), extensions.end(), ext) != extensions.end()) {
            std::string base = folder;
            if (!base.empty() && base.back() != '/') {
                base += '/';
            }
            found.push_back(base + entry.path().stem().string());
        }
    }
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void Resources::clearCache() {
    cache_.clear();
#if defined(__GLIBC__)
    // Freed pictures leave whole pages in the allocator's heap, which it would otherwise keep.
    malloc_trim(0);
#endif
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, const std::string& path) {
    const auto key = std::make_pair(type, path);
    if (auto hit = cache_.find(key); hit != cache_.end()) {
        return hit->second;
    }
    auto kind = kinds_.find(type);
    if (kind == kinds_.end()) {
        Log::error("no loader for resources of type " + std::string(type.name()) + " (" + path + ")");
        return nullptr;
    }
    auto file = locate(path, kind->second.extensions);
    std::shared_ptr<void> loaded;
    if (file) {
        try {
            loaded = kind->second.load(*file, path);
        } catch (const std::exception& e) {
            // A broken file reads as missing; the screen that asked for it goes on without it.
            if (reportedMissing_.insert(key).second) {
                problems_[key] = e.what();
                Log::error("resource " + path + " cannot be loaded: " + e.what());
            }
            return nullptr;
        }
    }
    if (!loaded) {
        if (reportedMissing_.insert(key).second) {
            Log::warning("resource not found: " + path);
        }
        return nullptr;
    }
    cache_[key] = loaded;
    return loaded;
}

} // namespace lumora
