/*
 * Owns the root objects of a scene and decides when their hooks may run. Objects enter through
 * adopt(), which links the tree in before activating it, and nothing is activated until goLive()
 * has stored the engine. Lookups walk the tree from the roots, in sibling order. shutDown() undoes
 * goLive() in a fixed order: disable, destroy hooks, routines, then memory.
 */
#include "engine/core/Scene.h"

#include "engine/core/Engine.h"

#include <algorithm>
#include <stdexcept>

namespace lumora {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() { shutDown(); }

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    return adopt(std::make_unique<SceneObject>(std::move(name)), parent, false);
}

// The order matters: the scene pointer is set throughout the tree, then the tree is linked and
// placed, and only then activated, so hooks see it in its final position.
SceneObject& Scene::adopt(std::unique_ptr<SceneObject> tree, SceneObject* parent, bool keepWorld) {
    if (!tree) {
        throw std::invalid_argument("Scene::adopt: no object given");
    }
    if (parent != nullptr && parent->scene() != this) {
        throw std::invalid_argument("Scene::adopt: parent " + parent->name() + " is not in scene " + name_);
    }
    SceneObject& object = *tree;
    // The tree has no parent yet, so its local pose is its world pose. It must be read before
    // parent_ is set, because a UI object's localPosition() depends on the parent's rect.
    const Vec3 worldPos = object.localPosition();
    const Quat worldRot = object.localRotation();
    object.attachTo(this);
    if (parent != nullptr) {
        object.parent_ = parent;
        parent->children_.push_back(std::move(tree));
        if (keepWorld) {
            // Only rotation and position are preserved; the local scale stays and is multiplied by
            // the parent's.
            object.setRotation(worldRot);
            object.setPosition(worldPos);
        }
    } else {
        roots_.push_back(std::move(tree));
    }
    object.propagateActivation(false);
    return object;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    out.reserve(roots_.size());
    for (const auto& r : roots_) {
        out.push_back(r.get());
    }
    return out;
}

namespace {
// Depth first, an object before its children. Without includeInactive, an object that is switched
// off hides its whole branch.
SceneObject* findByName(SceneObject& at, std::string_view name, bool includeInactive) {
    if (!includeInactive && !at.activeSelf()) {
        return nullptr;
    }
    if (at.name() == name && !at.isDestroyQueued()) {
        return &at;
    }
    for (SceneObject* c : at.children()) {
        if (SceneObject* found = findByName(*c, name, includeInactive)) {
            return found;
        }
    }
    return nullptr;
}
} // namespace

// "Canvas/Box" is cut at the first slash: each root named "Canvas" is asked for "Box", so a later
// root of the same name can still match.
SceneObject* Scene::findIncludingInactive(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        const auto slash = nameOrPath.find('/');
        for (const auto& r : roots_) {
            if (r->name() == nameOrPath.substr(0, slash)) {
                if (SceneObject* found = r->findChild(nameOrPath.substr(slash + 1))) {
                    return found;
                }
            }
        }
        return nullptr;
    }
    for (const auto& r : roots_) {
        if (SceneObject* found = findByName(*r, nameOrPath, true)) {
            return found;
        }
    }
    return nullptr;
}

SceneObject* Scene::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos) {
        SceneObject* found = findIncludingInactive(nameOrPath);
        return found != nullptr && found->activeInHierarchy() ? found : nullptr;
    }
    for (const auto& r : roots_) {
        if (SceneObject* found = findByName(*r, nameOrPath, false)) {
            return found;
        }
    }
    return nullptr;
}

// Walks a copy of the root list, so visit may add or reorder roots; it must not delete objects
// still to be visited.
void Scene::forEachObject(const std::function<void(SceneObject&)>& visit, bool includeInactive) const {
    for (SceneObject* r : roots()) {
        if (!includeInactive && !r->activeSelf()) {
            continue;
        }
        visit(*r);
        r->forEachDescendant(visit, includeInactive);
    }
}

std::vector<SceneObject*> Scene::findWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    forEachObject(
        [&](SceneObject& o) {
            if (o.tag() == tag && o.activeInHierarchy() && !o.isDestroyQueued()) {
                found.push_back(&o);
            }
        },
        false);
    return found;
}

std::size_t Scene::objectCount() const {
    std::size_t n = 0;
    forEachObject([&](SceneObject&) { ++n; });
    return n;
}

// Ownership passes to the caller. The tree keeps its scene pointer until attachTo() changes it.
std::unique_ptr<SceneObject> Scene::takeRoot(SceneObject& root) {
    auto it = std::find_if(roots_.begin(), roots_.end(), [&](const auto& p) { return p.get() == &root; });
    if (it == roots_.end()) {
        throw std::logic_error("scene object is not a root of scene " + name_ + ": " + root.name());
    }
    auto owned = std::move(*it);
    roots_.erase(it);
    return owned;
}

void Scene::insertRoot(std::unique_ptr<SceneObject> root) {
    root->parent_ = nullptr;
    roots_.push_back(std::move(root));
}

// engine_ comes first, since propagateActivation() does nothing in a scene that is not live. Roots
// created by hooks meanwhile are activated by adopt().
void Scene::goLive(Engine& engine) {
    engine_ = &engine;
    for (SceneObject* r : roots()) {
        if (r->activeSelf()) {
            r->propagateActivation(false);
        }
    }
}

// A second call, such as the destructor's after a scene switch, finds engine_ null and runs no
// hooks.
void Scene::shutDown() {
    if (engine_ == nullptr) {
        roots_.clear();
        return;
    }
    for (SceneObject* r : roots()) {
        if (r->activeInHierarchy()) {
            // Switching the root off for a moment makes the whole tree count as inactive, so the
            // running components get their disable hooks; the flag is then restored.
            r->activeSelf_ = false;
            r->propagateActivation(true);
            r->activeSelf_ = true;
        }
    }
    forEachObject([](SceneObject& o) {
        for (const auto& c : o.components()) {
            if (c->awakened_) {
                c->onDestroyed();
            }
        }
    });
    Engine* engine = engine_;
    // Deactivation already stopped the routines of active objects; this pass catches those the
    // hooks above started, before their components are freed.
    forEachObject([&](SceneObject& o) {
        for (const auto& c : o.components()) {
            engine->routines().stopOwner(c.get());
        }
    });
    // Cleared before the objects are freed, so the scene no longer counts as live during their
    // destruction.
    engine_ = nullptr;
    roots_.clear();
}

} // namespace lumora
