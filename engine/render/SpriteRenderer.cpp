/*
 * Places a picture as a screen-space quad: size() turns its pixels into local units, and draw()
 * lays a rectangle of that size around the pivot, projects its corners through object and camera,
 * and hands them to the renderer.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Camera.h"
#include "engine/render/Renderer.h"

#include <array>

namespace lumora {

Vec2 SpriteRenderer::size() const {
    // The negated test also catches a NaN scale, which would pass a plain <= 0 check.
    if (!sprite || !(pixelsPerUnit > 0)) {
        return {};
    }
    return {static_cast<float>(sprite->width()) / pixelsPerUnit,
            static_cast<float>(sprite->height()) / pixelsPerUnit};
}

void SpriteRenderer::draw(Renderer& renderer, const Camera& camera) const {
    const Vec2 half = size() * 0.5F;
    if (!(half.x > 0 && half.y > 0) || !(color.a > 0)) {
        return;
    }
    // A flip mirrors the picture inside the same rectangle: swap the corners it lands on.
    const float sx = flipX ? -half.x : half.x;
    const float sy = flipY ? -half.y : half.y;
    // Offset of the rectangle's centre from the object: 0 for a pivot of 0.5, +half.x for a pivot
    // of 0.
    const float cx = (0.5F - pivot.x) * half.x * 2;
    const float cy = (0.5F - pivot.y) * half.y * 2;
    const std::array<Vec3, 4> local{
        {{cx - sx, cy - sy, 0}, {cx + sx, cy - sy, 0}, {cx + sx, cy + sy, 0}, {cx - sx, cy + sy, 0}}};
    Quad quad;
    for (std::size_t i = 0; i < local.size(); ++i) {
        const Vec3 screen = camera.worldToScreen(object().transformPoint(local[i]));
        if (screen.z < camera.nearClip || screen.z > camera.farClip) {
            return;
        }
        quad.corners[i] = screen.xy();
    }
    renderer.drawTexture(*sprite, sprite->bounds(), quad, color);
}

} // namespace lumora
