/*
 * Checks the arithmetic that turns local placement into world placement and back, for plain
 * objects and for rectangles anchored in a parent. Expected values are worked out by hand and
 * compared within a small tolerance, because the rotations pass through floating-point
 * quaternions. Objects are placed through setters and read back without running a frame, so
 * positions must be up to date right after a change.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

namespace lumora {
namespace {

void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3);
    EXPECT_NEAR(a.y, b.y, 1e-3);
    EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST(Transform, WorldPositionComposesParentRotationAndScale) {
    Engine engine;
    auto& parent = engine.activeScene().createObject("P");
    parent.setLocalPosition({10, 0, 0});
    parent.setLocalEulerAngles({0, 0, 90});
    parent.setLocalScale({2, 2, 2});
    auto& child = engine.activeScene().createObject("C", &parent);
    child.setLocalPosition({1, 0, 0});
    // Scale, then rotate, then move: (1, 0, 0) becomes (2, 0, 0), then (0, 2, 0), then (10, 2, 0).
    expectNear(child.position(), {10, 2, 0});
    child.setPosition({0, 0, 0});
    // The way back: (0, 0, 0) minus the parent's position is (-10, 0, 0), turned by -90 degrees is
    // (0, 10, 0), halved is (0, 5, 0).
    expectNear(child.localPosition(), {0, 5, 0});
    expectNear(child.eulerAngles(), {0, 0, 90});
}

TEST(Transform, EulerAnglesRoundTrip) {
    for (Vec3 e : {Vec3{0, 0, 0}, Vec3{30, 0, 0}, Vec3{0, 45, 0}, Vec3{10, 20, 30}, Vec3{0, 0, 270}}) {
        // Components are compared as they are, so 270 must come back as 270 and not as the equal
        // turn of -90.
        expectNear(Quat::fromEuler(e).toEuler(), e);
    }
}

TEST(Transform, UiRectPlacesPivotAtAnchorPlusAnchoredPosition) {
    Engine engine;
    auto& canvas = engine.activeScene().createObject("Canvas");
    canvas.ensureUiRect().sizeDelta = {800, 600};
    auto& box = engine.activeScene().createObject("Box", &canvas);
    UiRect& r = box.ensureUiRect();
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
        Vec3 local;
        Vec2 size;
    };
    // Size is sizeDelta plus the parent's size times the anchor span: full stretch with -20 gives
    // 780 by 580. Position counts from the canvas centre: the corner anchor (-400, -300) plus (10,
    // 20) gives (-390, -280).
    const Case cases[] = {
        {{0.5F, 0.5F}, {0.5F, 0.5F}, {0.5F, 0.5F}, {0, 0}, {100, 50}, {0, 0, 0}, {100, 50}},
        {{0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {-390, -280, 0}, {100, 50}},
        {{1, 1}, {1, 1}, {1, 1}, {0, 0}, {100, 50}, {400, 300, 0}, {100, 50}},
        {{0, 0}, {1, 1}, {0.5F, 0.5F}, {0, 0}, {-20, -20}, {0, 0, 0}, {780, 580}},
        {{0, 0}, {1, 0}, {0.5F, 0}, {0, 5}, {0, 40}, {0, -295, 0}, {800, 40}},
    };
    // One rectangle serves all cases, so each must set all five inputs or it would inherit values
    // from the one before.
    for (const Case& c : cases) {
        r.anchorMin = c.anchorMin;
        r.anchorMax = c.anchorMax;
        r.pivot = c.pivot;
        r.anchoredPosition = c.anchored;
        r.sizeDelta = c.sizeDelta;
        expectNear(box.localPosition(), c.local);
        EXPECT_EQ(box.rectSize(), c.size);
    }
    // The anchors of the last case still apply, so the setter has to work back through them.
    box.setPosition({100, 100, 0});
    expectNear(box.position(), {100, 100, 0});
}

} // namespace
} // namespace lumora
