/*
 * Plays clips on the frog through a SimpleAnimation and checks when the component writes the
 * position and when it leaves the object alone. Enabling it or calling play() applies the first
 * pose at once, and later frames advance it. AnimationActivity tells whether an animation moved
 * something in the current frame.
 */
#include "engine/animation/SimpleAnimation.h"

#include "engine/animation/AnimationActivity.h"
#include "tests/engine/animation/AnimationFixture.h"

namespace lumora::testing {
namespace {

class SimpleAnimationTest : public AnimationFixture {
protected:
    SimpleAnimationTest() {
        writeMove("Anim/Slide", 3, 0.5F);
        writeMove("Anim/Spin", -2, 1, true);
        animation = frog->addComponent<SimpleAnimation>();
        // Switched off before it has clips, so each test chooses when playback may begin.
        animation->setEnabled(false);
        animation->clip = engine.resources().load<AnimationClip>("Anim/Slide");
        animation->clips = {engine.resources().load<AnimationClip>("Anim/Spin")};
    }

    bool movedThisFrame() const {
        return engine.service<AnimationActivity>().movedInFrame(engine.time().frame);
    }

    SimpleAnimation* animation = nullptr;
};

TEST_F(SimpleAnimationTest, DefaultClipPlaysFromItsStartToItsEndWhenEnabled) {
    // A position away from the clip's first key shows that enabling alone, with no frame run, puts
    // the frog at 0.
    frog->setLocalPosition({9, 9, 9});
    engine.runFrame();
    animation->setEnabled(true); // playAutomatically
    EXPECT_TRUE(animation->isPlaying("Slide"));
    expectNear(frog->localPosition(), {0, 0, 0});
    engine.advance(0.25);
    EXPECT_TRUE(movedThisFrame());
    EXPECT_GT(frog->localPosition().x, 1);
    EXPECT_LT(frog->localPosition().x, 2);

    // 0.55 s have now passed, beyond the clip's 0.5 s, so the position stays on the last key.
    engine.advance(0.3);
    EXPECT_FALSE(animation->isPlaying());
    expectNear(frog->localPosition(), {3, 0, 0});
    frog->setLocalPosition({5, 0, 0});
    engine.advance(0.2);
    EXPECT_FALSE(movedThisFrame());
    EXPECT_FLOAT_EQ(frog->localPosition().x, 5) << "a finished clip still holds the object";

    animation->play();
    expectNear(frog->localPosition(), {0, 0, 0});
    EXPECT_TRUE(animation->isPlaying());
}

TEST_F(SimpleAnimationTest, PlaysListedClipsByNameAndLoopsThem) {
    // Set before enabling, because enabling is what starts the default clip.
    animation->playAutomatically = false;
    animation->setEnabled(true);
    engine.runFrame();
    EXPECT_FALSE(animation->isPlaying()) << "started without playAutomatically";
    animation->play("Spin");
    engine.advance(2.5);
    EXPECT_TRUE(animation->isPlaying("Spin"));
    EXPECT_FALSE(animation->isPlaying("Slide"));
    // After 2.5 s of a 1 s loop, half a play remains: -2 * 0.5 = -1. The tolerance is worth 1.5
    // frames.
    EXPECT_NEAR(frog->localPosition().x, -1, 0.05) << "half way through its third play";

    animation->stop();
    const float x = frog->localPosition().x;
    engine.advance(0.3);
    EXPECT_FLOAT_EQ(frog->localPosition().x, x);

    Log::setEchoLevel(LogLevel::Warning);
    animation->play("Swim");
    Log::setEchoLevel(LogLevel::Debug);
    EXPECT_TRUE(Log::contains("no clip \"Swim\""));
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(SimpleAnimationTest, SwitchedOffItStopsAdvancing) {
    animation->setEnabled(true);
    engine.advance(0.1);
    animation->setEnabled(false);
    const float x = frog->localPosition().x;
    // Longer than the clip, so playback would have finished had its time gone on.
    engine.advance(1);
    EXPECT_FLOAT_EQ(frog->localPosition().x, x);
    EXPECT_TRUE(animation->isPlaying()) << "paused, not stopped";
}

} // namespace
} // namespace lumora::testing
