#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

#include <array>

namespace lumora {

// Four corners in screen space (origin bottom-left, y up), in the order bottom-left,
// bottom-right, top-right, top-left of the picture drawn into it, so rotated, scaled and
// mirrored rectangles are all one shape.
struct Quad {
    std::array<Vec2, 4> corners;

    static constexpr Quad fromRect(const Rect& r) {
        return {{{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}}};
    }
    // The point at fractions (s, t) along the bottom and left edges; exact for parallelograms.
    constexpr Vec2 at(float s, float t) const {
        return corners[0] + (corners[1] - corners[0]) * s + (corners[3] - corners[0]) * t;
    }
    constexpr bool operator==(const Quad&) const = default;
};

} // namespace lumora
