#pragma once

#include <condition_variable>
#include <filesystem>
#include <functional>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace lumora {

// Packaged resources addressed by path without extension ("Audios/SomEncaixe"). Each kind of
// resource registers its loader and the extensions it tries; results are cached, and a missing
// resource, or one whose loader throws, is an empty result and one log line. Kinds whose loader
// comes in two halves can be prepared ahead on a worker thread; everything else is main thread only.
class Resources {
public:
    explicit Resources(std::filesystem::path root);
    ~Resources();
    Resources(const Resources&) = delete;
    Resources& operator=(const Resources&) = delete;

    const std::filesystem::path& root() const { return root_; }

    template <typename T>
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& path)>;

    template <typename T>
    void registerLoader(std::vector<std::string> extensions, Loader<T> loader);

    // The slow half of a two-half loader, run on any thread: reads and decodes the file, touching
    // nothing shared, and names the further resources the result refers to (may throw).
    struct Prepared {
        std::shared_ptr<void> data;
        std::vector<std::string> names;
    };
    using Preparer = std::function<Prepared(const std::filesystem::path& file)>;
    // The other half, on the main thread: the resource made from what the preparer returned.
    template <typename T>
    using Finisher = std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& path,
                                                      const std::shared_ptr<void>& data)>;
    // Kinds whose cached resources can let their data go while nothing shows them, and read it
    // again when used: `shed` lets go of what nothing shows now; `held` is false for a resource
    // so let go, which a preparation then prepares again like one not cached, and finishing it
    // gives the resource its data back.
    struct Shedding {
        std::function<void()> shed;
        std::function<bool(const std::shared_ptr<void>&)> held;
    };
    template <typename T>
    void registerLoader(std::vector<std::string> extensions, Preparer prepare, Finisher<T> finish,
                        Shedding shedding = {});
    // Every kind that can sheds what nothing shows now (before a scene that covers the screen
    // with a loading panel makes way for the next one).
    void shedUnseen();

    // Starts preparing on a few worker threads every resource of a two-half kind that these names
    // denote, and in turn what those name; names that denote nothing, or a resource cached or
    // already prepared, are skipped; each file is read once. load() then finishes the prepared
    // result instead of reading the file again, waiting for the worker if it is still on it.
    // In the background (nobody waits for the workers), they give way to the frames' thread
    // where they share a core with it.
    void prepare(std::vector<std::string> names, bool inBackground = false);
    bool preparing() const;
    // Waits for the preparations still running, then keeps in the cache what they found loaded
    // already and still in use, so that it outlives the scene that holds it now.
    void finishPreparations();
    // A slice of a frame's work while preparations run: makes what the workers have prepared into
    // cached resources, as load() would, in name order whatever order they finish in, until
    // `seconds` have passed (at least one). True while anything is left to prepare or to make;
    // once the workers are done, as finishPreparations().
    bool finishPrepared(double seconds);
    // The share (0 to 1) of what the preparations since the last idle moment claimed that is
    // made already; 1 when nothing is claimed and no worker runs. It may fall as the workers claim more.
    float madeShare() const;

    template <typename T>
    std::shared_ptr<T> load(const std::string& path);

    // The file a resource path names, trying the extensions in order.
    std::optional<std::filesystem::path> locate(const std::string& path,
                                                const std::vector<std::string>& extensions) const;
    // The resource paths of the files directly inside a resource folder, sorted by name.
    std::vector<std::string> listFolder(const std::string& folder, const std::vector<std::string>& extensions) const;
    template <typename T>
    std::vector<std::string> listFolder(const std::string& folder) const {
        return listFolder(folder, extensionsOf(typeid(T)));
    }
    template <typename T>
    bool exists(const std::string& path) const {
        return locate(path, extensionsOf(typeid(T))).has_value();
    }

    // Why a resource that exists could not be loaded (its loader's message); empty otherwise.
    template <typename T>
    std::string loadProblem(const std::string& path) const {
        auto it = problems_.find({typeid(T), path});
        return it == problems_.end() ? std::string() : it->second;
    }

    // Lets go of every cached resource: what nothing else holds is freed, and the memory goes
    // back to the system. What is still in use is shared again when loaded again.
    void clearCache();
    // As clearCache for the kinds that can be prepared, but keeps what the preparations since the
    // last call named: once the scene they were for is on screen, what only the scenes before it
    // used is let go. It is freed a piece at a time by freeReleased, so that no frame pays for
    // all of it.
    void releaseUnnamed();
    // Frees what releaseUnnamed let go until `seconds` have passed (at least one resource); true
    // while some is left.
    bool freeReleased(double seconds);

private:
    using Key = std::pair<std::type_index, std::string>;
    struct Kind {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&)> load;
        Preparer prepare; // empty for one-half loaders
        std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&,
                                            const std::shared_ptr<void>&)>
            finish;
        Shedding shedding;
    };
    // A preparation's outcome: the data, or the preparer's failure.
    struct Outcome {
        std::shared_ptr<void> data;
        std::string problem;
    };
    const std::vector<std::string>& extensionsOf(std::type_index type) const;
    std::shared_ptr<void> loadErased(std::type_index type, const std::string& path);
    std::shared_ptr<void> findLoaded(const Key& key);
    // Whether a cached resource has its data (not shed).
    bool held(const Key& key, const std::shared_ptr<void>& resource) const;
    // The names one prepare() call shares among its workers, under preparedMutex_.
    struct Preparation {
        std::vector<std::string> names; // grows by what prepared resources name
        std::size_t next = 0;
        int busy = 0; // workers preparing a name, which may add names
        std::set<Key> have;
        std::condition_variable changed;
    };
    // wait: for a worker still on it.
    std::optional<Outcome> takePrepared(const Key& key, bool wait = true);
    void prepareOnWorker(Preparation& work, bool inBackground);
    std::vector<std::string> prepareName(const std::string& name, const std::set<Key>& have);
    void joinPreparations();
    // Moves the cached resources `release` picks to released_; their last references go to `freed`.
    void releaseWhere(const std::function<bool(const Key&)>& release,
                      std::vector<std::shared_ptr<void>>& freed);
    static void returnFreedMemory();

    std::filesystem::path root_;
    std::map<std::type_index, Kind> kinds_;
    std::map<Key, std::shared_ptr<void>> cache_;
    // Resources let go by clearCache that something still holds: loaded again, they are shared.
    std::map<Key, std::weak_ptr<void>> released_;
    std::vector<std::shared_ptr<void>> toFree_; // let go by releaseUnnamed, freed by freeReleased
    // Shared with the worker: what it has claimed (and must not be read again) and what it has done.
    mutable std::mutex preparedMutex_;
    std::set<Key> claimed_;
    std::map<Key, Outcome> prepared_;
    std::size_t made_ = 0; // made by finishPrepared since claimed_ was last empty at a prepare()
    std::condition_variable preparedArrived_;
    std::set<Key> wantedLoaded_; // named by a preparation, loaded already
    std::set<Key> named_;        // named by a preparation since releaseUnnamed
    std::vector<std::future<void>> preparations_;
    std::set<std::pair<std::type_index, std::string>> reportedMissing_;
    std::map<std::pair<std::type_index, std::string>, std::string> problems_;
};

template <typename T>
void Resources::registerLoader(std::vector<std::string> extensions, Loader<T> loader) {
    kinds_[typeid(T)] = Kind{std::move(extensions), [loader = std::move(loader)](const auto& file, const auto& path) {
                                 return std::static_pointer_cast<void>(loader(file, path));
                             },
                             {}, {}, {}};
}

template <typename T>
void Resources::registerLoader(std::vector<std::string> extensions, Preparer prepare, Finisher<T> finish,
                               Shedding shedding) {
    auto finishErased = [finish = std::move(finish)](const auto& file, const auto& path, const auto& data) {
        return std::static_pointer_cast<void>(finish(file, path, data));
    };
    auto loadAtOnce = [prepare, finishErased](const auto& file, const auto& path) {
        return finishErased(file, path, prepare(file).data);
    };
    kinds_[typeid(T)] = Kind{std::move(extensions), std::move(loadAtOnce), std::move(prepare), std::move(finishErased),
                             std::move(shedding)};
}

template <typename T>
std::shared_ptr<T> Resources::load(const std::string& path) {
    return std::static_pointer_cast<T>(loadErased(typeid(T), path));
}

} // namespace lumora
