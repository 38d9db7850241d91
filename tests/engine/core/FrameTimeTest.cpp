#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lumora {
namespace {

// Gives the frame times it is handed, one per frame.
class ScriptedClock final : public Clock {
public:
    explicit ScriptedClock(std::vector<double> times) : times_(std::move(times)) {}
    double now() override { return times_.at(next_++); }
    bool isVirtual() const override { return true; }

private:
    std::vector<double> times_;
    std::size_t next_ = 0;
};

TEST(FrameTime, SmoothedStepReadsASteadyStepExactlyAndDampsAStall) {
    EngineOptions steady;
    steady.clock = std::make_unique<VirtualClock>(0.02);
    Engine engine(std::move(steady));
    engine.advance(1);
    EXPECT_DOUBLE_EQ(engine.time().smoothDeltaTime, 0.02);

    EngineOptions stalled;
    // Steps of 0.02 s, then a wake after 5 s of idling, then 0.02 s again.
    stalled.clock = std::make_unique<ScriptedClock>(std::vector<double>{0, 0.02, 0.04, 5.04, 5.06});
    Engine other(std::move(stalled));
    for (int i = 0; i < 4; ++i) {
        other.runFrame();
    }
    EXPECT_DOUBLE_EQ(other.time().deltaTime, 5.0);
    // The stall counts as 0.1 s, a fifth of the way: 0.02 + 0.2 * 0.08.
    EXPECT_NEAR(other.time().smoothDeltaTime, 0.036, 1e-9);
    other.runFrame();
    EXPECT_LT(other.time().smoothDeltaTime, 0.036);
}

} // namespace
} // namespace lumora
