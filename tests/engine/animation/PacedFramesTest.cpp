#include "engine/animation/SimpleAnimation.h"
#include "engine/tween/ObjectTweens.h"
#include "tests/engine/animation/AnimationFixture.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace lumora::testing {
namespace {

// Frame times at a given spacing, as a window paced at a display's refresh sees them.
class SpacedClock final : public Clock {
public:
    explicit SpacedClock(std::vector<double> gaps) : gaps_(std::move(gaps)) {}
    double now() override {
        const double at = now_;
        now_ += gaps_[next_++ % gaps_.size()];
        return at;
    }
    bool isVirtual() const override { return false; }

private:
    std::vector<double> gaps_;
    std::size_t next_ = 0;
    double now_ = 0;
};

// Pacing makes frames fewer, not motion slower: a tween and a clip stand where the clock says,
// at 60 frames a second, at 240, and at uneven gaps (a frame late now and then).
TEST(PacedFrames, TweensAndClipsAdvanceByTheClockNotByTheFrameCount) {
    struct Pace {
        const char* name;
        std::vector<double> gaps;
    };
    const Pace paces[] = {
        {"60 Hz", {1.0 / 60}},
        {"240 Hz", {1.0 / 240}},
        {"uneven", {1.0 / 60, 1.0 / 60, 2.0 / 60, 1.0 / 144, 1.0 / 30}},
    };
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        TempFolder folder;
        std::filesystem::create_directories(folder / "Anim");
        std::ofstream(folder / "Anim" / "Slide.anim.json")
            << R"({"loop": false, "tracks": [{"property": "localPosition", "keys": [)"
               R"({"time": 0, "value": [0, 0, 0]}, {"time": 2, "value": [10, 0, 0]}]}]})";
        Engine engine(EngineOptions{std::make_unique<SpacedClock>(pace.gaps), 0.02, folder.path()});
        installTweens(engine);
        installAnimation(engine);
        SceneObject& panel = engine.activeScene().createObject("Panel");
        panel.ensureUiRect();
        SceneObject& frog = engine.activeScene().createObject("Frog");
        auto* animation = frog.addComponent<SimpleAnimation>();
        animation->clip = engine.resources().load<AnimationClip>("Anim/Slide");
        ASSERT_NE(animation->clip, nullptr);
        engine.runFrame();
        tweenProperty(panel, "anchoredPosition", {100, 0}, 1.0, 0);
        animation->play();
        const double start = engine.time().realTime;

        while (engine.time().realTime - start < 0.75) {
            engine.runFrame();
        }
        const double elapsed = engine.time().realTime - start;
        EXPECT_NEAR(panel.anchoredPosition().x, 100 * elapsed, 1e-3);
        EXPECT_NEAR(frog.localPosition().x, 5 * elapsed, 1e-3);
    }
}

} // namespace
} // namespace lumora::testing
