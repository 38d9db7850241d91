#pragma once

#include "engine/data/TypeTable.h"

namespace lumora {

// Space kept free inside a layout group's rectangle, in canvas units.
struct LayoutPadding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    static void describe(TypeTable<LayoutPadding>& t) {
        t.field("left", &LayoutPadding::left)
            .field("right", &LayoutPadding::right)
            .field("top", &LayoutPadding::top)
            .field("bottom", &LayoutPadding::bottom);
    }
};

} // namespace lumora
