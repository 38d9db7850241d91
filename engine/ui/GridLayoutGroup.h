#pragma once

#include "engine/ui/LayoutGroup.h"

namespace lumora {

// Puts the active children into cells of cellSize, row by row from the upper-left corner,
// `constraintCount` columns wide (0: as many as fit the width). Children take the cell size.
class GridLayoutGroup : public LayoutGroup {
public:
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    int constraintCount = 0;
    // The object's own height follows its rows (and padding): the content of a scrolling list.
    // With the pivot on the top edge it grows downwards.
    bool fitHeight = false;

    void arrange() override;
    // The columns used for `childCount` children.
    int columnsFor(std::size_t childCount) const;

    static void describe(TypeTable<GridLayoutGroup>& t) {
        describeLayout(t);
        t.field("cellSize", &GridLayoutGroup::cellSize)
            .field("spacing", &GridLayoutGroup::spacing)
            .field("constraintCount", &GridLayoutGroup::constraintCount)
            .field("fitHeight", &GridLayoutGroup::fitHeight);
    }

private:
    void fitTo(float rowsHeight);
};

} // namespace lumora
