#pragma once

#include "engine/core/Camera.h"
#include "engine/core/Vec3.h"

#include <array>
#include <optional>

namespace lumora {

// A box in world space: its centre, three unit axes at right angles and the half size along each.
struct OrientedBox {
    Vec3 center;
    std::array<Vec3, 3> axes{Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    Vec3 half;

    // Separating-axis test over the 15 axes of two boxes; boxes that only touch count as overlapping.
    bool overlaps(const OrientedBox& other) const;
    // Distance along the ray (unit direction) at which it enters the box; none when it misses the box
    // or starts inside it.
    std::optional<float> enterDistance(const Ray& ray) const;
    // Half size of the axis-aligned bounds around the box.
    Vec3 boundsHalf() const;
};

} // namespace lumora
