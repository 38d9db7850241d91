/*
 * Puts children under row and grid layout groups, runs a frame so that the layout happens, and
 * compares the children's lower-left corners with hand-worked positions relative to the group.
 * Settings changed later, such as padding, fitting or the enabled state, are checked after a
 * further frame.
 */
#include "UiFixture.h"

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/WorldBounds.h"

namespace lumora::testing {
namespace {

// Lower-left corner of a child relative to its group's lower-left corner, in canvas units.
Vec2 offsetIn(const SceneObject& child, const SceneObject& group) {
    const Rect c = worldBounds(child);
    const Rect g = worldBounds(group);
    return {c.x - g.x, c.y - g.y};
}

class LayoutGroupTest : public UiFixture {};

struct RowCase {
    BoxAlignment alignment;
    std::vector<Vec2> expected; // lower-left of each child
};

TEST_F(LayoutGroupTest, HorizontalRowPlacesActiveChildrenInOrderByAlignment) {
    // The active children and two gaps take 100 + 50 + 100 + 20 = 270 units. Padding leaves 395 by
    // 98, so centring starts at 5 + (395 - 270) / 2 = 67.5, and the first child sits at 2 + (98 -
    // 50) / 2 = 26 above the bottom.
    const std::vector<RowCase> cases{
        {BoxAlignment::TopLeft, {{5, 50}, {115, 70}, {175, 50}}},
        {BoxAlignment::Center, {{67.5F, 26}, {177.5F, 36}, {237.5F, 26}}},
        {BoxAlignment::BottomRight, {{130, 2}, {240, 2}, {300, 2}}},
    };
    for (const RowCase& c : cases) {
        SceneObject& row = box("Row", {0, 0}, {400, 100});
        auto* group = row.addComponent<HorizontalLayoutGroup>();
        group->spacing = 10;
        group->padding = {5, 0, 0, 2};
        group->childAlignment = c.alignment;
        SceneObject& a = box("A", {300, 300}, {100, 50}, &row);
        // If it were counted, this inactive child would push its neighbours far from the expected
        // places.
        box("Hidden", {0, 0}, {500, 500}, &row).setActive(false);
        SceneObject& b = box("B", {0, 0}, {50, 30}, &row);
        SceneObject& d = box("C", {-80, 10}, {100, 50}, &row);
        engine.runFrame();
        EXPECT_EQ(offsetIn(a, row), c.expected[0]);
        EXPECT_EQ(offsetIn(b, row), c.expected[1]);
        EXPECT_EQ(offsetIn(d, row), c.expected[2]);
        row.destroy();
        engine.runFrame();
    }
}

TEST_F(LayoutGroupTest, GridFillsRowsFromTheUpperLeftAtCellSize) {
    SceneObject& grid = box("Grid", {0, 0}, {300, 200});
    auto* group = grid.addComponent<GridLayoutGroup>();
    group->cellSize = {50, 40};
    group->spacing = {10, 5};
    group->constraintCount = 2;
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 5; ++i) {
        cells.push_back(&box("Cell" + std::to_string(i), {0, 0}, {7, 7}, &grid));
    }
    engine.runFrame();
    // Rows count down from the top: 200 - 40 = 160, then 45 less per row for a cell and a gap.
    const std::vector<Vec2> expected{{0, 160}, {60, 160}, {0, 115}, {60, 115}, {0, 70}};
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(offsetIn(*cells[i], grid), expected[i]) << "cell " << i;
        EXPECT_EQ(cells[i]->rectSize(), (Vec2{50, 40}));
    }
    // Fitting its height, the grid holds its three rows and padding, and shrinks when they go.
    group->fitHeight = true;
    group->padding = {0, 0, 10, 10};
    engine.runFrame();
    EXPECT_EQ(grid.rectSize(), (Vec2{300, 3 * 40 + 2 * 5 + 20}));
    EXPECT_EQ(offsetIn(*cells[4], grid), (Vec2{0, 10}));
    for (SceneObject* cell : cells) {
        cell->setActive(false);
    }
    engine.runFrame();
    // With no active cells only the vertical padding of 10 + 10 is left.
    EXPECT_EQ(grid.rectSize(), (Vec2{300, 20}));
}

TEST_F(LayoutGroupTest, FlexibleGridFitsColumnsToWidthAndDisabledGroupLeavesChildren) {
    // Three columns need 3 * 50 + 2 * 10 = 170, exactly this width, so the fourth cell wraps.
    SceneObject& grid = box("Grid", {0, 0}, {170, 200});
    auto* group = grid.addComponent<GridLayoutGroup>();
    group->cellSize = {50, 50};
    group->spacing = {10, 0};
    std::vector<SceneObject*> cells;
    for (int i = 0; i < 4; ++i) {
        cells.push_back(&box("Cell" + std::to_string(i), {0, 0}, {50, 50}, &grid));
    }
    engine.runFrame();
    EXPECT_EQ(offsetIn(*cells[2], grid), (Vec2{120, 150}));
    EXPECT_EQ(offsetIn(*cells[3], grid), (Vec2{0, 100}));

    group->setEnabled(false);
    // A group still at work would move the cell back to its place.
    cells[0]->setAnchoredPosition({500, 0});
    engine.runFrame();
    EXPECT_EQ(cells[0]->anchoredPosition(), (Vec2{500, 0}));
}

} // namespace
} // namespace lumora::testing
