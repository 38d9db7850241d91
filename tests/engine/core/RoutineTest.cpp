/*
 * Checks when routines start, resume and stop, one frame of game time after another. A component
 * starts a routine, which runs at once to its first wait; later calls of runFrame() resume it when
 * that wait is over. The routines write into vectors and counters held by the test body, which
 * reads them between frames. Results depend on the exact number of frames run, so adding or
 * removing a runFrame() shifts the expected values.
 */
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <vector>

namespace lumora {
namespace {

// Runs at 10 frames per second of game time so frame numbers read easily.
class RoutineTest : public ::testing::Test {
protected:
    RoutineTest() : engine(EngineOptions{std::make_unique<VirtualClock>(0.1), 0.02, {}}) {}
    // Makes a new object on each call, so a test can deactivate or destroy one owner without
    // touching the others.
    Component& owner() {
        auto& obj = engine.activeScene().createObject("Owner");
        return *obj.addComponent<Component>();
    }
    std::uint64_t frame() const { return engine.time().frame; }
    Engine engine;
};

// The coroutine keeps references to the vector and the engine, so both must outlive it.
Routine record(std::vector<std::uint64_t>& frames, const Engine& engine, double seconds) {
    frames.push_back(engine.time().frame);
    co_await wait(seconds);
    frames.push_back(engine.time().frame);
}

TEST(Routines, WaitResumesOnTheFirstFrameAtWhichTheTimeHasPassed) {
    struct Case {
        double seconds;
        std::uint64_t framesLater;
    };
    // Counted from t = 0.1: a wait of 0.25 is due at 0.35, is still waiting at 0.2 and 0.3 and
    // resumes at 0.4, three frames later. A wait of 0 still costs one frame.
    for (const Case c : {Case{0, 1}, Case{0.1, 1}, Case{0.25, 3}, Case{2.0, 20}}) {
        Engine engine(EngineOptions{std::make_unique<VirtualClock>(0.1), 0.02, {}});
        engine.runFrame(); // t = 0
        engine.runFrame(); // t = 0.1
        const std::uint64_t startFrame = engine.time().frame;
        std::vector<std::uint64_t> frames;
        auto& obj = engine.activeScene().createObject("Owner");
        obj.addComponent<Component>()->startRoutine(record(frames, engine, c.seconds));
        ASSERT_EQ(frames.size(), 1U) << "runs at once up to its first wait";
        // The cap turns a wait that does not end into a failed assertion instead of a hang; the
        // longest case needs 20 frames.
        while (frames.size() < 2 && engine.time().frame < 100) {
            engine.runFrame();
        }
        ASSERT_EQ(frames.size(), 2U);
        EXPECT_EQ(frames[1] - startFrame, c.framesLater) << "wait " << c.seconds;
    }
}

Routine inner(std::vector<int>& trace) {
    trace.push_back(1);
    co_await nextFrame();
    trace.push_back(2);
}

// When inner ends, outer goes on in the same frame, so 2 and 3 arrive together. The trace then has
// four entries, and waitUntil holds until the test adds a fifth.
Routine outer(std::vector<int>& trace) {
    trace.push_back(0);
    co_await inner(trace);
    trace.push_back(3);
    co_await waitUntil([&] { return trace.size() >= 5; });
    trace.push_back(5);
}

TEST_F(RoutineTest, AwaitingAnotherRoutineRunsItToItsEnd) {
    std::vector<int> trace;
    owner().startRoutine(outer(trace));
    EXPECT_EQ(trace, (std::vector<int>{0, 1}));
    engine.runFrame();
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3}));
    trace.push_back(4);
    engine.runFrame();
    EXPECT_EQ(trace, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(engine.routines().count(), 0U);
}

Routine forever(int& ticks) {
    while (true) {
        ++ticks;
        co_await nextFrame();
    }
}

TEST_F(RoutineTest, StopWhenObjectIsDeactivatedOrDestroyedOrAsked) {
    int a = 0;
    int b = 0;
    int c = 0;
    Component& ca = owner();
    Component& cb = owner();
    Component& cc = owner();
    ca.startRoutine(forever(a));
    cb.startRoutine(forever(b));
    cc.startRoutine(forever(c));
    // Each counter is 1 from its start and 2 after this frame, so a higher value below means a
    // resume after the request to stop.
    engine.runFrame();
    ca.object().setActive(false);
    cb.object().destroy();
    cc.stopAllRoutines();
    engine.runFrame();
    engine.runFrame();
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 3) << "destroyed at the end of the frame, so it ran that frame";
    EXPECT_EQ(c, 2);
    EXPECT_EQ(engine.routines().count(), 0U);
}

Routine deactivateSelf(SceneObject& obj, int& after) {
    co_await nextFrame();
    obj.setActive(false);
    ++after; // the frame stays alive until the routine suspends or ends
    co_await nextFrame();
    ++after;
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectStopsSafely) {
    int after = 0;
    Component& c = owner();
    c.startRoutine(deactivateSelf(c.object(), after));
    engine.runFrame();
    engine.runFrame();
    // The line after setActive(false) still ran, but the second nextFrame() did not resume.
    EXPECT_EQ(after, 1);
    EXPECT_EQ(engine.routines().count(), 0U);
}

Routine realAndEnd(std::vector<std::string>& trace) {
    co_await waitRealtime(0.15);
    trace.emplace_back("real");
    co_await endOfFrame();
    trace.emplace_back("end");
}

TEST_F(RoutineTest, RealtimeAndEndOfFrameWaits) {
    std::vector<std::string> trace;
    owner().startRoutine(realAndEnd(trace));
    engine.runFrame(); // real time 0
    engine.runFrame(); // 0.1
    // The wait is due at 0.15, so 0.1 is too early and 0.2 is the first frame past it.
    EXPECT_TRUE(trace.empty());
    engine.runFrame(); // 0.2
    EXPECT_EQ(trace, (std::vector<std::string>{"real", "end"})) << "end of frame resumes in the same frame";
}

TEST_F(RoutineTest, InactiveObjectStartsNoRoutine) {
    int ticks = 0;
    Component& c = owner();
    c.object().setActive(false);
    // The id 0 stands for no routine. Calling forever() by itself runs none of its body, or ticks
    // would be 1.
    EXPECT_EQ(c.startRoutine(forever(ticks)), 0U);
    EXPECT_EQ(ticks, 0);
}

TEST_F(RoutineTest, SleepingLoopKnowsWhenTheNextThingIsDue) {
    engine.runFrame();
    EXPECT_EQ(engine.secondsUntilDue(), -1) << "nothing scheduled";
    int ticks = 0;
    // The counter is a parameter, not a capture: the coroutine frame keeps parameters, while
    // captures would live in the lambda object, which is gone after this statement.
    owner().startRoutine([](int& n) -> Routine {
        co_await wait(1.0);
        ++n;
    }(ticks));
    engine.runFrame();
    EXPECT_NEAR(engine.secondsUntilDue(), 0.9, 1e-6);
    engine.keepFramesComing(0.3);
    EXPECT_EQ(engine.secondsUntilDue(), 0) << "a fade drawn from the clock needs every frame";
    // The time goes from 0.1 to 0.5, past the 0.3 seconds of requested frames, so the routine due
    // at 1.0 decides again.
    engine.advance(0.4);
    EXPECT_NEAR(engine.secondsUntilDue(), 0.5, 1e-6);
}

} // namespace
} // namespace lumora
