#pragma once

#include "engine/core/Camera.h"
#include "engine/physics/ContactTracker.h"
#include "engine/physics/OrientedBox.h"

#include <limits>
#include <optional>
#include <vector>

namespace lumora {

class BoxCollider3D;
class Engine;
class Scene;

struct RayHit {
    SceneObject* object = nullptr;
    BoxCollider3D* collider = nullptr;
    Vec3 point;
    float distance = 0;
};

// 3D boxes of the active scene: ray casts, and trigger contacts at every physics step
// (installPhysics runs it). Boxes are tested exactly, as oriented boxes (separating axes).
// A pair counts when the boxes overlap, they sit on different objects and at least one is a
// trigger. Only enabled colliders on active objects take part, in casts and in contacts.
class Physics3D {
public:
    explicit Physics3D(Engine& engine) : engine_(engine) {}

    // The first box the ray enters within maxDistance (triggers included); a ray that starts
    // inside a box does not hit that box.
    std::optional<RayHit> raycast(const Ray& ray,
                                  float maxDistance = std::numeric_limits<float>::infinity()) const;
    // A cast of unlimited length from the active scene's main camera through a screen point;
    // none without a camera.
    std::optional<RayHit> raycastFromScreen(Vec2 screenPoint) const;

    void step(Scene& scene);
    std::size_t contactCount() const { return tracker_.contactCount(); }

private:
    struct Entry {
        BoxCollider3D* collider;
        OrientedBox box;
        Vec3 low;
        Vec3 high;
    };

    Engine& engine_;
    ContactTracker tracker_{true};
    std::vector<Entry> entries_; // kept between steps to avoid reallocating
};

} // namespace lumora
