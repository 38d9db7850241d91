/*
 * Checks the camera's conversions between world and screen points, its pointer rays and the choice
 * of a scene's main camera. The fixture fixes the screen size that the expected numbers rest on,
 * and its helper puts a new camera into the active scene for each case. Screen points have their
 * origin at the bottom left, with y upwards and the depth in front of the camera as z.
 */
#include "engine/core/Camera.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace lumora {
namespace {

void expectNear(Vec3 actual, Vec3 expected, float tolerance = 1e-3F) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraTest : public ::testing::Test {
protected:
    CameraTest() {
        // With 200 by 100 the aspect is 2 and the centre of the screen lies at (100, 50).
        engine.screen().width = 200;
        engine.screen().height = 100;
    }

    // The reference belongs to the new object, so it ends with it. The tests that loop destroy the
    // object before making the next camera.
    Camera& camera(Vec3 at = {}, Vec3 euler = {}, bool orthographic = false) {
        SceneObject& o = engine.activeScene().createObject("Camera");
        o.setPosition(at);
        o.setEulerAngles(euler);
        auto* c = o.addComponent<Camera>();
        c->orthographic = orthographic;
        return *c;
    }

    Engine engine;
};

TEST_F(CameraTest, ProjectsKnownPoints) {
    struct Case {
        const char* name;
        Vec3 at;
        Vec3 euler;
        bool orthographic;
        float fieldOfView;
        Vec3 world;
        Vec3 screen;
    };
    const Case cases[] = {
        {"centre of view", {}, {}, false, 90, {0, 0, 10}, {100, 50, 10}},
        // At depth 10 a 90 degree view is 20 high and 40 wide (aspect 2).
        {"top edge, halfway right", {}, {}, false, 90, {10, 10, 10}, {150, 100, 10}},
        {"bottom-left corner", {}, {}, false, 90, {-20, -10, 10}, {0, 0, 10}},
        {"behind the camera", {}, {}, false, 90, {0, 0, -4}, {100, 50, -4}},
        // Orthographic size 5: 10 high, 20 wide, whatever the depth.
        {"orthographic", {}, {}, true, 90, {5, -5, 3}, {150, 0, 3}},
        // Turned round to look along -z: world +x is on the left.
        {"turned round", {0, 0, -10}, {0, 180, 0}, false, 90, {10, 0, -20}, {50, 50, 10}},
        {"looking down", {0, 10, 0}, {90, 0, 0}, false, 90, {0, 0, 10}, {100, 100, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Camera& cam = camera(c.at, c.euler, c.orthographic);
        cam.fieldOfView = c.fieldOfView;
        // For the second row the view reaches 20 to the right and 10 up at depth 10, so x = 10 is
        // halfway: 100 + 0.5 * 100 = 150, and y = 10 is the top edge, 100.
        expectNear(cam.worldToScreen(c.world), c.screen);
        expectNear(cam.screenToWorld(c.screen), c.world);
        cam.object().destroy();
    }
}

TEST_F(CameraTest, ScreenToWorldAndBackIsTheSamePoint) {
    struct Pose {
        Vec3 at;
        Vec3 euler;
        bool orthographic;
    };
    const Pose poses[] = {
        {{}, {}, false}, {{3, -2, 7}, {20, 135, -10}, false}, {{1, 1, 1}, {-30, 45, 60}, true}};
    // The z values are depths in front of the camera. The last point lies outside the screen,
    // which must convert just the same.
    const Vec3 points[] = {{0, 0, 1}, {200, 100, 50}, {37.5F, 81.25F, 3}, {-40, 160, 0.5F}};
    for (const Pose& pose : poses) {
        Camera& cam = camera(pose.at, pose.euler, pose.orthographic);
        for (const Vec3& p : points) {
            // A wider tolerance than the default, as float rounding from two conversions adds up
            // on values of a hundred or more.
            expectNear(cam.worldToScreen(cam.screenToWorld(p)), p, 1e-2F);
        }
        cam.object().destroy();
    }
}

TEST_F(CameraTest, ScreenRayStartsOnTheNearPlaneThroughThePoint) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Camera& cam = camera({1, 2, 3}, {10, 30, 0}, orthographic);
        const Ray ray = cam.screenRay({40, 70});
        EXPECT_NEAR(ray.direction.length(), 1, 1e-5);
        expectNear(ray.origin, cam.screenToWorld({40, 70, cam.nearClip}));
        const Vec3 far = cam.screenToWorld({40, 70, 25});
        // The direction has length 1, so the dot product is the distance along the ray to the
        // point nearest `far`. That point equals `far` only if the ray passes through it.
        const float along = (far - ray.origin).dot(ray.direction);
        expectNear(ray.at(along), far);
        cam.object().destroy();
    }
}

TEST_F(CameraTest, OrthographicPointerOnThePlaneZeroKeepsItsPlace) {
    // The painting screen's conversion: a screen point to the world, then z set to 0.
    Camera& cam = camera({0, 0, -10}, {}, true);
    // The view is 10 high and 20 wide: x = 150 is half of the way from centre to edge, so 0.5 * 10
    // = 5, and y = 25 is half of the way down, so -0.5 * 5 = -2.5.
    const Vec3 world = cam.screenToWorld({150, 25, 0});
    EXPECT_NEAR(world.x, 5, 1e-4);
    EXPECT_NEAR(world.y, -2.5F, 1e-4);
}

TEST_F(CameraTest, MainPrefersTheTaggedActiveCamera) {
    Scene& scene = engine.activeScene();
    EXPECT_EQ(Camera::main(scene), nullptr);
    // The untagged camera is made first, so choosing the other shows that the tag counts for more
    // than the order. It is still the fallback once the tagged object is inactive, and a disabled
    // camera is not chosen at all.
    Camera& first = camera();
    Camera& tagged = camera();
    tagged.object().setTag("MainCamera");
    EXPECT_EQ(Camera::main(scene), &tagged);
    tagged.object().setActive(false);
    EXPECT_EQ(Camera::main(scene), &first);
    first.setEnabled(false);
    EXPECT_EQ(Camera::main(scene), nullptr);
}

TEST_F(CameraTest, RefusesAScreenWithoutSize) {
    Camera& cam = camera();
    // Without a height there is no aspect ratio to project with, so the call throws instead of
    // returning a point.
    engine.screen().height = 0;
    EXPECT_THROW(cam.worldToScreen({0, 0, 1}), std::logic_error);
}

} // namespace
} // namespace lumora
