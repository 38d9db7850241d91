#include "engine/data/TreeBuilder.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/Template.h"

#include <fstream>
#include <sstream>

namespace lumora {
namespace {
const std::set<std::string> objectKeys{"name",  "tag",        "active",   "position", "rotation",
                                       "scale", "rect",       "components", "children", "template"};
const std::set<std::string> rectKeys{"anchorMin", "anchorMax", "pivot", "position", "size"};

template <typename T>
void readKey(const nlohmann::json& node, const char* key, T& out, ReadContext& context) {
    if (node.contains(key)) {
        context.field = key;
        readValue(out, node[key], context);
        context.field.clear();
    }
}
} // namespace

TreeBuilder::TreeBuilder(std::string file, Resources* resources, const ComponentRegistry& registry)
    : file_(std::move(file)), resources_(resources), registry_(registry) {}

nlohmann::json TreeBuilder::readJson(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw DataError(file, "", "cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    try {
        return nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::parse_error& e) {
        throw DataError(file, "", std::string("is not valid JSON: ") + e.what());
    }
}

std::vector<std::unique_ptr<SceneObject>> TreeBuilder::buildFile(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        throw DataError(file_, "", "expected {\"objects\": [...]}");
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const auto& node : document["objects"]) {
        roots.push_back(buildObject(node, ""));
    }
    resolveReferences();
    return roots;
}

std::unique_ptr<SceneObject> TreeBuilder::buildTemplate(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array() ||
        document["objects"].size() != 1) {
        throw DataError(file_, "", "a template holds exactly one root object: {\"objects\": [{...}]}");
    }
    auto root = buildObject(document["objects"][0], "");
    resolveReferences();
    return root;
}

void TreeBuilder::registerPath(const std::string& path, SceneObject& object) {
    if (!paths_.emplace(path, &object).second) {
        ambiguous_.insert(path);
    }
}

void TreeBuilder::registerTree(SceneObject& object, const std::string& path) {
    registerPath(path, object);
    for (SceneObject* c : object.children()) {
        registerTree(*c, path + "/" + c->name());
    }
}

std::unique_ptr<SceneObject> TreeBuilder::buildObject(const nlohmann::json& node, const std::string& parentPath) {
    ReadContext context{file_, parentPath.empty() ? "(root)" : parentPath + "/?", "", resources_, &deferred_};
    if (!node.is_object()) {
        context.fail("an object must be a JSON object, found " + node.dump());
    }
    if (!node.contains("name") || !node["name"].is_string()) {
        context.fail("an object needs a \"name\"");
    }
    const std::string name = node["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    context.objectPath = path;
    for (const auto& [key, _] : node.items()) {
        if (objectKeys.count(key) == 0) {
            context.fail("unknown key \"" + key + "\"");
        }
    }

    std::unique_ptr<SceneObject> object;
    if (node.contains("template")) {
        object = instantiateNested(node, context);
        object->setName(name);
        for (SceneObject* c : object->children()) {
            registerTree(*c, path + "/" + c->name());
        }
    } else {
        object = std::make_unique<SceneObject>(name);
    }
    registerPath(path, *object);

    std::string tag = object->tag();
    bool active = object->activeSelf();
    readKey(node, "tag", tag, context);
    readKey(node, "active", active, context);
    object->setTag(tag);
    object->setActive(active);
    applyPlacement(*object, node, context);

    if (node.contains("components")) {
        if (!node["components"].is_array()) {
            context.fail("\"components\" must be a list");
        }
        for (const auto& c : node["components"]) {
            addComponent(*object, c, context);
        }
    }
    if (node.contains("children")) {
        if (!node["children"].is_array()) {
            context.fail("\"children\" must be a list");
        }
        for (const auto& childSpec : node["children"]) {
            object->addChild(buildObject(childSpec, path));
        }
    }
    return object;
}

void TreeBuilder::applyPlacement(SceneObject& object, const nlohmann::json& node, ReadContext& context) {
    if (node.contains("rect")) {
        const auto& rect = node["rect"];
        if (!rect.is_object()) {
            context.fail("\"rect\" must be an object");
        }
        for (const auto& [key, _] : rect.items()) {
            if (rectKeys.count(key) == 0) {
                context.fail("unknown rect key \"" + key + "\"");
            }
        }
        UiRect& r = object.ensureUiRect();
        readKey(rect, "anchorMin", r.anchorMin, context);
        readKey(rect, "anchorMax", r.anchorMax, context);
        readKey(rect, "pivot", r.pivot, context);
        readKey(rect, "position", r.anchoredPosition, context);
        readKey(rect, "size", r.sizeDelta, context);
    }
    if (node.contains("position")) {
        Vec3 p;
        readKey(node, "position", p, context);
        if (object.hasUiRect()) {
            object.setAnchoredPosition(p.xy());
            Vec3 local = object.localPosition();
            local.z = p.z;
            object.setLocalPosition(local);
        } else {
            object.setLocalPosition(p);
        }
    }
    if (node.contains("rotation")) {
        Vec3 euler;
        readKey(node, "rotation", euler, context);
        object.setLocalEulerAngles(euler);
    }
    if (node.contains("scale")) {
        Vec3 s{1, 1, 1};
        if (node["scale"].is_number()) {
            const float k = node["scale"].get<float>();
            s = {k, k, k};
        } else {
            readKey(node, "scale", s, context);
            if (node["scale"].size() == 2) {
                s.z = 1;
            }
        }
        object.setLocalScale(s);
    }
}

void TreeBuilder::addComponent(SceneObject& object, const nlohmann::json& node, ReadContext& context) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        context.fail("a component needs a \"type\", found " + node.dump());
    }
    const std::string typeName = node["type"].get<std::string>();
    const ComponentType* type = registry_.find(typeName);
    if (type == nullptr) {
        context.fail("unknown component type \"" + typeName + "\"");
    }
    auto component = type->create();
    for (const auto& [key, value] : node.items()) {
        if (key == "type") {
            continue;
        }
        if (key == "enabled") {
            bool enabled = true;
            readKey(node, "enabled", enabled, context);
            component->setEnabled(enabled);
            continue;
        }
        const FieldInfo* field = type->findField(key);
        if (field == nullptr) {
            context.fail("unknown field \"" + key + "\" of " + typeName);
        }
        context.field = typeName + "." + key;
        field->read(component.get(), value, context);
        context.field.clear();
    }
    object.addComponent(std::move(component));
}

std::unique_ptr<SceneObject> TreeBuilder::instantiateNested(const nlohmann::json& node, ReadContext& context) {
    if (!node["template"].is_string()) {
        context.fail("\"template\" must be a resource path");
    }
    const std::string path = node["template"].get<std::string>();
    auto templ = resources_ != nullptr ? resources_->load<Template>(path) : nullptr;
    if (!templ) {
        context.fail("template not found: " + path);
    }
    TreeBuilder inner(templ->file, resources_, registry_);
    return inner.buildTemplate(templ->data);
}

void TreeBuilder::resolveReferences() {
    ObjectPaths unique = paths_;
    for (const auto& path : ambiguous_) {
        unique.erase(path);
    }
    for (auto& resolve : deferred_) {
        resolve(unique);
    }
    deferred_.clear();
}

} // namespace lumora
