/*
 * Runs tweens of scene objects through a whole engine, from a property name and target values to
 * what the object reads back. The fixture installs the tweens and runs one frame before a test
 * starts; the tests then start tweens, advance engine time and compare the object's state. Covered
 * are landing on the target, the direction of rotation, destruction in mid-tween and refused
 * requests.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/tween/ObjectTweens.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lumora {
namespace {

class ObjectTweens : public ::testing::Test {
protected:
    ObjectTweens() : engine(EngineOptions{std::make_unique<VirtualClock>(0.1), 0.02, {}}) {
        installTweens(engine);
        engine.runFrame();
    }
    Engine engine;
};

TEST_F(ObjectTweens, NamedPropertiesEndExactlyOnTheirTargets) {
    auto& panel = engine.activeScene().createObject("Panel");
    panel.ensureUiRect().anchoredPosition = {3, 4};
    tweenProperty(panel, "anchoredPosition", {-5000, 0}, 0.4, 27);
    tweenProperty(panel, "localScale", {0, 0, 0}, 0.6, 10);
    tweenProperty(panel, "rotation", {0, 0, 90}, 0.3, 0);
    engine.runFrame();
    EXPECT_NE(panel.anchoredPosition(), (Vec2{3, 4})) << "moves in the first frame";
    // One second outlasts the longest of the three tweens, 0.6 seconds.
    engine.advance(1.0);
    EXPECT_EQ(panel.anchoredPosition(), (Vec2{-5000, 0}));
    EXPECT_EQ(panel.localScale(), (Vec3{0, 0, 0}));
    EXPECT_NEAR(panel.eulerAngles().z, 90, 1e-3);
}

TEST_F(ObjectTweens, RotationTurnsFromTheCurrentAnglesToTheTargetAsWritten) {
    struct Turn {
        float from;
        float to;
        float halfway; // z at half time
    };
    // Halfway is the plain average of from and to: 90 to 450 passes 270, which equals the listed
    // -90 round the circle.
    const Turn turns[] = {
        {0, 270, 135},   // three quarters forward, not a quarter back
        {0, 360, 180},   // a full circle, not standing still
        {0, -90, -45},   // backwards as written
        {90, 450, -90},  // a full circle from a quarter turn: through 270
        {0, 90, 45},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(std::to_string(t.from) + " -> " + std::to_string(t.to));
        auto& spinner = engine.activeScene().createObject("Roda");
        spinner.setEulerAngles({0, 0, t.from});
        tweenProperty(spinner, "rotation", {0, 0, t.to}, 1.0, 0);
        // Angles are compared round the circle: the object reads them back in [0, 360).
        const auto apart = [](float a, float b) { return std::abs(std::remainder(a - b, 360.0F)); };
        engine.advance(0.5);
        EXPECT_LT(apart(spinner.eulerAngles().z, t.halfway), 0.5F) << spinner.eulerAngles().z;
        // 0.5 + 0.6 seconds goes past the one-second duration, so this checks the landing.
        engine.advance(0.6);
        EXPECT_LT(apart(spinner.eulerAngles().z, t.to), 1e-2F) << spinner.eulerAngles().z;
        spinner.destroy();
        engine.runFrame();
    }
}

TEST_F(ObjectTweens, DestroyedObjectIsLeftAloneAndBadRequestsAreRefused) {
    auto& box = engine.activeScene().createObject("Box");
    bool completed = false;
    tweenProperty(box, "localPosition", {10, 0, 0}, 1.0, 4, [&] { completed = true; });
    engine.runFrame();
    box.destroy();
    engine.advance(2.0);
    EXPECT_TRUE(completed) << "the tween runs out without touching the object";
    // Only errors are echoed while the expected refusals happen; the message must still be found
    // in the log afterwards.
    Log::setEchoLevel(LogLevel::Error);
    auto& other = engine.activeScene().createObject("Other");
    EXPECT_EQ(tweenProperty(other, "colour", {1}, 1.0, 0), TweenId::none);
    // A scale takes three values, so two are refused rather than padded.
    EXPECT_EQ(tweenProperty(other, "localScale", {1, 2}, 1.0, 0), TweenId::none);
    Log::setEchoLevel(LogLevel::Info);
    EXPECT_TRUE(Log::contains("cannot tween \"colour\" of Other"));
}

} // namespace
} // namespace lumora
