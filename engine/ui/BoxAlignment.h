#pragma once

#include "engine/core/Vec2.h"
#include "engine/data/ReadContext.h"

#include <nlohmann/json.hpp>

namespace lumora {

// Where content sits inside a box: texts in their rectangle, children in a layout group.
enum class BoxAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

// The alignment as fractions of the free space: x 0 = left, 1 = right; y 0 = bottom, 1 = top.
Vec2 alignmentFactors(BoxAlignment alignment);

// Data files name the alignment: "TopLeft", "Center", "BottomRight" ...
void readValue(BoxAlignment& out, const nlohmann::json& value, ReadContext& context);

} // namespace lumora
