#include "engine/data/SceneFiles.h"

#include "engine/core/Engine.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Template.h"
#include "engine/data/TreeBuilder.h"

namespace lumora {

SceneFiles::SceneFiles(std::filesystem::path folder, Engine& engine) : folder_(std::move(folder)), engine_(engine) {}

std::filesystem::path SceneFiles::fileOf(const std::string& name) const { return folder_ / (name + ".json"); }

bool SceneFiles::has(const std::string& name) const {
    std::error_code ec;
    return !name.empty() && name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           std::filesystem::is_regular_file(fileOf(name), ec);
}

std::shared_ptr<const void> SceneFiles::parse(const std::string& name) {
    return std::make_shared<const nlohmann::json>(TreeBuilder::readJson(fileOf(name).string()));
}

std::unique_ptr<Scene> SceneFiles::build(const std::string& name, const std::shared_ptr<const void>& parsed) {
    const auto& document = *std::static_pointer_cast<const nlohmann::json>(parsed);
    TreeBuilder builder(fileOf(name).string(), &engine_.resources(), ComponentRegistry::global());
    auto scene = std::make_unique<Scene>(name);
    for (auto& root : builder.buildFile(document)) {
        scene->adopt(std::move(root));
    }
    return scene;
}

void installDataLayer(Engine& engine, const std::filesystem::path& scenesFolder) {
    engine.resources().registerLoader<Template>(
        {".json"}, [](const std::filesystem::path& file, const std::string& path) {
            auto t = std::make_shared<Template>();
            t->path = path;
            t->file = file.string();
            t->data = TreeBuilder::readJson(t->file);
            return t;
        });
    engine.scenes().setSource(std::make_unique<SceneFiles>(scenesFolder, engine));
}

} // namespace lumora
