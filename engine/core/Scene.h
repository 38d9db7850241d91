#pragma once

#include "engine/core/SceneObject.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

class Engine;

// A tree of scene objects under a name. Hooks run only while the scene is live (on screen).
class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    Engine* engine() const { return engine_; }
    bool isLive() const { return engine_ != nullptr; }

    // A new active object, the last child of `parent` or the last root.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // Takes a tree built elsewhere (a template instance) as the last child of `parent`.
    SceneObject& adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent = nullptr, bool keepWorld = true);
    std::vector<SceneObject*> roots() const;

    // By name among the active objects, or by a path "Canvas/Box" from a root; nullptr when absent.
    SceneObject* find(std::string_view nameOrPath) const;
    // The same, inactive objects included.
    SceneObject* findIncludingInactive(std::string_view nameOrPath) const;
    std::vector<SceneObject*> findWithTag(std::string_view tag) const;
    template <typename T>
    T* findComponent(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> findComponents(bool includeInactive = false) const;
    void forEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive = true) const;

    std::size_t objectCount() const;

private:
    friend class SceneObject;
    friend class Engine;
    friend class SceneManager;

    void goLive(Engine& engine);
    void shutDown();
    std::unique_ptr<SceneObject> takeRoot(SceneObject& root);
    void insertRoot(std::unique_ptr<SceneObject> root);

    std::string name_;
    Engine* engine_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> roots_;
};

template <typename T>
T* Scene::findComponent(bool includeInactive) const {
    for (const auto& root : roots_) {
        if (T* found = root->getComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::findComponents(bool includeInactive) const {
    std::vector<T*> found;
    for (const auto& root : roots_) {
        root->appendComponentsInChildren(found, includeInactive);
    }
    return found;
}

} // namespace lumora
