#pragma once

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace lumora {

using ObjectPaths = std::unordered_map<std::string, SceneObject*>;

// What a field reader knows while one data file is read.
struct ReadContext {
    std::string file;
    std::string objectPath;
    std::string field;
    Resources* resources = nullptr;
    // References are resolved once the whole tree exists.
    std::vector<std::function<void(const ObjectPaths&)>>* deferred = nullptr;

    [[noreturn]] void fail(const std::string& problem) const;
    SceneObject& resolve(const ObjectPaths& paths, const std::string& path) const;
};

// Maps the objects and components of an original tree to their copies.
struct CloneMap {
    std::unordered_map<const SceneObject*, SceneObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    SceneObject* map(SceneObject* original) const {
        auto it = objects.find(original);
        return it == objects.end() ? original : it->second;
    }
    Component* map(Component* original) const {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
};

} // namespace lumora
