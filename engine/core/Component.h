#pragma once

#include "engine/core/Handle.h"
#include "engine/core/InputEvents.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineScheduler.h"

#include <memory>
#include <string>

namespace lumora {

class Engine;
class Scene;
class SceneObject;

// Behaviour attached to a scene object. The engine calls the hooks below; each says when.
class Component {
public:
    Component() = default;
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    Scene* scene() const;

    bool enabled() const { return enabled_; }
    // Enabling runs onEnabled (and later onStart) when the object is active in the hierarchy.
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }

    // Runs at once up to the routine's first wait; stops when the object is deactivated or destroyed.
    RoutineId startRoutine(Routine routine);
    void stopRoutine(RoutineId id);
    void stopAllRoutines();

    template <typename T>
    T* getComponent() const;

    Handle<Component> handle() { return {this, life_}; }
    template <typename T>
    Handle<T> handleAs() {
        return {dynamic_cast<T*>(this), life_};
    }
    // The registered type name, for logs and scene-bound events.
    std::string typeName() const;

    // Hooks. Awake: once, the first time the object is active in the hierarchy.
    virtual void onAwake() {}
    // Each time the component becomes enabled on an active object (after onAwake the first time).
    virtual void onEnabled() {}
    // Once, at the start of the first frame on which the component is enabled and active.
    virtual void onStart() {}
    // Every frame, after input dispatch and before routines.
    virtual void onFrame() {}
    // When the screen's size has changed (a window resized or turned), before the frame's
    // per-frame hooks; started components only, since a start sees the new size anyway.
    virtual void onScreenChanged() {}
    // Every fixed physics step, before contacts are computed.
    virtual void onPhysicsStep() {}
    // Each time the component stops being enabled and active (deactivation, disabling, destruction).
    virtual void onDisabled() {}
    // Once, when the object or the component is destroyed at the end of the frame.
    virtual void onDestroyed() {}

    // Trigger contacts, reported to both objects at the physics step that sees them begin or end.
    virtual void onContactBegin(const Contact& /*contact*/) {}
    virtual void onContactEnd(const Contact& /*contact*/) {}

    // Pointer events on this object (the topmost target under the pointer).
    virtual void onPointerDown(const PointerEvent& /*event*/) {}
    virtual void onPointerUp(const PointerEvent& /*event*/) {}
    virtual void onPointerTap(const PointerEvent& /*event*/) {}
    virtual void onDragBegin(const PointerEvent& /*event*/) {}
    virtual void onDragStep(const PointerEvent& /*event*/) {}
    virtual void onDragEnd(const PointerEvent& /*event*/) {}
    // The pointer came over this object's UI (or one of its children's), or left it. A mouse
    // hovers; a touch comes over where it goes down. Sent before the press or release it comes with.
    virtual void onPointerEnter(const PointerEvent& /*event*/) {}
    virtual void onPointerLeave(const PointerEvent& /*event*/) {}
    // True when the component wants drag events (the object becomes a drag target).
    virtual bool handlesDrag() const { return false; }
    // True when the component takes pointer presses and taps (the object becomes a hit target).
    virtual bool handlesPointer() const { return false; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;

    SceneObject* object_ = nullptr;
    std::shared_ptr<LifeToken> life_ = std::make_shared<LifeToken>();
    bool enabled_ = true;
    bool awakened_ = false;
    bool started_ = false;
    bool running_ = false; // onEnabled ran and onDisabled has not
    bool destroyQueued_ = false;
    std::size_t frameSlot_ = static_cast<std::size_t>(-1);
};

} // namespace lumora

#include "engine/core/SceneObject.h"

template <typename T>
T* lumora::Component::getComponent() const {
    return object_->getComponent<T>();
}
