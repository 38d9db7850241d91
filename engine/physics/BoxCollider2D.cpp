#include "engine/physics/BoxCollider2D.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <array>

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
    const std::array<Vec3, 4> corners{o.transformPoint(Vec3(centre - half)),
                                      o.transformPoint({centre.x - half.x, centre.y + half.y, 0}),
                                      o.transformPoint(Vec3(centre + half)),
                                      o.transformPoint({centre.x + half.x, centre.y - half.y, 0})};
    Vec2 lo = corners[0].xy();
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace lumora
