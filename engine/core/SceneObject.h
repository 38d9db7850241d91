#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Quat.h"
#include "engine/core/Rect.h"
#include "engine/core/UiRect.h"
#include "engine/core/Vec3.h"

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lumora {

class Component;
class Scene;

// A named, tagged node of a scene tree with a transform (and, for UI objects, a UI rectangle).
class SceneObject {
public:
    explicit SceneObject(std::string name = "Object");
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    Handle<SceneObject> handle() { return {this, life_}; }

    // Active flags: an object is active in the hierarchy only if it and all its parents are.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void setActive(bool active);

    // Hierarchy.
    SceneObject* parent() const { return parent_; }
    Scene* scene() const { return scene_; }
    // Moves the object under `newParent` (nullptr: a root of its scene), as the last child.
    // With keepWorld the world position, rotation and scale stay; otherwise the local ones do.
    void setParent(SceneObject* newParent, bool keepWorld = true);
    // Takes a free-standing tree as the last child, keeping its local placement.
    SceneObject& addChild(std::unique_ptr<SceneObject> child);
    std::size_t childCount() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;
    std::vector<SceneObject*> children() const;
    // Depth-first, this object excluded.
    std::vector<SceneObject*> descendants(bool includeInactive = true) const;
    void forEachDescendant(const std::function<void(SceneObject&)>& visit, bool includeInactive = true);
    std::size_t siblingIndex() const;
    void setSiblingIndex(std::size_t index);
    void setAsLastSibling();
    void setAsFirstSibling();
    // A path of child names below this object, "Box/Text"; nullptr when absent.
    SceneObject* findChild(std::string_view path) const;
    // Path from the scene root: "Canvas/Box/Text".
    std::string path() const;
    bool isDescendantOf(const SceneObject& ancestor) const;

    // Transform. Rotation as a quaternion, or Euler angles in degrees.
    Vec3 localPosition() const;
    void setLocalPosition(Vec3 position);
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat rotation) { localRotation_ = rotation.normalized(); }
    Vec3 localEulerAngles() const { return localRotation_.toEuler(); }
    void setLocalEulerAngles(Vec3 degrees) { localRotation_ = Quat::fromEuler(degrees); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 scale) { localScale_ = scale; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().toEuler(); }
    void setEulerAngles(Vec3 degrees) { setRotation(Quat::fromEuler(degrees)); }
    // World scale, ignoring shear.
    Vec3 lossyScale() const;
    Vec3 transformPoint(Vec3 local) const;
    Vec3 inverseTransformPoint(Vec3 world) const;

    // UI rectangle (absent on plain objects).
    bool hasUiRect() const { return uiRect_ != nullptr; }
    UiRect* uiRect() const { return uiRect_.get(); }
    UiRect& ensureUiRect();
    Vec2 anchoredPosition() const;
    void setAnchoredPosition(Vec2 position);
    // Size of this object's rectangle (zero for plain objects).
    Vec2 rectSize() const;
    void setRectSize(Vec2 size);
    // The rectangle in local space, pivot at the origin.
    Rect localRect() const;
    // The four corners in world space: lower-left, upper-left, upper-right, lower-right.
    std::array<Vec3, 4> worldCorners() const;

    // Components.
    template <typename T, typename... Args>
    T* addComponent(Args&&... args);
    Component* addComponent(std::unique_ptr<Component> component);
    template <typename T>
    T* getComponent() const;
    template <typename T>
    std::vector<T*> getComponents() const;
    // Searches this object, then its descendants, depth first.
    template <typename T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <typename T>
    T* getComponentInParent() const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Removes a component at the end of the frame.
    void removeComponent(Component& component);

    // Destroys the object and everything under it at the end of the frame.
    void destroy();
    bool isDestroyQueued() const { return destroyQueued_; }

private:
    friend class Scene;
    friend class Engine;

    void attachTo(Scene* scene);
    // Depth-first into one list, so that a deep tree is not copied level by level.
    void appendDescendants(std::vector<SceneObject*>& out, bool includeInactive) const;
    template <typename T>
    void appendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const;
    void propagateActivation(bool wasActive);
    void activateComponents();
    void deactivateComponents();
    Rect parentRect() const;
    void markDestroyQueued();
    std::unique_ptr<SceneObject> detachFromParent();

    std::string name_;
    std::string tag_ = "Untagged";
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    bool activeSelf_ = true;
    bool destroyQueued_ = false;
    SceneObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;

    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::unique_ptr<UiRect> uiRect_;
};

// Shows or hides an object that may already be gone (screens keep handles to their panels).
inline void setActive(const Handle<SceneObject>& object, bool active) {
    if (SceneObject* o = object.get()) {
        o->setActive(active);
    }
}

} // namespace lumora

#include "engine/core/Component.h"

namespace lumora {

template <typename T, typename... Args>
T* SceneObject::addComponent(Args&&... args) {
    return static_cast<T*>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <typename T>
T* SceneObject::getComponent() const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyQueued_) {
            return typed;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyQueued_) {
            found.push_back(typed);
        }
    }
    return found;
}

template <typename T>
T* SceneObject::getComponentInChildren(bool includeInactive) const {
    if (includeInactive || activeInHierarchy()) {
        if (T* own = getComponent<T>()) {
            return own;
        }
    }
    for (const auto& c : children_) {
        if (T* found = c->getComponentInChildren<T>(includeInactive)) {
            return found;
        }
    }
    return nullptr;
}

template <typename T>
std::vector<T*> SceneObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> found;
    appendComponentsInChildren(found, includeInactive);
    return found;
}

template <typename T>
void SceneObject::appendComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || activeInHierarchy()) {
        for (const auto& c : components_) {
            if (auto* typed = dynamic_cast<T*>(c.get()); typed != nullptr && !c->destroyQueued_) {
                out.push_back(typed);
            }
        }
    }
    for (const auto& c : children_) {
        c->appendComponentsInChildren(out, includeInactive);
    }
}

template <typename T>
T* SceneObject::getComponentInParent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent_) {
        if (T* found = o->getComponent<T>()) {
            return found;
        }
    }
    return nullptr;
}

} // namespace lumora
