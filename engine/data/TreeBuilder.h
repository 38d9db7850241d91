#pragma once

#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/data/ReadContext.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace lumora {

class ComponentRegistry;

// Builds object trees from the data of one file: objects, transforms or UI rectangles,
// components with their fields, children, and nested template instances. References between
// objects are paths inside the same file. Throws DataError naming the file, object and problem.
class TreeBuilder {
public:
    // Templates may hold templates this many deep; a template that holds itself is refused.
    static constexpr std::size_t maxTemplateNesting = 8;

    // `includes`: the templates being built around this file, outermost first (the file's own
    // template path last), to refuse a template that includes itself.
    TreeBuilder(std::string file, Resources* resources, const ComponentRegistry& registry,
                std::vector<std::string> includes = {});

    // The file's "objects" list, each a root.
    std::vector<std::unique_ptr<SceneObject>> buildFile(const nlohmann::json& document);
    // A template's file: exactly one root object.
    std::unique_ptr<SceneObject> buildTemplate(const nlohmann::json& document);

    // Reads and parses a JSON file, failing with the file name and the parser's message.
    static nlohmann::json readJson(const std::string& file);

private:
    std::unique_ptr<SceneObject> buildObject(const nlohmann::json& node, const std::string& parentPath);
    void applyPlacement(SceneObject& object, const nlohmann::json& node, ReadContext& context);
    void addComponent(SceneObject& object, const nlohmann::json& node, ReadContext& context);
    std::unique_ptr<SceneObject> instantiateNested(const nlohmann::json& node, ReadContext& context);
    void registerPath(const std::string& path, SceneObject& object);
    void registerTree(SceneObject& object, const std::string& path);
    void resolveReferences();

    std::unique_ptr<SceneObject> buildChecked(const nlohmann::json& node, const std::string& parentPath);

    std::string file_;
    std::vector<std::string> includes_;
    Resources* resources_;
    const ComponentRegistry& registry_;
    ObjectPaths paths_;
    std::set<std::string> ambiguous_;
    std::vector<std::function<void(const ObjectPaths&)>> deferred_;
};

} // namespace lumora
