/*
 * Builds object trees from JSON in two phases. The first walks the document from the top, creating
 * objects and components, reading their fields, and collecting object paths and deferred
 * references; resolveReferences() then fills those references in. A nested template is built by a
 * separate TreeBuilder with its own paths, and its objects are then registered again under the
 * including file's paths. Errors are thrown with the file and object path, and the half-built tree
 * is freed as its owning pointers unwind.
 */
#include "engine/data/TreeBuilder.h"

#include "engine/data/ComponentRegistry.h"
#include "engine/data/DataError.h"
#include "engine/data/JsonText.h"
#include "engine/data/Template.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace lumora {
namespace {
// buildObject() refuses keys outside this set, so a new key has to be added here as well as where
// it is read. The rect keys below work the same way in applyPlacement().
const std::set<std::string> objectKeys{"name",  "tag",        "active",   "position", "rotation",
                                       "scale", "rect",       "components", "children", "template"};
const std::set<std::string> rectKeys{"anchorMin", "anchorMax", "pivot", "position", "size"};

// A missing key leaves `out` untouched, so the caller's initial value is the default. The field
// name is set only for the read, so that later errors are not blamed on this key.
template <typename T>
void readKey(const nlohmann::json& node, const char* key, T& out, ReadContext& context) {
    if (node.contains(key)) {
        context.field = key;
        readValue(out, node[key], context);
        context.field.clear();
    }
}

std::string joined(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) {
        text += (text.empty() ? "" : " -> ") + name;
    }
    return text;
}
} // namespace

// `includes` is the chain of template paths that led to this document, outermost first; it is
// empty for a scene file.
TreeBuilder::TreeBuilder(std::string file, Resources* resources, const ComponentRegistry& registry,
                         std::vector<std::string> includes)
    : file_(std::move(file)), includes_(std::move(includes)), resources_(resources), registry_(registry) {}

nlohmann::json TreeBuilder::readJson(const std::string& file) {
    std::ifstream in(file);
    if (!in) {
        throw DataError(file, "", "cannot be read");
    }
    std::stringstream text;
    text << in.rdbuf();
    return parseJsonText(text.str(), file);
}

std::vector<std::unique_ptr<SceneObject>> TreeBuilder::buildFile(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        throw DataError(file_, "", "expected {\"objects\": [...]}");
    }
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (const auto& node : document["objects"]) {
        roots.push_back(buildChecked(node, ""));
    }
    // Runs after the last root is built, so an object in the first root may refer to one in the
    // last.
    resolveReferences();
    return roots;
}

std::unique_ptr<SceneObject> TreeBuilder::buildTemplate(const nlohmann::json& document) {
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array() ||
        document["objects"].size() != 1) {
        throw DataError(file_, "", "a template holds exactly one root object: {\"objects\": [{...}]}");
    }
    auto root = buildChecked(document["objects"][0], "");
    // Template references use paths that start at the template's own root name. They are resolved
    // here, before an including file renames that root, so the rename cannot break them.
    resolveReferences();
    return root;
}

// Used for roots and for each listed child, so a library error is caught at the nearest level and
// reported with that parent's path. A DataError passes through unchanged.
std::unique_ptr<SceneObject> TreeBuilder::buildChecked(const nlohmann::json& node, const std::string& parentPath) {
    try {
        return buildObject(node, parentPath);
    } catch (const nlohmann::json::exception& e) {
        // The field readers check every type they read; this keeps any value they missed from
        // ending as a bare library message.
        throw DataError(file_, parentPath.empty() ? "(root)" : parentPath, e.what());
    }
}

// Two objects may share a path as long as nothing refers to it. With two "Hall/Door" objects, that
// path becomes ambiguous, but "Hall/Door/Knob" still resolves if only one of them has a Knob.
void TreeBuilder::registerPath(const std::string& path, SceneObject& object) {
    if (!paths_.emplace(path, &object).second) {
        ambiguous_.insert(path);
    }
}

// Makes the objects inside a nested template reachable by references in the including document.
void TreeBuilder::registerTree(SceneObject& object, const std::string& path) {
    registerPath(path, object);
    for (SceneObject* c : object.children()) {
        registerTree(*c, path + "/" + c->name());
    }
}

std::unique_ptr<SceneObject> TreeBuilder::buildObject(const nlohmann::json& node, const std::string& parentPath) {
    // Until the name is known, errors show a placeholder such as "Hall/?".
    ReadContext context{file_, parentPath.empty() ? "(root)" : parentPath + "/?", "", resources_, &deferred_};
    if (!node.is_object()) {
        context.fail("an object must be a JSON object, found " + quoteValue(node));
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
        // Only the children are registered here. The root follows below with the plain objects;
        // registering it twice would make its own path ambiguous.
        for (SceneObject* c : object->children()) {
            registerTree(*c, path + "/" + c->name());
        }
    } else {
        object = std::make_unique<SceneObject>(name);
    }
    registerPath(path, *object);

    // Starts from the object's current values, so a nested template keeps its own tag and active
    // state unless the node overrides them.
    std::string tag = object->tag();
    bool active = object->activeSelf();
    readKey(node, "tag", tag, context);
    readKey(node, "active", active, context);
    object->setTag(tag);
    object->setActive(active);
    applyPlacement(*object, node, context);

    // Components listed here are added to those a template already brought; they do not replace
    // them. The children below work the same way.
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
            object->addChild(buildChecked(childSpec, path));
        }
    }
    return object;
}

// Placement keys that are absent leave the object as it is, which keeps a template's placement.
// The rect comes first because its presence decides how "position" is applied.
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
            // The anchored position takes x and y. The local position is fetched only afterwards,
            // so that writing z back keeps the x and y it has by then.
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
        // A single number scales the axes evenly: 2 becomes (2, 2, 2).
        if (node["scale"].is_number()) {
            float k = 1;
            readKey(node, "scale", k, context);
            s = {k, k, k};
        } else {
            readKey(node, "scale", s, context);
            // A list of two leaves depth unscaled, whatever the Vec3 reader put in z: [2, 3] ends
            // as (2, 3, 1).
            if (node["scale"].size() == 2) {
                s.z = 1;
            }
        }
        object.setLocalScale(s);
    }
}

// Fills the component completely before attaching it, so a bad field leaves the object without it.
// Queued references point into the component, whose address does not change when its owning
// pointer is moved.
void TreeBuilder::addComponent(SceneObject& object, const nlohmann::json& node, ReadContext& context) {
    if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
        context.fail("a component needs a \"type\", found " + quoteValue(node));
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
        // Errors name the type as well as the field, for example "Door.speed".
        context.field = typeName + "." + key;
        field->read(component.get(), value, context);
        context.field.clear();
    }
    object.addComponent(std::move(component));
}

// Each level passes on its include chain plus the new path. If A includes B and B names A, the
// chain is already {A, B}, so the build stops and reports "A -> B -> A".
std::unique_ptr<SceneObject> TreeBuilder::instantiateNested(const nlohmann::json& node, ReadContext& context) {
    if (!node["template"].is_string()) {
        context.fail("\"template\" must be a resource path");
    }
    const std::string path = node["template"].get<std::string>();
    std::vector<std::string> includes = includes_;
    includes.push_back(path);
    // Searches the old chain, since `includes` already holds the new path and would match at once.
    if (std::find(includes_.begin(), includes_.end(), path) != includes_.end()) {
        context.fail("a template includes itself: " + joined(includes));
    }
    // The new template counts towards the limit, and a chain of exactly maxTemplateNesting paths
    // is still allowed.
    if (includes.size() > maxTemplateNesting) {
        context.fail("templates nest deeper than " + std::to_string(maxTemplateNesting) + ": " + joined(includes));
    }
    auto templ = resources_ != nullptr ? resources_->load<Template>(path) : nullptr;
    if (!templ) {
        // Separates a file that is there but failed to load from one that was not found. Without
        // resources no template can be found.
        const std::string problem = resources_ != nullptr ? resources_->loadProblem<Template>(path) : "";
        context.fail(problem.empty() ? "template not found: " + path : "template " + path + " is broken: " + problem);
    }
    // The inner builder reports errors under the template's file and sees only the template's own
    // paths, so references inside it cannot reach the including document.
    TreeBuilder inner(templ->file, resources_, registry_, std::move(includes));
    return inner.buildTemplate(templ->data);
}

// Ambiguous paths are removed first, so a reference to one fails like a missing object instead of
// picking whichever came first.
void TreeBuilder::resolveReferences() {
    ObjectPaths unique = paths_;
    for (const auto& path : ambiguous_) {
        unique.erase(path);
    }
    for (auto& resolve : deferred_) {
        resolve(unique);
    }
    // The callbacks hold references into the built components, so they must not be kept once the
    // tree is handed over.
    deferred_.clear();
}

} // namespace lumora
