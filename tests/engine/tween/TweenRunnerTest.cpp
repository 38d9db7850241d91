/*
 * Drives the tween runner directly with hand-picked time steps and no engine. A Property builds
 * specs whose getter and setter work on its own vector and count their calls, so a test can tell
 * when the runner reads or writes. A test starts specs, calls advance and checks values, counts
 * and running state. Together the tests fix the landing frame, replacement by owner and property,
 * cancelling, callbacks that change the runner during a pass, and rejected input.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/core/Log.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <vector>

namespace lumora {
namespace {

// A value reached through a getter and a setter, as a bound scene property will be.
struct Property {
    std::vector<float> value;
    int reads = 0;
    int writes = 0;

    // Both lambdas capture this, so the Property must neither move nor die while the tween can
    // still run.
    TweenSpec tween(std::vector<float> target, double duration, EaseKind ease = EaseKind::linear,
                    std::string property = "localScale") {
        TweenSpec request;
        request.get = [this] {
            ++reads;
            return value;
        };
        request.set = [this](const float* values) {
            ++writes;
            // The setter gets no length, so it copies as many floats as the property already
            // holds.
            value.assign(values, values + value.size());
        };
        request.target = std::move(target);
        request.duration = duration;
        request.ease = ease;
        request.owner = this;
        request.property = std::move(property);
        return request;
    }
};

class TweenRunnerTest : public testing::Test {
protected:
    // The log is shared between tests; messages left from an earlier one would upset the contains
    // and count checks.
    void SetUp() override { Log::clear(); }
    void advanceTimes(int frames, double dt) {
        for (int i = 0; i < frames; ++i) {
            runner.advance(dt);
        }
    }
    TweenRunner runner;
};

struct Landing {
    double duration;
    double dt;
    int frames; // advances until the tween has landed
    EaseKind ease;
};

class TweenRunnerLanding : public TweenRunnerTest, public testing::WithParamInterface<Landing> {};

TEST_P(TweenRunnerLanding, EndsExactlyOnTargetOnTheDueFrame) {
    const Landing& c = GetParam();
    Property scale{{0.1f, 0.2f, 0.3f}};
    const std::vector<float> target{1.7f, -3.3f, 12345.678f};
    const TweenId id = runner.start(scale.tween(target, c.duration, c.ease));

    // One frame short, the tween must still be running and off target; where frames is 1 this
    // looks at the state before the first advance.
    advanceTimes(c.frames - 1, c.dt);
    EXPECT_TRUE(runner.isRunning(id));
    EXPECT_NE(scale.value, target);

    runner.advance(c.dt);
    EXPECT_FALSE(runner.isRunning(id));
    EXPECT_EQ(runner.count(), 0u);
    EXPECT_EQ(scale.value, target); // bitwise equal, no drift
    // One write for each advance, the landing included, and none after it.
    EXPECT_EQ(scale.writes, c.frames);

    runner.advance(c.dt);
    EXPECT_EQ(scale.writes, c.frames);
}

// The frame count is the duration over dt, rounded up: 0.25 / 0.1 gives 3. Two durations are
// floats widened to double, and 0.3f is about 0.300000012, a little more than three steps of 0.1,
// yet it must land on frame 3; a strict comparison of elapsed time with duration would take a
// fourth.
INSTANTIATE_TEST_SUITE_P(Durations, TweenRunnerLanding,
                         testing::Values(Landing{1.0, 1.0 / 60.0, 60, EaseKind::linear},
                                         Landing{0.4f, 1.0 / 60.0, 24, EaseKind::backInOut},
                                         Landing{0.3f, 0.1, 3, EaseKind::quartIn},
                                         Landing{0.25, 0.1, 3, EaseKind::elasticOut},
                                         Landing{2.0, 0.7, 3, EaseKind::bounceInOut},
                                         Landing{0.01, 1.0 / 30.0, 1, EaseKind::spring}));

TEST_F(TweenRunnerTest, MovesAlongItsEaseFromTheFirstAdvance) {
    Property position{{2.0f, 10.0f}};
    runner.start(position.tween({6.0f, 0.0f}, 1.0, EaseKind::linear, "anchoredPosition"));
    runner.advance(0.25);
    EXPECT_FLOAT_EQ(position.value[0], 3.0f);
    EXPECT_FLOAT_EQ(position.value[1], 7.5f);

    Property scale{{2.0f}};
    runner.start(scale.tween({6.0f}, 1.0, EaseKind::quartIn));
    runner.advance(0.5);
    // Half time to the fourth power is 0.0625, a sixteenth of the way from 2 to 6.
    EXPECT_FLOAT_EQ(scale.value[0], 2.0f + 4.0f * 0.0625f);
}

TEST_F(TweenRunnerTest, ReadsTheStartValueWhenItStartsRunning) {
    Property scale{{1.0f}};
    runner.start(scale.tween({3.0f}, 1.0));
    EXPECT_EQ(scale.reads, 0);

    scale.value = {2.0f}; // moved between start() and the next frame
    runner.advance(0.5);
    // Halfway from 2 to 3; had start() taken the value 1, this would be 2.
    EXPECT_FLOAT_EQ(scale.value[0], 2.5f);

    scale.value = {100.0f}; // the start is not read again
    runner.advance(0.25);
    EXPECT_FLOAT_EQ(scale.value[0], 2.75f);
    EXPECT_EQ(scale.reads, 1);
}

TEST_F(TweenRunnerTest, SecondTweenOfAPropertyReplacesTheRunningOne) {
    Property position{{0.0f}};
    Property other{{0.0f}};
    int firstCompleted = 0;
    TweenSpec first = position.tween({10.0f}, 1.0, EaseKind::linear, "anchoredPosition");
    first.onComplete = [&] { ++firstCompleted; };
    const TweenId firstId = runner.start(std::move(first));
    // This tween writes the same vector as the first. It runs after it, so it reads 5 as its start
    // and goes from 5 to 5; the assertion at 0.5 seconds depends on tweens running in start order.
    runner.start(position.tween({5.0f}, 1.0, EaseKind::linear, "localScale"));
    runner.start(other.tween({10.0f}, 1.0, EaseKind::linear, "anchoredPosition"));
    runner.advance(0.5);
    ASSERT_FLOAT_EQ(position.value[0], 5.0f);

    const TweenId secondId = runner.start(position.tween({0.0f}, 1.0, EaseKind::linear, "anchoredPosition"));
    EXPECT_FALSE(runner.isRunning(firstId));
    EXPECT_TRUE(runner.isRunning(secondId));
    EXPECT_EQ(runner.count(), 3u); // another property or another owner is left alone

    runner.advance(0.5); // the first would have landed on 10 now; the second runs from 5
    EXPECT_FLOAT_EQ(position.value[0], 2.5f);
    runner.advance(0.5);
    EXPECT_EQ(position.value[0], 0.0f);
    EXPECT_EQ(firstCompleted, 0);
}

TEST_F(TweenRunnerTest, CancelOwnerStopsItsTweensWithoutTouchingIt) {
    Property gone{{0.0f, 0.0f}};
    Property kept{{0.0f}};
    bool goneCompleted = false;
    // Uses a different property name from the later start, so both tweens exist when the owner is
    // cancelled.
    TweenSpec running = gone.tween({1.0f, 1.0f}, 1.0, EaseKind::linear, "anchoredPosition");
    running.onComplete = [&] { goneCompleted = true; };
    runner.start(std::move(running));
    runner.advance(0.5);
    runner.start(gone.tween({4.0f, 4.0f}, 1.0)); // not begun yet: must not be read either
    runner.start(kept.tween({1.0f}, 1.0));
    const int reads = gone.reads;
    const int writes = gone.writes;

    runner.cancelOwner(&gone);
    EXPECT_EQ(runner.count(), 1u);
    // 1.5 seconds is more than either cancelled tween had left, so a surviving one would show.
    advanceTimes(3, 0.5);
    EXPECT_EQ(gone.reads, reads);
    EXPECT_EQ(gone.writes, writes);
    EXPECT_FALSE(goneCompleted);
    EXPECT_EQ(kept.value[0], 1.0f);
}

class TweenRunnerNoDuration : public TweenRunnerTest, public testing::WithParamInterface<double> {};

TEST_P(TweenRunnerNoDuration, SetsTheEndOnTheNextAdvance) {
    Property rotation{{10.0f, 20.0f, 30.0f}};
    int completed = 0;
    TweenSpec request = rotation.tween({1.0f, 2.0f, 3.0f}, GetParam());
    request.onComplete = [&] { ++completed; };
    runner.start(std::move(request));
    EXPECT_EQ(rotation.writes, 0);

    runner.advance(0.0);
    EXPECT_EQ(rotation.value, (std::vector<float>{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(runner.count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ZeroAndNegative, TweenRunnerNoDuration, testing::Values(0.0, -1.0));

TEST_F(TweenRunnerTest, OnCompleteRunsOnceAfterTheEndIsSet) {
    Property scale{{0.0f}};
    int completed = 0;
    TweenSpec request = scale.tween({2.0f}, 0.3);
    // Captured by reference because start() returns the id only after the callback has been handed
    // over.
    TweenId id = TweenId::none;
    request.onComplete = [&] {
        ++completed;
        EXPECT_EQ(scale.value[0], 2.0f);
        EXPECT_FALSE(runner.isRunning(id));
        EXPECT_EQ(runner.count(), 0u);
    };
    id = runner.start(std::move(request));
    // Lands on the third advance; the other seven must not call back again.
    advanceTimes(10, 0.1);
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenRunnerTest, ATweenStartedByACallbackMovesFromTheNextAdvance) {
    Property scale{{0.0f}};
    // Sized once: the tweens started below hold the addresses of its elements.
    std::vector<Property> crowd(64, Property{{0.0f}});
    TweenSpec first = scale.tween({1.0f}, 0.5);
    first.onComplete = [&] {
        runner.start(scale.tween({3.0f}, 1.0));
        for (auto& p : crowd) { // enough starts to move the runner's storage mid-pass
            runner.start(p.tween({1.0f}, 1.0));
        }
    };
    runner.start(std::move(first));
    runner.advance(0.5);
    // Still 1, because the new tween must not take part in the pass that started it. The count is
    // that tween plus the 64 of the crowd.
    EXPECT_EQ(scale.value[0], 1.0f);
    EXPECT_EQ(runner.count(), 65u);

    runner.advance(0.5);
    EXPECT_FLOAT_EQ(scale.value[0], 2.0f);
    EXPECT_FLOAT_EQ(crowd.back().value[0], 0.5f);
}

// A binding that finds its object gone cancels the owner from inside its own callback.
TEST_F(TweenRunnerTest, ACallbackMayCancelItsOwnTween) {
    Property readGone{{0.0f}};
    TweenSpec reading = readGone.tween({1.0f}, 1.0);
    // The getter cancels and returns nothing, so the runner has to notice the cancellation before
    // it judges the size.
    reading.get = [&] {
        runner.cancelOwner(&readGone);
        return std::vector<float>{};
    };
    runner.start(std::move(reading));

    Property writeGone{{0.0f}};
    bool completed = false;
    TweenSpec writing = writeGone.tween({1.0f}, 0.0);
    // With zero duration this write is the landing one, so cancelling here must also suppress
    // onComplete.
    writing.set = [&](const float*) { runner.cancelOwner(&writeGone); };
    writing.onComplete = [&] { completed = true; };
    runner.start(std::move(writing));

    runner.advance(0.1);
    EXPECT_EQ(runner.count(), 0u);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(Log::contains("tween localScale"));
}

TEST_F(TweenRunnerTest, RejectsIncompleteTweens) {
    Property p{{0.0f}};
    // Each entry spoils one field of a valid spec, so a missing throw points at one check. The
    // lambdas capture nothing and so fit a function pointer.
    const std::vector<void (*)(TweenSpec&)> breakages = {
        [](TweenSpec& s) { s.get = nullptr; },
        [](TweenSpec& s) { s.set = nullptr; },
        [](TweenSpec& s) { s.target.clear(); },
        [](TweenSpec& s) { s.target.assign(5, 1.0f); },
        [](TweenSpec& s) { s.owner = nullptr; },
        [](TweenSpec& s) { s.property.clear(); },
        [](TweenSpec& s) { s.duration = std::numeric_limits<double>::quiet_NaN(); },
        [](TweenSpec& s) { s.duration = std::numeric_limits<double>::infinity(); },
    };
    for (std::size_t i = 0; i < breakages.size(); ++i) {
        TweenSpec request = p.tween({1.0f}, 1.0);
        breakages[i](request);
        EXPECT_THROW(runner.start(std::move(request)), std::invalid_argument) << "case " << i;
    }
    EXPECT_EQ(runner.count(), 0u);
    // Zero is a valid step, as the no-duration test shows; negative and NaN steps are not.
    EXPECT_THROW(runner.advance(-0.1), std::invalid_argument);
    EXPECT_THROW(runner.advance(std::numeric_limits<double>::quiet_NaN()), std::invalid_argument);
}

TEST_F(TweenRunnerTest, DropsATweenWhosePropertyHasAnotherSize) {
    Property position{{1.0f, 2.0f}};
    runner.start(position.tween({5.0f, 5.0f, 5.0f}, 1.0, EaseKind::linear, "localPosition"));
    runner.advance(0.1);
    EXPECT_EQ(runner.count(), 0u);
    // The mismatch is found on the first advance, before anything is written.
    EXPECT_EQ(position.writes, 0);
    EXPECT_TRUE(Log::contains("tween localPosition: the property has 2 values but the target 3"));
}

TEST_F(TweenRunnerTest, ReportsAnUnknownEaseOnceAndEasesLinearly) {
    Property scale{{0.0f}};
    runner.start(scale.tween({4.0f}, 1.0, static_cast<EaseKind>(99)));
    advanceTimes(2, 0.25);
    EXPECT_FLOAT_EQ(scale.value[0], 2.0f);
    // Two advances, one message: the report is not repeated for each frame.
    EXPECT_EQ(Log::count("unknown ease kind 99"), 1u);
}

} // namespace
} // namespace lumora
