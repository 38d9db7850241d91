/*
 * Checks how 2D box contacts begin, go on and end, and which objects hear of them. Each contact
 * test builds overlapping or separate boxes with box(), moves or switches them, and compares the
 * lines that step() returns with the expected ones. Since step() clears the shared log before its
 * frame, an empty result means that frame brought no news, not that nothing touches. The last test
 * uses no contacts: it reads worldBox() directly for a table of sizes, offsets, turns and scales.
 */
#include "engine/physics/ContactSystem2D.h"

#include "PhysicsFixture.h"
#include "engine/physics/BoxCollider2D.h"

namespace lumora::testing {
namespace {

class ContactSystem2DTest : public PhysicsFixture {
protected:
    // Makes a 10 by 10 box centred on the given point, so a box at x = 0 spans -5 to 5. The
    // recorder sits on the same object as the collider, so the two can be switched off separately.
    SceneObject& box(const std::string& name, Vec2 at, bool trigger = true, SceneObject* parent = nullptr) {
        SceneObject& o = scene().createObject(name, parent);
        o.setPosition(Vec3(at));
        auto* collider = o.addComponent<BoxCollider2D>();
        collider->size = {10, 10};
        collider->isTrigger = trigger;
        o.addComponent<ContactRecorder>(log);
        return o;
    }
};

TEST_F(ContactSystem2DTest, ReportsEachBeginAndEndOnceToBothSides) {
    SceneObject& a = box("A", {0, 0});
    box("B", {5, 0});
    EXPECT_EQ(step(), (Lines{"A begin B", "B begin A"}));
    EXPECT_EQ(step(), Lines{});
    a.setPosition({50, 0, 0});
    EXPECT_EQ(step(), (Lines{"A end B", "B end A"}));
    EXPECT_EQ(step(), Lines{});
    EXPECT_EQ(engine.service<ContactSystem2D>().contactCount(), 0U);
}

// A's boxes span x from -5 to 5 and from -1 to 9, and B spans 3 to 13, so both of them overlap B.
// Contacts are counted per pair of objects: only the loss of the last touching pair ends one.
TEST_F(ContactSystem2DTest, SeveralColliderPairsOfTwoObjectsMakeOneContact) {
    SceneObject& a = box("A", {0, 0});
    auto* second = a.addComponent<BoxCollider2D>();
    second->size = {10, 10};
    second->offset = {4, 0};
    box("B", {8, 0});
    EXPECT_EQ(step(), (Lines{"A begin B", "B begin A"}));
    // One of A's boxes still touches B: the contact goes on.
    a.getComponent<BoxCollider2D>()->setEnabled(false);
    EXPECT_EQ(step(), Lines{});
    second->setEnabled(false);
    EXPECT_EQ(step(), (Lines{"A end B", "B end A"}));
}

TEST_F(ContactSystem2DTest, ReportsEndsBeforeBeginsEachInTheOrderTheCollidersWereMade) {
    SceneObject& p = box("P", {100, 0});
    SceneObject& q = box("Q", {105, 0});
    SceneObject& r = box("R", {300, 0});
    SceneObject& s = box("S", {305, 0});
    s.setAsFirstSibling(); // neither hierarchy order nor position decides
    EXPECT_EQ(step(), (Lines{"P begin Q", "Q begin P", "R begin S", "S begin R"}));
    // All four moves come before one step, so both old pairs part and two new ones form together:
    // P with S near -200, Q with R near 500. The pair whose first collider is older comes first,
    // and within a pair the older side hears first.
    p.setPosition({-200, 0, 0});
    s.setPosition({-205, 0, 0});
    q.setPosition({500, 0, 0});
    r.setPosition({505, 0, 0});
    EXPECT_EQ(step(), (Lines{"P end Q", "Q end P", "R end S", "S end R", "P begin S", "S begin P",
                             "Q begin R", "R begin Q"}));
}

TEST_F(ContactSystem2DTest, CountsOnlyOverlapsWithATrigger) {
    struct Case {
        const char* name;
        Vec2 bAt;
        float bTurn; // degrees about z
        bool aTrigger;
        bool bTrigger;
        bool touches;
    };
    // A's right edge is at 5. At 10 the other box starts exactly there, and a shared edge without
    // area is no overlap. At 11.5 an unturned box starts at 6.5 and misses, while one turned by 45
    // degrees has a half width of about 7.07 and reaches back to about 4.43.
    const Case cases[] = {
        {"two triggers", {8, 0}, 0, true, true, true},
        {"trigger and solid", {8, 0}, 0, true, false, true},
        {"solid and trigger", {8, 0}, 0, false, true, true},
        {"two solids", {8, 0}, 0, false, false, false},
        {"edges only meet", {10, 0}, 0, true, true, false},
        {"corners only meet", {10, 10}, 0, true, true, false},
        {"apart", {30, -30}, 0, true, true, false},
        {"turned box reaches across with its bounds", {11.5F, 0}, 45, true, true, true},
        {"unturned box at the same place", {11.5F, 0}, 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every row needs its own scene, or the boxes of the rows before would still be there to
        // touch the new ones.
        newScene();
        box("A", {0, 0}, c.aTrigger);
        box("B", c.bAt, c.bTrigger).setEulerAngles({0, 0, c.bTurn});
        EXPECT_EQ(step(), (c.touches ? Lines{"A begin B", "B begin A"} : Lines{}));
    }
}

TEST_F(ContactSystem2DTest, CollidersOfOneObjectNeverTouchEachOther) {
    SceneObject& a = box("A", {0, 0});
    // The second box covers the first completely and the first is a trigger, so only their common
    // owner keeps them from making a contact.
    a.addComponent<BoxCollider2D>()->size = {10, 10};
    EXPECT_EQ(step(), Lines{});
}

TEST_F(ContactSystem2DTest, ASideThatLeavesEndsTheContactAtTheNextStep) {
    struct Case {
        const char* name;
        void (*leave)(SceneObject& a);
        // A still hears the end when only its collider is gone, because its recorder stays active.
        // Once A itself is inactive or destroyed, B alone is told.
        Lines reported;
    };
    const Case cases[] = {
        {"collider switched off",
         [](SceneObject& a) { a.getComponent<BoxCollider2D>()->setEnabled(false); },
         {"A end B", "B end A"}},
        {"collider removed",
         [](SceneObject& a) { a.removeComponent(*a.getComponent<BoxCollider2D>()); },
         {"A end B", "B end A"}},
        {"object deactivated", [](SceneObject& a) { a.setActive(false); }, {"B end A"}},
        {"parent deactivated", [](SceneObject& a) { a.parent()->setActive(false); }, {"B end A"}},
        {"object destroyed", [](SceneObject& a) { a.destroy(); }, {"B end A"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newScene();
        SceneObject& holder = scene().createObject("Holder");
        SceneObject& a = box("A", {0, 0}, true, &holder);
        box("B", {5, 0});
        ASSERT_EQ(step(), (Lines{"A begin B", "B begin A"}));
        c.leave(a);
        EXPECT_EQ(step(), c.reported);
        EXPECT_EQ(step(), Lines{});
    }
}

TEST_F(ContactSystem2DTest, AnOtherSideDestroyedAfterTheStepIsReportedByItsTag) {
    SceneObject& a = box("A", {0, 0});
    a.setTag("Colisor");
    box("B", {5, 0});
    // The handler runs in the Draw stage, after the frame's physics, so A is lost too late for
    // that step to notice. The flag keeps it from acting in the first step, and is cleared so that
    // A is not used again after its destruction.
    bool destroyAfterPhysics = false;
    engine.addStageHandler(FrameStage::Draw, [&] {
        if (destroyAfterPhysics) {
            a.destroy();
            destroyAfterPhysics = false;
        }
    });
    step();
    destroyAfterPhysics = true;
    EXPECT_EQ(step(), Lines{}); // gone at the end of this frame
    // The other side is null by now, so the recorder writes "-" and the tag that the contact
    // itself carries.
    EXPECT_EQ(step(), Lines{"B end -/Colisor"});
}

TEST_F(ContactSystem2DTest, SwitchingAColliderBackOnBeginsAgain) {
    SceneObject& a = box("A", {0, 0});
    box("B", {5, 0});
    step();
    auto* collider = a.getComponent<BoxCollider2D>();
    collider->setEnabled(false);
    // The contact has to end in a step of its own before the collider returns; that end is not
    // checked here.
    step();
    collider->setEnabled(true);
    EXPECT_EQ(step(), (Lines{"A begin B", "B begin A"}));
}

TEST_F(ContactSystem2DTest, DisabledComponentsHearNothing) {
    SceneObject& a = box("A", {0, 0});
    box("B", {5, 0});
    // Only the listener is switched off. A's collider still takes part, which is why B hears the
    // begin.
    a.getComponent<ContactRecorder>()->setEnabled(false);
    EXPECT_EQ(step(), Lines{"B begin A"});
}

TEST(BoxCollider2D, WorldBoxFollowsTheRectangleAndTheTransform) {
    struct Case {
        const char* name;
        Vec2 rectSize; // (0, 0): a plain object without a rectangle
        Vec2 pivot;
        Vec2 size;
        Vec2 offset;
        bool useRectSize;
        float turn;
        Vec3 scale;
        // x and y are the lowest corner, not the centre.
        Rect expected;
    };
    // Objects stand at (100, 100). With offset 5 and scale 2 the centre moves to x = 110 and the
    // width becomes 80, so the box starts at 110 - 40 = 70. With pivot (0, 0) the rectangle starts
    // at the position itself, so a box of its size does too. A quarter turn swaps width and
    // height.
    const Case cases[] = {
        {"rectangle's size", {40, 20}, {0.5F, 0.5F}, {}, {}, true, 0, {1, 1, 1}, {80, 90, 40, 20}},
        {"centred on the rectangle, not the pivot",
         {40, 20},
         {0, 0},
         {},
         {},
         true,
         0,
         {1, 1, 1},
         {100, 100, 40, 20}},
        {"given size wins", {40, 20}, {0.5F, 0.5F}, {10, 10}, {}, true, 0, {1, 1, 1}, {95, 95, 10, 10}},
        {"rectangle ignored", {40, 20}, {0.5F, 0.5F}, {}, {}, false, 0, {1, 1, 1}, {100, 100, 0, 0}},
        {"offset and scale", {40, 20}, {0.5F, 0.5F}, {}, {5, 0}, true, 0, {2, 1, 1}, {70, 90, 80, 20}},
        {"quarter turn", {40, 20}, {0.5F, 0.5F}, {}, {}, true, 90, {1, 1, 1}, {90, 80, 20, 40}},
        {"plain object", {}, {}, {6, 4}, {1, 1}, true, 0, {1, 1, 1}, {98, 99, 6, 4}},
    };
    Engine engine;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = engine.activeScene().createObject(c.name);
        if (c.rectSize != Vec2{}) {
            o.ensureUiRect().pivot = c.pivot;
            o.setRectSize(c.rectSize);
        }
        o.setPosition({100, 100, 0});
        o.setEulerAngles({0, 0, c.turn});
        o.setLocalScale(c.scale);
        auto* collider = o.addComponent<BoxCollider2D>();
        collider->size = c.size;
        collider->offset = c.offset;
        collider->useRectSize = c.useRectSize;
        const Rect box = collider->worldBox();
        EXPECT_NEAR(box.x, c.expected.x, 1e-3);
        EXPECT_NEAR(box.y, c.expected.y, 1e-3);
        EXPECT_NEAR(box.width, c.expected.width, 1e-3);
        EXPECT_NEAR(box.height, c.expected.height, 1e-3);
    }
}

} // namespace
} // namespace lumora::testing
