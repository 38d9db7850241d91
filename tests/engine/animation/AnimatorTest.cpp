/*
 * Drives an Animator through a state machine that is written as JSON into a temporary folder and
 * loaded from there. Parameters take effect when the next frame checks the transitions, while
 * play() changes state and pose at once. Results are read back from the state name, the frog's
 * position and the alpha on its child. Each test runs a frame before it gives the animator its
 * first command.
 */
#include "engine/animation/Animator.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "tests/engine/animation/AnimationFixture.h"

namespace lumora::testing {
namespace {

// Idle holds the frog at x = 0; Action moves it to x = 4 over 1 s; Hidden fades the body's
// sprite out over 0.51 s (a looping clip, its end between two frames) and after one play goes
// back to Idle.
class AnimatorTest : public AnimationFixture {
protected:
    AnimatorTest() {
        write("Anim/Idle.anim.json", R"({"loop": true, "tracks": [{"property": "localPosition",
            "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [0, 0, 0]}]}]})");
        writeMove("Anim/Action", 4, 1);
        // At 60 frames a second, frames fall at 0.5 s and 0.5167 s, so none lands on the end at
        // 0.51 s.
        write("Anim/Hidden.anim.json", R"({"loop": true, "tracks": [{"path": "Body", "property": "color",
            "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 0.51, "value": [1, 1, 1, 0]}]}]})");
        // The parameter Idle starts true, so clearing Action is enough to leave the Action state.
        // Transitions from "*" do not depend on the current state, and the one out of Hidden has
        // no condition but waits for a full play.
        write("Anim/Frog.states.json", R"({
            "parameters": [{"name": "Action", "type": "bool"}, {"name": "Idle", "type": "bool", "default": true},
                           {"name": "Off", "type": "trigger"}],
            "defaultState": "Idle",
            "states": [{"name": "Idle", "clip": "Anim/Idle"}, {"name": "Action", "clip": "Anim/Action"},
                       {"name": "Hidden", "clip": "Anim/Hidden"}, {"name": "Empty"}],
            "transitions": [
                {"from": "*", "to": "Action", "conditions": [{"parameter": "Action", "equals": true}]},
                {"from": "Action", "to": "Idle", "conditions": [{"parameter": "Idle", "equals": true},
                                                                {"parameter": "Action", "equals": false}]},
                {"from": "*", "to": "Hidden", "conditions": [{"parameter": "Off"}]},
                {"from": "Hidden", "to": "Idle", "exitTime": 1}
            ]})");
        // The sprite sits on the child because Hidden's colour track names the path "Body", taken
        // from the object that holds the Animator.
        sprite = body->addComponent<SpriteRenderer>();
        animator = frog->addComponent<Animator>();
        animator->stateMachine = engine.resources().load<AnimationStateMachine>("Anim/Frog");
    }

    SpriteRenderer* sprite = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, BoolParametersMoveBetweenStates) {
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    animator->setBool("Action", true);
    EXPECT_TRUE(animator->getBool("Action"));
    // Half of the 1 s clip gives x = 2; the 0.5 allowed on either side is worth about seven
    // frames.
    engine.advance(0.5);
    EXPECT_EQ(animator->currentStateName(), "Action");
    EXPECT_GT(frog->localPosition().x, 1.5F);
    EXPECT_LT(frog->localPosition().x, 2.5F);

    // Idle is already true by default, so it is Action still being true that holds the state here.
    animator->setBool("Idle", true);
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Action") << "both conditions must hold";
    animator->setBool("Action", false);
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    expectNear(frog->localPosition(), {0, 0, 0});
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheOneTransitionItFires) {
    engine.runFrame();
    animator->setTrigger("Off");
    EXPECT_TRUE(animator->getBool("Off"));
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Hidden");
    EXPECT_FALSE(animator->getBool("Off")) << "the trigger was used up";

    engine.advance(0.6); // Hidden ends after 0.51 s and hands back to Idle
    EXPECT_EQ(animator->currentStateName(), "Idle");
    // Idle has no colour track, so nothing overwrites this value. Wrapping the looping clip round
    // to 0.0067 s would leave alpha near 0.99 instead.
    EXPECT_NEAR(sprite->color.a, 0, 1e-3) << "the fade's last frame stays after it hands over";
    engine.advance(0.5);
    EXPECT_EQ(animator->currentStateName(), "Idle") << "a used trigger fired again";

    animator->setTrigger("Off");
    animator->resetTrigger("Off");
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle") << "a reset trigger fired";
}

TEST_F(AnimatorTest, PlayShowsThePoseAtOnceEvenWhenSwitchedOff) {
    engine.runFrame();
    animator->setEnabled(false);
    struct Case {
        float normalizedTime;
        float x;
    };
    // The clip's x is 4 times the normalized time, so 0.25 gives 1. No frame runs between the
    // calls, so each pose must come from play() itself, also when going backwards.
    for (const Case& c : {Case{1, 4}, Case{0.25F, 1}, Case{0, 0}, Case{1, 4}}) {
        SCOPED_TRACE(c.normalizedTime);
        animator->play("Action", c.normalizedTime);
        EXPECT_NEAR(frog->localPosition().x, c.x, 1e-4);
        EXPECT_EQ(animator->currentStateName(), "Action");
    }
    // Idle is true and Action false, so an enabled animator would go to Idle on the next frame and
    // put x back to 0.
    engine.advance(0.5);
    EXPECT_NEAR(frog->localPosition().x, 4, 1e-4) << "a switched-off animator moved";
    EXPECT_NEAR(animator->normalizedTime(), 1, 1e-6);

    // Idle loops: its end is still its last frame, not its first.
    animator->play("Idle", 1);
    EXPECT_NEAR(animator->normalizedTime(), 1, 1e-6);
}

TEST_F(AnimatorTest, SwitchedOffItPausesAndOnAgainItGoesOn) {
    engine.runFrame();
    animator->play("Hidden");
    engine.advance(0.25);
    const float alpha = sprite->color.a;
    animator->setEnabled(false);
    // One second is longer than the whole 0.51 s fade, so if time counted while switched off,
    // Hidden would have ended.
    engine.advance(1);
    EXPECT_FLOAT_EQ(sprite->color.a, alpha);
    EXPECT_EQ(animator->currentStateName(), "Hidden");
    animator->setEnabled(true);
    engine.advance(0.1);
    EXPECT_LT(sprite->color.a, alpha);
}

TEST_F(AnimatorTest, UnknownNamesChangeNothingAndSaySo) {
    Log::setEchoLevel(LogLevel::Warning);
    engine.runFrame();
    animator->setBool("Jump", true);
    animator->setBool("Off", true); // a trigger, not a bool
    animator->setTrigger("Action"); // a bool, not a trigger
    animator->play("Swim", 1);
    Log::setEchoLevel(LogLevel::Debug);
    // Had either mistyped call taken effect, this frame would move to Hidden or Action.
    engine.runFrame();
    EXPECT_EQ(animator->currentStateName(), "Idle");
    EXPECT_FALSE(animator->getBool("Action"));
    EXPECT_FALSE(animator->getBool("Jump"));
    EXPECT_TRUE(Log::contains("no parameter \"Jump\""));
    EXPECT_TRUE(Log::contains("\"Off\" is a trigger"));
    EXPECT_TRUE(Log::contains("\"Action\" is a bool"));
    EXPECT_TRUE(Log::contains("no state \"Swim\""));
}

TEST_F(AnimatorTest, ColourTracksReachMeshesToo) {
    body->removeComponent(*sprite);
    engine.runFrame();
    auto* mesh = body->addComponent<MeshRenderer>();
    // Half way through a fade from 1 to 0, alpha is 0.5.
    animator->play("Hidden", 0.5F);
    EXPECT_NEAR(mesh->color.a, 0.5F, 1e-4);
}

TEST_F(AnimatorTest, StatesWithoutAClipEndAtOnce) {
    engine.runFrame();
    animator->play("Empty");
    EXPECT_EQ(animator->currentStateName(), "Empty");
    // With no clip there is no length to divide by, so the state counts as fully played.
    EXPECT_DOUBLE_EQ(animator->normalizedTime(), 1);
}

} // namespace
} // namespace lumora::testing
