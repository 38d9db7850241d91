/*
 * Loads scenes and templates from JSON in separate steps: parse the file, list the names it may
 * need, then build from the parsed data. For scenes, the JSON travels between the steps as an
 * untyped shared pointer, so namesIn() and build() must be given what parse() returned. Templates
 * follow the same split through the two loader callbacks, but their last step only stores the JSON
 * and builds no objects.
 */
#include "engine/data/SceneFiles.h"

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/data/TreeBuilder.h"

namespace lumora {
namespace {

// What building a document will load, for a background load to prepare: every string that names
// a resource (fields are read as the tree is built), but a template only where the document
// instantiates it; a template merely named, e.g. in a list for code to pick from, waits.
std::vector<std::string> namesToPrepare(const nlohmann::json& document, const Resources& resources) {
    std::vector<std::string> found;
    // An explicit stack replaces recursion. Names come out in no useful order, and duplicates stay
    // in.
    std::vector<std::pair<const nlohmann::json*, bool>> pending{{&document, false}}; // value, under "template"
    while (!pending.empty()) {
        // Copied out before the pop, because popping and pushing would invalidate a reference into
        // the vector.
        const auto [value, instantiated] = pending.back();
        pending.pop_back();
        if (value->is_string()) {
            const auto& name = value->get_ref<const std::string&>();
            // Ordinary text, such as an object's name, passes this test too, so the list can hold
            // strings that name no resource.
            if (instantiated || !resources.exists<Template>(name)) {
                found.push_back(name);
            }
        } else if (value->is_object()) {
            for (const auto& [key, item] : value->items()) {
                // The mark covers only a string directly under the key: {"template": "A"} marks A,
                // while strings in a list under it are unmarked.
                pending.emplace_back(&item, key == "template");
            }
        } else if (value->is_array()) {
            for (const auto& item : *value) {
                pending.emplace_back(&item, false);
            }
        }
    }
    return found;
}

} // namespace

SceneFiles::SceneFiles(std::filesystem::path folder, Engine& engine) : folder_(std::move(folder)), engine_(engine) {}

std::filesystem::path SceneFiles::fileOf(const std::string& name) const { return folder_ / (name + ".json"); }

bool SceneFiles::has(const std::string& name) const {
    // With an error code, a file system failure counts as "no such scene" instead of throwing.
    // Empty names and names with "/" or ".." are refused before the disk is asked.
    std::error_code ec;
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           std::filesystem::is_regular_file(fileOf(name), ec);
}

std::shared_ptr<const void> SceneFiles::parse(const std::string& name) {
    return std::make_shared<const nlohmann::json>(TreeBuilder::readJson(fileOf(name).string()));
}

std::vector<std::string> SceneFiles::namesIn(const std::shared_ptr<const void>& parsed) const {
    return namesToPrepare(*std::static_pointer_cast<const nlohmann::json>(parsed), engine_.resources());
}

std::unique_ptr<Scene> SceneFiles::build(const std::string& name, const std::shared_ptr<const void>& parsed) {
    const auto& document = *std::static_pointer_cast<const nlohmann::json>(parsed);
    TreeBuilder builder(fileOf(name).string(), &engine_.resources(), ComponentRegistry::global());
    auto scene = std::make_unique<Scene>(name);
    // buildFile() resolves references across the roots before it returns, so a broken document
    // throws before the scene adopts anything.
    for (auto& root : builder.buildFile(document)) {
        scene->adopt(std::move(root));
    }
    return scene;
}

void installDataLayer(Engine& engine, const std::filesystem::path& scenesFolder) {
    engine.resources().registerLoader<Template>(
        {".json"},
        [&resources = engine.resources()](const std::filesystem::path& file) {
            auto data = std::make_shared<nlohmann::json>(TreeBuilder::readJson(file.string()));
            // Must come before the data is moved into the result below.
            auto names = namesToPrepare(*data, resources);
            return Resources::Prepared{std::move(data), std::move(names)};
        },
        [](const std::filesystem::path& file, const std::string& path, const std::shared_ptr<void>& data) {
            auto t = std::make_shared<Template>();
            t->path = path;
            t->file = file.string();
            // Takes the JSON out of the prepared data instead of copying it, so one prepared
            // result can make only one template.
            t->data = std::move(*std::static_pointer_cast<nlohmann::json>(data));
            return t;
        });
    engine.scenes().setSource(std::make_unique<SceneFiles>(scenesFolder, engine));
}

} // namespace lumora
