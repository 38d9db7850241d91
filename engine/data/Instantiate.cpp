/*
 * Adds new object trees to a scene, either built from a template's data or copied from live
 * objects. A copy takes two passes that share a CloneMap: copyTree() creates the objects and
 * components and records each pair, then copyFields() fills in the component fields through that
 * map. In both cases the tree is finished before the scene adopts it.
 */
#include "engine/data/Instantiate.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/TreeBuilder.h"

namespace lumora {
namespace {
// A parent that belongs to no scene is treated like no parent here: the active scene is used.
Scene& targetScene(SceneObject* parent) {
    return parent != nullptr && parent->scene() != nullptr ? *parent->scene() : Engine::current().activeScene();
}

// Copies structure, placement and enabled states but no component fields, since a field may refer
// to an object that comes later in the tree.
std::unique_ptr<SceneObject> copyTree(const SceneObject& original, CloneMap& map) {
    auto copy = std::make_unique<SceneObject>(original.name());
    copy->setTag(original.tag());
    copy->setActive(original.activeSelf());
    if (original.hasUiRect()) {
        copy->ensureUiRect() = *original.uiRect();
    }
    copy->setLocalPosition(original.localPosition());
    copy->setLocalRotation(original.localRotation());
    copy->setLocalScale(original.localScale());
    map.objects[&original] = copy.get();
    const auto& registry = ComponentRegistry::global();
    for (const auto& c : original.components()) {
        const ComponentType* type = registry.find(*c);
        // A skipped component gets no map entry, which copyFields() depends on.
        if (type == nullptr) {
            Log::error("cannot copy unregistered component " + c->typeName() + " of " + original.path());
            continue;
        }
        auto fresh = type->create();
        fresh->setEnabled(c->enabled());
        map.components[c.get()] = copy->addComponent(std::move(fresh));
    }
    for (SceneObject* child : original.children()) {
        copy->addChild(copyTree(*child, map));
    }
    return copy;
}

// Must run after copyTree() has finished. The order of the map does not matter, because the copies
// that handles may need already exist.
void copyFields(const CloneMap& map) {
    const auto& registry = ComponentRegistry::global();
    for (const auto& [original, copy] : map.components) {
        // The result of find() is used unchecked: copyTree() puts only registered components in
        // the map.
        for (const auto& field : registry.find(*original)->fields) {
            field.copy(original, copy, map);
        }
    }
}
} // namespace

SceneObject* instantiate(const Template& templ, SceneObject* parent) {
    Engine& engine = Engine::current();
    // The template's own path starts the include chain, so a template that names itself, directly
    // or through another, is caught.
    TreeBuilder builder(templ.file, &engine.resources(), ComponentRegistry::global(), {templ.path});
    std::unique_ptr<SceneObject> tree;
    try {
        tree = builder.buildTemplate(templ.data);
    } catch (const std::exception& e) {
        Log::error("template " + templ.path + " could not be instantiated: " + e.what());
        return nullptr;
    }
    return &targetScene(parent).adopt(std::move(tree), parent, false);
}

SceneObject* instantiate(const std::string& templatePath, SceneObject* parent) {
    // The shared pointer keeps the template alive while the tree is built from its data.
    auto templ = Engine::current().resources().load<Template>(templatePath);
    return templ ? instantiate(*templ, parent) : nullptr;
}

SceneObject& cloneObject(const SceneObject& original, SceneObject* parent) {
    CloneMap map;
    auto copy = copyTree(original, map);
    copyFields(map);
    return targetScene(parent).adopt(std::move(copy), parent, false);
}

} // namespace lumora
