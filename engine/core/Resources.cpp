/*
 * Finds, loads, caches and frees resources by type and path. loadErased() looks in cache_, then
 * for something released but still in use, then for a prepared result, and only then has the file
 * read by the kind's loader. Workers started by prepare() claim keys and leave outcomes in
 * prepared_, which the main thread turns into resources. The sets both sides use are guarded by
 * preparedMutex_; cache_, released_ and toFree_ have no lock, so workers must stay off them.
 */
#include "engine/core/Resources.h"

#include "engine/core/BackgroundThread.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace lumora {

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}

// The workers use this object, so they have to end before its members are destroyed.
Resources::~Resources() { joinPreparations(); }

const std::vector<std::string>& Resources::extensionsOf(std::type_index type) const {
    static const std::vector<std::string> none;
    auto it = kinds_.find(type);
    return it == kinds_.end() ? none : it->second.extensions;
}

std::optional<std::filesystem::path> Resources::locate(const std::string& path,
                                                       const std::vector<std::string>& extensions) const {
    // Refuses ".." anywhere in the path, even inside a name such as "a..b".
    if (path.empty() || path.find("..") != std::string::npos) {
        return std::nullopt;
    }
    for (const auto& ext : extensions) {
        std::filesystem::path file = root_ / (path + ext);
        std::error_code ec;
        // With an error code, a failing file query counts as no file instead of throwing.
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
            // "Audios" becomes "Audios/" before the file's name is added; the empty folder lists
            // the root and gets no slash.
            if (!base.empty() && base.back() != '/') {
                base += '/';
            }
            found.push_back(base + entry.path().stem().string());
        }
    }
    std::sort(found.begin(), found.end());
    // Two files that differ only in extension give the same path, and unique() drops repeats only
    // when they are neighbours, hence the sort first.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

void Resources::clearCache() {
    {
        // What releaseUnnamed let go is still freed a piece at a time.
        std::vector<std::shared_ptr<void>> freed;
        // The references die with `freed` at the closing brace, so the sweep below can already
        // tell which resources nobody else holds.
        releaseWhere([](const Key&) { return true; }, freed);
    }
    std::erase_if(released_, [](const auto& entry) { return entry.second.expired(); });
    // Clearing under a running worker would drop its claim while its outcome is still to come,
    // leaving that outcome in prepared_ unclaimed.
    if (!preparing()) {
        // Prepared for a load that never came.
        const std::scoped_lock lock(preparedMutex_);
        prepared_.clear();
        claimed_.clear();
        wantedLoaded_.clear();
    }
    returnFreedMemory();
}

void Resources::releaseUnnamed() {
    std::set<Key> named;
    {
        const std::scoped_lock lock(preparedMutex_);
        // The swap also starts an empty list, so what a worker names from here on counts for the
        // next call.
        named.swap(named_);
    }
    // Only kinds a preparation could have named.
    releaseWhere([&](const Key& key) { return kinds_.at(key.first).prepare && !named.contains(key); },
                 toFree_);
}

bool Resources::freeReleased(double seconds) {
    if (toFree_.empty()) {
        return false;
    }
    const auto start = std::chrono::steady_clock::now();
    // The clock is checked after each resource, so 0 seconds still lets one go, and a slow
    // destructor can overrun the limit.
    do {
        toFree_.pop_back();
    } while (!toFree_.empty() &&
             std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds);
    if (!toFree_.empty()) {
        return true;
    }
    // Done once the queue is empty, so that the slices before it don't pay for the sweep and the
    // trim.
    std::erase_if(released_, [](const auto& entry) { return entry.second.expired(); });
    returnFreedMemory();
    return false;
}

void Resources::releaseWhere(const std::function<bool(const Key&)>& release,
                             std::vector<std::shared_ptr<void>>& freed) {
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (release(it->first)) {
            // The weak reference must be taken before the move below empties the pointer.
            released_[it->first] = it->second;
            freed.push_back(std::move(it->second));
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

void Resources::returnFreedMemory() {
#if defined(__GLIBC__)
    // Freed pictures leave whole pages in the allocator's heap, which it would otherwise keep.
    malloc_trim(0);
#endif
}

std::shared_ptr<void> Resources::findLoaded(const Key& key) {
    if (auto hit = cache_.find(key); hit != cache_.end()) {
        return hit->second;
    }
    // A released resource that is still alive, perhaps only because it waits in toFree_, returns
    // to cache_, so that its users go on sharing one object. The entry is erased either way; a
    // dead one reads as not loaded.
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

bool Resources::held(const Key& key, const std::shared_ptr<void>& resource) const {
    const auto& check = kinds_.at(key.first).shedding.held;
    // A kind without a check never counts as shed.
    return !check || check(resource);
}

void Resources::shedUnseen() {
    for (const auto& [type, kind] : kinds_) {
        if (kind.shedding.shed) {
            kind.shedding.shed();
        }
    }
}

void Resources::prepare(std::vector<std::string> names, bool inBackground) {
    auto work = std::make_shared<Preparation>();
    // The workers get a snapshot of the loaded keys because they may not read the cache. Shed
    // resources are left out, which makes the workers read their files again.
    for (const auto& [key, resource] : cache_) {
        if (held(key, resource)) {
            work->have.insert(key);
        }
    }
    for (const auto& [key, weak] : released_) {
        if (const auto resource = weak.lock(); resource && held(key, resource)) {
            work->have.insert(key);
        }
    }
    work->names = std::move(names);
    {
        const std::scoped_lock lock(preparedMutex_);
        // The count restarts only when no claim is left, so a prepare() that overlaps an earlier
        // one continues the same progress.
        if (claimed_.empty()) {
            made_ = 0;
        }
    }
    // Only finished futures are dropped: destroying a running one from std::async would block here
    // until its worker ended.
    std::erase_if(preparations_, [](const auto& running) {
        return running.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    for (std::size_t i = backgroundWorkers(work->names.size()); i > 0; --i) {
        preparations_.push_back(std::async(
            std::launch::async, [this, work, inBackground] { prepareOnWorker(*work, inBackground); }));
    }
}

// Worker thread: takes the next name until none is left and no other worker may name more.
void Resources::prepareOnWorker(Preparation& work, bool inBackground) {
    if (inBackground) {
        giveWayToFrames();
    }
    std::unique_lock lock(preparedMutex_);
    while (true) {
        // An empty list is not yet the end. With one name and two workers, the second waits while
        // the first prepares it; if that resource names two more, both go on, otherwise busy falls
        // to 0 and both return.
        work.changed.wait(lock, [&] { return work.next < work.names.size() || work.busy == 0; });
        if (work.next == work.names.size()) {
            return;
        }
        // Copied, because another worker may grow the vector and move its strings while the lock
        // is open.
        const std::string name = work.names[work.next++];
        ++work.busy;
        // prepareName() locks the same mutex itself, and the slow reading should not hold up the
        // other workers.
        lock.unlock();
        auto more = prepareName(name, work.have);
        lock.lock();
        work.names.insert(work.names.end(), more.begin(), more.end());
        --work.busy;
        work.changed.notify_all();
    }
}

// Worker thread: reads only the kinds (registered before anything is prepared), the root and the
// state under preparedMutex_. Returns the names the prepared resources refer to.
std::vector<std::string> Resources::prepareName(const std::string& name, const std::set<Key>& have) {
    std::vector<std::string> more;
    for (const auto& [type, kind] : kinds_) {
        const Key key{type, name};
        if (!kind.prepare) {
            continue;
        }
        if (have.contains(key)) {
            // Nothing to read, but the key is noted twice: for finishPreparations() to keep it
            // cached, and for releaseUnnamed() to spare it.
            const std::scoped_lock lock(preparedMutex_);
            wantedLoaded_.insert(key);
            named_.insert(key);
            continue;
        }
        const auto file = locate(name, kind.extensions);
        if (!file) {
            continue;
        }
        {
            const std::scoped_lock lock(preparedMutex_);
            // Named even when another worker has the claim, since releaseUnnamed() goes by this
            // set. The insert below succeeds only for the first to claim the key, which keeps a
            // file from being read twice.
            named_.insert(key);
            if (!claimed_.insert(key).second) {
                continue;
            }
        }
        Outcome outcome;
        try {
            Prepared prepared = kind.prepare(*file);
            outcome.data = std::move(prepared.data);
            more.insert(more.end(), prepared.names.begin(), prepared.names.end());
        } catch (const std::exception& e) {
            // A failure is stored as an outcome too: takePrepared() may be waiting for this key,
            // and loadErased() reports the message on the main thread.
            outcome.problem = e.what();
        }
        const std::scoped_lock lock(preparedMutex_);
        prepared_[key] = std::move(outcome);
        preparedArrived_.notify_all();
    }
    return more;
}

bool Resources::preparing() const {
    return std::any_of(preparations_.begin(), preparations_.end(), [](const auto& work) {
        return work.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
    });
}

void Resources::joinPreparations() {
    for (auto& work : preparations_) {
        // get() leaves a future that can't be polled any more, so the list is emptied before
        // preparing() looks at it again.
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
        // Called for its effect: a released resource still in use moves back into cache_.
        findLoaded(key);
    }
}

float Resources::madeShare() const {
    std::size_t made = 0;
    std::size_t claimed = 0;
    {
        const std::scoped_lock lock(preparedMutex_);
        made = made_;
        // Claims not made yet plus those made: 3 made and 5 still claimed give 3/8. A resource
        // that load() takes directly leaves claimed_ without adding to made_.
        claimed = made_ + claimed_.size();
    }
    if (claimed == 0) {
        return preparing() ? 0.0F : 1.0F; // the workers have claimed nothing yet
    }
    return static_cast<float>(made) / static_cast<float>(claimed);
}

bool Resources::finishPrepared(double seconds) {
    const auto start = std::chrono::steady_clock::now();
    // Read once before the loop. If the workers end meanwhile, the result is still true, and the
    // next call does the final step.
    const bool running = preparing();
    if (!running) {
        finishPreparations();
    }
    while (true) {
        std::optional<Key> next;
        {
            // The first claimed in name order, so that resources are made in the same order
            // however the workers finish; claimed and not yet prepared, it is waited for.
            const std::scoped_lock lock(preparedMutex_);
            if (!claimed_.empty() && prepared_.contains(*claimed_.begin())) {
                next = *claimed_.begin();
            } else if (!claimed_.empty()) {
                // With A and B claimed and only B prepared, nothing is made in this call; B waits
                // for A.
                return true;
            }
        }
        if (!next) {
            return running;
        }
        // Called without the lock, which takePrepared() needs.
        loadErased(next->first, next->second);
        {
            // Also when it was loaded already or its file has gone.
            const std::scoped_lock lock(preparedMutex_);
            prepared_.erase(*next);
            claimed_.erase(*next);
            ++made_;
        }
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= seconds) {
            return true;
        }
    }
}

std::optional<Resources::Outcome> Resources::takePrepared(const Key& key, bool wait) {
    std::unique_lock lock(preparedMutex_);
    // Without a claim no worker will deliver the key, so this test has to come before the wait,
    // which would otherwise not end.
    if (!claimed_.contains(key) || (!wait && !prepared_.contains(key))) {
        return std::nullopt;
    }
    // A worker is on it: waiting beats reading the file a second time.
    preparedArrived_.wait(lock, [&] { return prepared_.contains(key); });
    // Claim and outcome go together, so a later prepare() can claim the key afresh.
    claimed_.erase(key);
    auto done = prepared_.extract(key);
    return done ? std::optional<Outcome>(std::move(done.mapped())) : std::nullopt;
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, const std::string& path) {
    const Key key{type, path};
    auto found = findLoaded(key);
    if (found && held(key, found)) {
        return found;
    }
    auto kind = kinds_.find(type);
    if (found) {
        // Shed: what a preparation has read again gives it its data back, and a worker still on it
        // is not waited for; else it reads it itself when used.
        auto file = locate(path, kind->second.extensions);
        auto prepared = file ? takePrepared(key, false) : std::nullopt;
        // If the preparation failed or isn't ready, the resource is returned still shed.
        if (prepared && prepared->problem.empty()) {
            kind->second.finish(*file, path, prepared->data);
        }
        return found;
    }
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
                    // Thrown again here so that a worker's failure takes the same path as a
                    // loader's own.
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
        // Failures are not cached: each later call tries the file again, but the key is logged
        // only once.
        if (reportedMissing_.insert(key).second) {
            Log::warning("resource not found: " + path);
        }
        return nullptr;
    }
    cache_[key] = loaded;
    return loaded;
}

} // namespace lumora
