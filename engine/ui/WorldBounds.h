#pragma once

#include "engine/core/Rect.h"
#include "engine/core/SceneObject.h"

#include <algorithm>

namespace lumora {

// The screen-aligned box around an object's rectangle in world (canvas) space.
inline Rect worldBounds(const SceneObject& object) {
    const auto corners = object.worldCorners();
    Vec2 lo{corners[0].x, corners[0].y};
    Vec2 hi = lo;
    for (const Vec3& c : corners) {
        lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
        hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

} // namespace lumora
