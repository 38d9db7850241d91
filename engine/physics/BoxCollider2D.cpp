#include "engine/physics/BoxCollider2D.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace lumora {

Vec2 BoxCollider2D::effectiveSize() const {
    if (useRectSize && size == Vec2{} && object().hasUiRect()) {
        return object().rectSize();
    }
    return size;
}

Rect BoxCollider2D::worldBox() const {
    const SceneObject& o = object();
    const Vec2 centre = (o.hasUiRect() ? o.localRect().center() : Vec2{}) + offset;
    const Vec2 half = effectiveSize() * 0.5F;
    // The transform is affine: the corners are the centre plus or minus the two half-edge vectors.
    const Vec3 c = o.transformPoint(Vec3(centre));
    const Vec3 u = o.transformPoint({centre.x + half.x, centre.y, 0}) - c;
    const Vec3 v = o.transformPoint({centre.x, centre.y + half.y, 0}) - c;
    const Vec2 reach{std::abs(u.x) + std::abs(v.x), std::abs(u.y) + std::abs(v.y)};
    return {c.x - reach.x, c.y - reach.y, 2 * reach.x, 2 * reach.y};
}

} // namespace lumora
