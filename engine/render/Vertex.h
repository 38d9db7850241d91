#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vec2.h"

namespace lumora {

// One corner of a drawn triangle: position in screen space (origin bottom-left, y up), a colour
// that multiplies the texture, and texture coordinates 0..1 with (0, 0) at the texture's
// bottom-left corner, matching the y-up convention everywhere else.
struct Vertex {
    Vec2 position;
    Color color = Color::white();
    Vec2 uv;

    constexpr bool operator==(const Vertex&) const = default;
};

} // namespace lumora
