#include "engine/core/Resources.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumora {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

Resources::~Resources() { joinPreparations(); }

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
    for (auto& [key, resource] : cache_) {
        released_[key] = resource;
    }
    cache_.clear();
    std::erase_if(released_, [](const auto& entry) { return entry.second.expired(); });
    if (!preparing()) {
        // Prepared for a load that never came.
        const std::scoped_lock lock(preparedMutex_);
        prepared_.clear();
        claimed_.clear();
        wantedLoaded_.clear();
    }
#if defined(__GLIBC__)
    // Freed pictures leave whole pages in the allocator's heap, which it would otherwise keep.
    malloc_trim(0);
#endif
}

std::shared_ptr<void> Resources::findLoaded(const Key& key) {
    if (auto hit = cache_.find(key); hit != cache_.end()) {
        return hit->second;
    }
    if (auto held = released_.find(key); held != released_.end()) {
        auto resource = held->second.lock();
        released_.erase(held);
        if (resource) {
            cache_[key] = resource;
        }
        return resource;
    }
    return nullptr;
}

void Resources::prepare(std::vector<std::string> names) {
    std::set<Key> have;
    for (const auto& [key, resource] : cache_) {
        have.insert(key);
    }
    for (const auto& [key, held] : released_) {
        if (!held.expired()) {
            have.insert(key);
        }
    }
    std::erase_if(preparations_, [](const auto& work) {
        return work.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    preparations_.push_back(std::async(std::launch::async, [this, names = std::move(names), have = std::move(have)] {
        prepareOnWorker(names, have);
    }));
}

// Worker thread: reads only the kinds (registered before anything is prepared), the root and the
// state under preparedMutex_.
void Resources::prepareOnWorker(std::vector<std::string> names, const std::set<Key>& have) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name = names[i]; // names grows below
        for (const auto& [type, kind] : kinds_) {
            const Key key{type, name};
            if (!kind.prepare) {
                continue;
            }
            if (have.contains(key)) {
                const std::scoped_lock lock(preparedMutex_);
                wantedLoaded_.insert(key);
                continue;
            }
            const auto file = locate(name, kind.extensions);
            if (!file) {
                continue;
            }
            {
                const std::scoped_lock lock(preparedMutex_);
                if (!claimed_.insert(key).second) {
                    continue;
                }
            }
            Outcome outcome;
            try {
                Prepared prepared = kind.prepare(*file);
                outcome.data = std::move(prepared.data);
                names.insert(names.end(), prepared.names.begin(), prepared.names.end());
            } catch (const std::exception& e) {
                outcome.problem = e.what();
            }
            const std::scoped_lock lock(preparedMutex_);
            prepared_[key] = std::move(outcome);
        }
    }
}

bool Resources::preparing() const {
    return std::any_of(preparations_.begin(), preparations_.end(), [](const auto& work) {
        return work.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    });
}

void Resources::joinPreparations() {
    for (auto& work : preparations_) {
        work.get();
    }
    preparations_.clear();
}

void Resources::finishPreparations() {
    joinPreparations();
    std::set<Key> wanted;
    {
        const std::scoped_lock lock(preparedMutex_);
        wanted.swap(wantedLoaded_);
    }
    for (const Key& key : wanted) {
        findLoaded(key);
    }
}

bool Resources::finishPrepared(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    const bool running = preparing();
    if (!running) {
        finishPreparations();
    }
    while (true) {
        std::optional<Key> next;
        {
            const std::scoped_lock lock(preparedMutex_);
            if (!prepared_.empty()) {
                next = prepared_.begin()->first;
            }
        }
        if (!next) {
            return running;
        }
        loadErased(next->first, next->second);
        {
            // Also when it was loaded already or its file has gone.
            const std::scoped_lock lock(preparedMutex_);
            prepared_.erase(*next);
            claimed_.erase(*next);
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds) {
            return true;
        }
    }
}

std::optional<Resources::Outcome> Resources::takePrepared(const Key& key) {
    std::unique_lock lock(preparedMutex_);
    if (!claimed_.contains(key)) {
        return std::nullopt;
    }
    if (!prepared_.contains(key)) {
        // The worker is on it: waiting beats reading the file a second time.
        lock.unlock();
        joinPreparations();
        lock.lock();
    }
    claimed_.erase(key);
    auto done = prepared_.extract(key);
    return done ? std::optional<Outcome>(std::move(done.mapped())) : std::nullopt;
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, const std::string& path) {
    const Key key{type, path};
    if (auto found = findLoaded(key)) {
        return found;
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
            if (auto prepared = takePrepared(key)) {
                if (!prepared->problem.empty()) {
                    throw std::runtime_error(prepared->problem);
                }
                loaded = kind->second.finish(*file, path, prepared->data);
            } else {
                loaded = kind->second.load(*file, path);
            }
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
