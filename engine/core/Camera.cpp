/*
 * Picks a scene's camera and maps points between world space and screen pixels. worldToScreen
 * turns a point into the camera's space, scales it to -1..1 across the view and then to pixels;
 * screenToWorld undoes those steps, and screenRay builds on it. These mappings read the current
 * screen size on each call and throw std::logic_error while it is not positive.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

namespace lumora {
namespace {
// Keeps points on the camera plane finite instead of dividing by zero.
constexpr float minDepth = 1e-6F;
} // namespace

Camera* Camera::main(Scene& scene) {
    Camera* firstActive = nullptr;
    for (Camera* camera : scene.findComponents<Camera>()) {
        // Destruction waits for the end of the frame, so a queued object can still count as active
        // and has to be ruled out separately.
        if (!camera->isActiveAndEnabled() || camera->object().isDestroyQueued()) {
            continue;
        }
        if (camera->object().tag() == "MainCamera") {
            return camera;
        }
        if (firstActive == nullptr) {
            firstActive = camera;
        }
    }
    return firstActive;
}

Vec2 Camera::screenSize() const {
    const Screen& screen = engine().screen();
    if (screen.width <= 0 || screen.height <= 0) {
        throw std::logic_error("camera " + object().path() + ": the screen has no size (" +
                               std::to_string(screen.width) + "x" + std::to_string(screen.height) + ")");
    }
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

Vec2 Camera::halfExtent() const {
    const Vec2 size = screenSize();
    const float aspect = size.x / size.y;
    if (orthographic) {
        return {orthographicSize * aspect, orthographicSize};
    }
    // Dividing by 360 halves the angle and converts it to radians at once. At 60 degrees the
    // result is about 0.577, so a point that high at depth 1 lands on the screen's top edge.
    const float tanHalf = std::tan(fieldOfView * std::numbers::pi_v<float> / 360.0F);
    return {tanHalf * aspect, tanHalf};
}

Vec3 Camera::worldToScreen(Vec3 world) const {
    const Vec3 view = object().rotation().inverse().rotate(world - object().position());
    const Vec2 half = halfExtent();
    float scale = 1;
    if (!orthographic) {
        // Only the divisor is kept away from zero, with its sign preserved; the returned z is
        // still the true depth.
        scale = std::abs(view.z) < minDepth ? std::copysign(minDepth, view.z) : view.z;
    }
    const Vec2 size = screenSize();
    const float ndcX = view.x / (half.x * scale);
    const float ndcY = view.y / (half.y * scale);
    return {(ndcX + 1) * 0.5F * size.x, (ndcY + 1) * 0.5F * size.y, view.z};
}

Vec3 Camera::screenToWorld(Vec3 screenPointWithDepth) const {
    const Vec2 size = screenSize();
    const Vec2 half = halfExtent();
    const float ndcX = screenPointWithDepth.x / size.x * 2 - 1;
    const float ndcY = screenPointWithDepth.y / size.y * 2 - 1;
    const float depth = screenPointWithDepth.z;
    // In perspective, depth 0 brings every screen point to the camera's own position.
    const float scale = orthographic ? 1 : depth;
    const Vec3 view{ndcX * half.x * scale, ndcY * half.y * scale, depth};
    return object().position() + object().rotation().rotate(view);
}

Ray Camera::screenRay(Vec2 screenPoint) const {
    const Vec3 onNear = screenToWorld({screenPoint.x, screenPoint.y, nearClip});
    // Through the point at depth 1, so that a zero near plane still gives a direction.
    const Vec3 direction =
        orthographic ? object().rotation().rotate({0, 0, 1})
                     : (screenToWorld({screenPoint.x, screenPoint.y, 1}) - object().position()).normalized();
    return {onNear, direction};
}

} // namespace lumora
