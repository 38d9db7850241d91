/*
 * Covers the 3D side of physics: rays against boxes, rays from a screen point, trigger contacts
 * and the overlap test for turned boxes. The ray tests place boxes and query the physics service
 * at once, without running a step first. The contact tests go through step() and read the shared
 * log, where 3D lines end in "3d". The overlap test needs no engine and calls OrientedBox
 * directly.
 */
#include "engine/physics/Physics3D.h"

#include "PhysicsFixture.h"
#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/OrientedBox.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace lumora::testing {
namespace {

class Physics3DTest : public PhysicsFixture {
protected:
    // The collider keeps its default size, a unit cube, so a box at z = 5 spans 4.5 to 5.5. Boxes
    // are solid unless asked otherwise, unlike in the 2D tests.
    SceneObject& box(const std::string& name, Vec3 at, bool trigger = false, Vec3 euler = {}) {
        SceneObject& o = scene().createObject(name);
        o.setPosition(at);
        o.setEulerAngles(euler);
        o.addComponent<BoxCollider3D>()->isTrigger = trigger;
        o.addComponent<ContactRecorder>(log);
        return o;
    }
    Physics3D& physics() { return engine.service<Physics3D>(); }
};

TEST_F(Physics3DTest, RaycastReturnsTheNearestEnabledBoxOnTheRay) {
    // The far box is made before the near one, so a ray that simply took the first box made would
    // give the wrong answer.
    box("Far", {0, 0, 15});
    box("Near", {0, 0, 5});
    box("Middle", {0, 0, 10});
    box("Aside", {3, 0, 2});
    box("Turned", {0, 3, 4}, false, {0, 45, 0});
    struct Case {
        const char* name;
        Ray ray;
        float maxDistance;
        const char* hit; // nullptr: no hit
        float distance;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // From z = 30 looking back, the far box's face is at 15.5, hence 14.5. A ray that starts
    // inside the near box ignores it and meets the middle one at 9.5, which is 4.5 away. The
    // length limit is inclusive, and distances are in world units even when the direction has
    // length 3.
    const Case cases[] = {
        {"along +z", {{0, 0, 0}, {0, 0, 1}}, inf, "Near", 4.5F},
        {"from the other end", {{0, 0, 30}, {0, 0, -1}}, inf, "Far", 14.5F},
        {"too short", {{0, 0, 0}, {0, 0, 1}}, 4, nullptr, 0},
        {"exactly long enough", {{0, 0, 0}, {0, 0, 1}}, 4.5F, "Near", 4.5F},
        {"starting inside a box", {{0, 0, 5}, {0, 0, 1}}, inf, "Middle", 4.5F},
        {"pointing away", {{0, 0, 0}, {0, 0, -1}}, inf, nullptr, 0},
        {"passing between", {{0, 1.5F, 0}, {0, 0, 1}}, inf, nullptr, 0},
        {"not a unit direction", {{0, 0, 0}, {0, 0, 3}}, inf, "Near", 4.5F},
        // A quarter turn about y shows the edge: the ray meets it at the half diagonal.
        {"turned box", {{0, 3, 0}, {0, 0, 1}}, inf, "Turned", 4 - std::sqrt(0.5F)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto hit = physics().raycast(c.ray, c.maxDistance);
        if (c.hit == nullptr) {
            EXPECT_FALSE(hit.has_value());
            // Leaves the row here, because the checks below read the hit.
            continue;
        }
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name(), c.hit);
        EXPECT_NEAR(hit->distance, c.distance, 1e-4);
        // The direction is normalized before it is scaled, as the expected distance does not count
        // multiples of the given vector.
        const Vec3 expectedPoint = c.ray.origin + c.ray.direction.normalized() * c.distance;
        EXPECT_NEAR((hit->point - expectedPoint).length(), 0, 1e-4);
    }
}

TEST_F(Physics3DTest, RaycastSkipsSwitchedOffAndInactiveBoxes) {
    SceneObject& near = box("Near", {0, 0, 5});
    SceneObject& middle = box("Middle", {0, 0, 10});
    box("Far", {0, 0, 15});
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    near.getComponent<BoxCollider3D>()->setEnabled(false);
    EXPECT_EQ(physics().raycast(ray)->object, &middle);
    middle.setActive(false);
    EXPECT_EQ(physics().raycast(ray)->object->name(), "Far");
}

TEST_F(Physics3DTest, RaycastRefusesABrokenRay) {
    // A direction without length, a negative reach and a NaN origin are each refused with an
    // exception, not reported as a miss.
    EXPECT_THROW(physics().raycast({{0, 0, 0}, {0, 0, 0}}), std::invalid_argument);
    EXPECT_THROW(physics().raycast({{0, 0, 0}, {0, 0, 1}}, -1), std::invalid_argument);
    EXPECT_THROW(physics().raycast({{NAN, 0, 0}, {0, 0, 1}}), std::invalid_argument);
}

TEST_F(Physics3DTest, RaycastFromScreenUsesTheMainCamera) {
    // With no main camera in the scene there is no ray to cast, and the answer is simply no hit.
    EXPECT_FALSE(physics().raycastFromScreen({960, 540}).has_value());
    SceneObject& cam = scene().createObject("Camera");
    cam.setTag("MainCamera");
    cam.addComponent<Camera>();
    box("Ahead", {0, 0, 8});
    const auto hit = physics().raycastFromScreen({960, 540}); // the middle of the default screen
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "Ahead");
    // The same camera and box, but the ray through the screen's corner passes the box by.
    EXPECT_FALSE(physics().raycastFromScreen({0, 0}).has_value());
}

TEST_F(Physics3DTest, TriggerVolumeReportsBeginAndEndIn3D) {
    SceneObject& target = box("Target", {0, 0, 0}, true);
    target.setTag("Colisor");
    SceneObject& mover = box("Mover", {5, 0, 0});
    // This box would overlap the target from the start; being switched off, it must cause no line
    // in any step.
    box("Solid", {-0.5F, 0, 0}).getComponent<BoxCollider3D>()->setEnabled(false);
    EXPECT_EQ(step(), Lines{});
    // The mover now spans x from 0.3 to 1.3 and reaches 0.2 into the target, which ends at 0.5.
    // One trigger is enough, so the mover may stay solid.
    mover.setPosition({0.8F, 0, 0});
    EXPECT_EQ(step(), (Lines{"Target begin Mover 3d", "Mover begin Target 3d"}));
    EXPECT_EQ(step(), Lines{});
    mover.setPosition({5, 0, 0});
    EXPECT_EQ(step(), (Lines{"Target end Mover 3d", "Mover end Target 3d"}));
}

TEST_F(Physics3DTest, TwoSolidBoxesMakeNoContact) {
    box("A", {0, 0, 0});
    box("B", {0.5F, 0, 0});
    EXPECT_EQ(step(), Lines{});
}

TEST_F(Physics3DTest, SwitchingATriggerOffEndsItsContact) {
    SceneObject& target = box("Target", {0, 0, 0}, true);
    box("Mover", {0.5F, 0, 0});
    step();
    // Only the collider goes off. Both recorders stay on, so both sides hear the end.
    target.getComponent<BoxCollider3D>()->setEnabled(false);
    EXPECT_EQ(step(), (Lines{"Target end Mover 3d", "Mover end Target 3d"}));
}

TEST(OrientedBox, OverlapIsExactForTurnedBoxes) {
    const Vec3 half{0.5F, 0.5F, 0.5F};
    // Turns the three unit axes by the rotation to get the box's own axes, which stay at right
    // angles and of length 1.
    const auto turned = [&](Vec3 at, Vec3 euler) {
        const Quat q = Quat::fromEuler(euler);
        return OrientedBox{at, {q.rotate({1, 0, 0}), q.rotate({0, 1, 0}), q.rotate({0, 0, 1})}, half};
    };
    struct Case {
        const char* name;
        OrientedBox a;
        OrientedBox b;
        bool overlaps;
    };
    // A unit box turned by 45 degrees reaches about 0.707 along x instead of 0.5. In the crossing
    // rows both boxes do, so they part at a distance of about 1.414: 1.45 is apart and 1.38
    // overlaps. In the row where corners miss, the centres are about 1.56 apart on the diagonal,
    // where each box reaches only 0.5.
    const Case cases[] = {
        {"overlapping", turned({}, {}), turned({0.9F, 0, 0}, {}), true},
        {"apart on a face axis", turned({}, {}), turned({1.1F, 0, 0}, {}), false},
        {"corner reaches in", turned({}, {}), turned({1.1F, 0, 0}, {0, 0, 45}), true},
        // The bounds overlap but the turned boxes do not.
        {"corners miss", turned({}, {0, 0, 45}), turned({1.1F, 1.1F, 0}, {0, 0, 45}), false},
        // Two crossing edges: only an axis across both edges separates them.
        {"edges cross apart", turned({}, {0, 0, 45}), turned({1.45F, 0, 0}, {0, 45, 0}), false},
        {"edges cross through", turned({}, {0, 0, 45}), turned({1.38F, 0, 0}, {0, 45, 0}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.overlaps(c.b), c.overlaps);
        // Asked both ways round, since the answer must not depend on which box is the caller.
        EXPECT_EQ(c.b.overlaps(c.a), c.overlaps);
    }
}

} // namespace
} // namespace lumora::testing
