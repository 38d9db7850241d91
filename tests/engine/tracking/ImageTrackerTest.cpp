#include "engine/camera/VirtualCamera.h"
#include "engine/tracking/ImageTracker.h"

#include <gtest/gtest.h>

#include <string>

namespace lumora {
namespace {
constexpr double frameStep = 1.0 / 30;

const std::vector<ImageTarget>& pages() {
    static const std::vector<ImageTarget> loaded = [] {
        std::vector<ImageTarget> out;
        for (int i = 1; i <= 3; ++i) {
            out.push_back(ImageTarget::load(std::string(LUMORA_SOURCE_DIR) + "/content/print/Pagina_" +
                                                std::to_string(i) + ".png",
                                            0.21F));
        }
        return out;
    }();
    return loaded;
}

TrackerSettings settingsFor(const VirtualCamera& camera) {
    TrackerSettings s;
    s.intrinsics = camera.intrinsics();
    return s;
}

VirtualCamera cameraOn(int page, CameraScript script, CameraPose pose = {}) {
    VirtualCameraSettings s;
    s.script = script;
    s.pose = pose;
    return VirtualCamera(pages()[static_cast<std::size_t>(page)].picture, s);
}

struct PoseCase {
    const char* name;
    CameraPose pose;
    CameraLook look;
};

TEST(ImageTracker, CornersLieOnThePageUnderSeveralViews) {
    const CameraLook dim{0.8, 3.0, 0.4, 0};
    const PoseCase cases[] = {
        {"straight above", {0.4, 0, 90, 0, {0, 0}}, {}},
        {"tilted and rolled", {0.45, 35, 60, 20, {0, 0}}, {}},
        {"farther in dim light", {0.6, 15, 90, -10, {0, 0}}, dim},
        {"close, sideways", {0.3, 10, 0, 90, {0, 0}}, {}},
    };
    ImageTracker tracker(pages(), settingsFor(cameraOn(1, CameraScript::Still)));
    const VirtualCamera camera = cameraOn(1, CameraScript::Still);
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        tracker.reset();
        for (int f = 0; f < 8; ++f) {
            const VirtualFrame frame = camera.render(c.pose, c.look, f * frameStep, false);
            const TrackResult& r = tracker.process(frame.image, f * frameStep);
            ASSERT_TRUE(r.target.has_value()) << "frame " << f;
            EXPECT_EQ(*r.target, 1);
            EXPECT_LT(cornerDistance(*r.corners, *frame.corners), 3.0F) << "frame " << f;
        }
    }
}

TEST(ImageTracker, FindsNothingOnATableOfLooseStickersNorAPageItWasNotGiven) {
    VirtualCameraSettings s;
    s.script = CameraScript::PageFree;
    s.pose = {0.45, 25, 90, 0, {0, 0}};
    for (const auto& p : pages()) {
        s.stickerSources.push_back(p.picture);
    }
    s.stickers = 9;
    const VirtualCamera table(cv::Mat(), s);
    ImageTracker all(pages(), settingsFor(table));
    // Pages 1 and 3 only, shown page 2: a page it was not given is never taken for another.
    ImageTracker others({pages()[0], pages()[2]}, settingsFor(table));
    const VirtualCamera page2 = cameraOn(1, CameraScript::Orbit, {0.45, 30, 90, 0, {0, 0}});
    for (int f = 0; f < 60; ++f) {
        const double t = f * frameStep;
        EXPECT_FALSE(all.process(table.frame(t).image, t).target.has_value()) << "table frame " << f;
        EXPECT_FALSE(others.process(page2.frame(t).image, t).target.has_value()) << "page 2 frame " << f;
    }
}

TEST(ImageTracker, AStillPageStaysFound) {
    const VirtualCamera camera = cameraOn(2, CameraScript::Still, {0.5, 20, 90, 5, {0, 0}});
    ImageTracker tracker(pages(), settingsFor(camera));
    int found = 0;
    for (int f = 0; f < 300; ++f) {
        const double t = f * frameStep;
        const TrackResult& r = tracker.process(camera.frame(t).image, t);
        if (found > 0) {
            ASSERT_EQ(r.target, 2) << "lost at frame " << f;
        }
        found += r.target.has_value() ? 1 : 0;
    }
    EXPECT_GE(found, 298);
}

TEST(ImageTracker, APageThatLeavesIsLostWithinTheHysteresisAndFoundWhenItReturns) {
    // The slide: in (0-1 s), rest (1-3 s), out (3-4 s), away (4-6 s), in again.
    const VirtualCamera camera = cameraOn(0, CameraScript::Slide, {0.45, 0, 90, 0, {0, 0}});
    ImageTracker tracker(pages(), settingsFor(camera));
    double gone = -1;
    double lost = -1;
    double back = -1;
    for (int f = 0; f * frameStep < 6.9; ++f) {
        const double t = f * frameStep;
        const VirtualFrame frame = camera.frame(t);
        const TrackResult& r = tracker.process(frame.image, t);
        if (t > 3 && gone < 0 && frame.pageInView == 0) {
            gone = t;
        }
        if (gone >= 0 && lost < 0 && !r.target) {
            lost = t;
        }
        if (lost >= 0 && back < 0 && r.target == 0) {
            back = t;
        }
        if (t > 1.5 && t < 3) {
            EXPECT_EQ(r.target, 0) << "at rest, " << t << " s";
        }
    }
    ASSERT_GE(gone, 0);
    ASSERT_GE(lost, 0) << "never lost";
    EXPECT_LE(lost - gone, 0.25 + 2 * frameStep);
    ASSERT_GE(back, 0) << "not found again";
    EXPECT_LT(back, 6.6);
}

} // namespace
} // namespace lumora
