#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

namespace lumora {

// Packaged resources addressed by path without extension ("Audios/SomEncaixe"). Each kind of
// resource registers its loader and the extensions it tries; results are cached, and a missing
// resource, or one whose loader throws, is an empty result and one log line.
class Resources {
public:
    explicit Resources(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    template <typename T>
    using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path& file, const std::string& path)>;

    template <typename T>
    void registerLoader(std::vector<std::string> extensions, Loader<T> loader);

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

private:
    struct Kind {
        std::vector<std::string> extensions;
        std::function<std::shared_ptr<void>(const std::filesystem::path&, const std::string&)> load;
    };
    const std::vector<std::string>& extensionsOf(std::type_index type) const;
    std::shared_ptr<void> loadErased(std::type_index type, const std::string& path);

    std::filesystem::path root_;
    std::map<std::type_index, Kind> kinds_;
    std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache_;
    std::set<std::pair<std::type_index, std::string>> reportedMissing_;
    std::map<std::pair<std::type_index, std::string>, std::string> problems_;
};

template <typename T>
void Resources::registerLoader(std::vector<std::string> extensions, Loader<T> loader) {
    kinds_[typeid(T)] = Kind{std::move(extensions), [loader = std::move(loader)](const auto& file, const auto& path) {
                                 return std::static_pointer_cast<void>(loader(file, path));
                             }};
}

template <typename T>
std::shared_ptr<T> Resources::load(const std::string& path) {
    return std::static_pointer_cast<T>(loadErased(typeid(T), path));
}

} // namespace lumora
