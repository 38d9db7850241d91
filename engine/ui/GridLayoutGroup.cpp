/*
 * Arranges children in a grid by settling columns, then rows, then the optional own height, since
 * each step feeds the next.
 */
#include "engine/ui/GridLayoutGroup.h"

#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace lumora {

int GridLayoutGroup::columnsFor(std::size_t childCount) const {
    int columns = constraintCount;
    if (columns <= 0) {
        const float step = cellSize.x + spacing.x;
        // N cells have N-1 gaps, so one extra spacing makes the division exact: width 320, cells
        // 100 and spacing 10 give 330 / 110 = 3.
        columns = step > 0 ? static_cast<int>(std::floor((innerRect().width + spacing.x) / step)) : 1;
    }
    // At least 1, because arrange() divides by it; at most the child count, so a short row is
    // aligned by its real width.
    return std::clamp(columns, 1, std::max(1, static_cast<int>(childCount)));
}

void GridLayoutGroup::fitTo(float rowsHeight) {
    const Vec2 size = object().rectSize();
    object().setRectSize({size.x, rowsHeight + padding.top + padding.bottom});
}

void GridLayoutGroup::arrange() {
    const auto& children = activeChildren();
    if (children.empty()) {
        if (fitHeight) {
            fitTo(0);
        }
        return;
    }
    const int columns = columnsFor(children.size());
    // Rounds up: 7 children in 3 columns give 9 / 3 = 3 rows.
    const int rows = (static_cast<int>(children.size()) + columns - 1) / columns;
    const Vec2 block{static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
                     static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y};
    if (fitHeight) {
        // Must come before innerRect(), which reads the new height.
        fitTo(block.y);
    }
    const Rect area = innerRect();
    const Vec2 align = alignmentFactors(childAlignment);
    const float left = area.x + (area.width - block.x) * align.x;
    const float top = area.y + area.height - (area.height - block.y) * (1.0F - align.y);
    for (std::size_t i = 0; i < children.size(); ++i) {
        const auto column = static_cast<float>(static_cast<int>(i) % columns);
        const auto row = static_cast<float>(static_cast<int>(i) / columns);
        SceneObject& c = *children[i];
        c.setRectSize(cellSize);
        // y points up and placeChild() takes a lower-left corner, hence row + 1 cell heights below
        // the top.
        placeChild(c, {left + column * (cellSize.x + spacing.x), top - (row + 1) * cellSize.y - row * spacing.y});
    }
}

} // namespace lumora
