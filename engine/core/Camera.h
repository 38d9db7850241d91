#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/core/Vec3.h"

namespace lumora {

class Scene;

// A half-line in world space: origin plus a unit direction.
struct Ray {
    Vec3 origin;
    Vec3 direction{0, 0, 1};

    Vec3 at(float distance) const { return origin + direction * distance; }
};

// The view into a scene. It looks along its object's forward (+z in its local space) with +y up;
// scale is ignored. Screen units are pixels of Engine::screen(), origin bottom-left, y up.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60;     // vertical, degrees (perspective)
    float orthographicSize = 5; // half the view's height in world units (orthographic)
    float nearClip = 0.3F;
    float farClip = 1000;

    // The first active camera tagged "MainCamera", else the first active camera; nullptr without one.
    static Camera* main(Scene& scene);

    // x, y in screen units; z is the depth in world units in front of the camera (negative behind it).
    Vec3 worldToScreen(Vec3 world) const;
    // The world point at screen (x, y) and depth z in front of the camera.
    Vec3 screenToWorld(Vec3 screenPointWithDepth) const;
    // The ray from the near plane through a screen point.
    Ray screenRay(Vec2 screenPoint) const;

    // Template so that the engine core needs nothing from the data layer.
    template <typename Table>
    static void describe(Table& t) {
        t.field("orthographic", &Camera::orthographic)
            .field("fieldOfView", &Camera::fieldOfView)
            .field("orthographicSize", &Camera::orthographicSize)
            .field("nearClip", &Camera::nearClip)
            .field("farClip", &Camera::farClip);
    }

private:
    // Half the view's width and height at depth 1 (perspective) or in world units (orthographic).
    Vec2 halfExtent() const;
    Vec2 screenSize() const;
};

} // namespace lumora
