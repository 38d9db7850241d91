/*
 * Runs the image tracker on frames rendered by a virtual camera, whose known corner positions and
 * page visibility serve as the truth. The printed pages are loaded once, and trackers are cached
 * by the list of pages they know, then reset whenever a test asks for one. Tests feed frames with
 * rising times and check the reported page, its corners, and how soon it is lost and found again.
 * The threaded test builds its own tracker, because its settings differ from those of the cached
 * ones.
 */
#include "engine/camera/PrintedPage.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/tracking/ImageTracker.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

namespace lumora {
namespace {
#ifdef LUMORA_SANITIZED
constexpr bool sanitized = true;
#else
constexpr bool sanitized = false;
#endif
constexpr double frameStep = 1.0 / 30;
// The long runs: a still page for 300 frames (100 under the sanitizers), a slide at 30 (15) frames a second.
constexpr int stillFrames = sanitized ? 100 : 300;
constexpr double slideStep = sanitized ? 1.0 / 15 : frameStep;

// Indices count from 0 while the printed pages count from 1, so index 1 here is page 2. The
// trackers that know all pages report the same indices.
const std::vector<ImageTarget>& pages() {
    static const std::vector<ImageTarget> loaded = [] {
        std::vector<ImageTarget> out;
        for (int i = 1; i <= 3; ++i) {
            out.push_back(ImageTarget::printed(PrintedPage::load(LUMORA_SOURCE_DIR "/content/print", i)));
        }
        return out;
    }();
    return loaded;
}

// Built once and reset for each use: indexing the pages is the slow part.
ImageTracker& trackerOf(const std::vector<int>& which) {
    // The key is the list in its given order, and a target number is a position in that list: in
    // {0, 2}, target 1 would be page 3. The trackers outlive the single tests, so references to
    // them stay good.
    static std::map<std::vector<int>, std::unique_ptr<ImageTracker>> built;
    auto& t = built[which];
    if (!t) {
        std::vector<ImageTarget> chosen;
        for (const int i : which) {
            chosen.push_back(pages()[static_cast<std::size_t>(i)]);
        }
        TrackerSettings s;
        // A camera without a picture is enough to read the lens values. They fit the other cameras
        // here because none of them changes the lens settings.
        s.intrinsics = VirtualCamera(cv::Mat(), {}).intrinsics();
        t = std::make_unique<ImageTracker>(std::move(chosen), s);
    }
    // Clears what an earlier test left behind. Asking twice for the same list gives the same
    // tracker, so the second call also resets it for whoever holds the first reference.
    t->reset();
    return *t;
}

ImageTracker& allPages() { return trackerOf({0, 1, 2}); }

VirtualCamera cameraOn(int page, CameraScript script, CameraPose pose = {}) {
    VirtualCameraSettings s;
    s.script = script;
    s.pose = pose;
    s.pageWidth = pages()[static_cast<std::size_t>(page)].width;
    return VirtualCamera(pages()[static_cast<std::size_t>(page)].picture, s);
}

// One view to check; a case that names no page films index 1.
struct PoseCase {
    const char* name;
    CameraPose pose;
    CameraLook look;
    int page = 1;
};

TEST(ImageTracker, CornersLieOnThePageUnderSeveralViews) {
    const CameraLook dim{0.8, 3.0, 0.4, 0};
    const PoseCase cases[] = {
        {"straight above", {0.4, 0, 90, 0, {0, 0}}, {}},
        {"tilted and rolled", {0.45, 35, 60, 20, {0, 0}}, {}},
        {"farther in dim light", {0.6, 15, 90, -10, {0, 0}}, dim},
        {"close, sideways", {0.3, 10, 0, 90, {0, 0}}, {}},
        // Small and steep, its far half shows hardly a feature.
        {"far, tilted far back in dim light", {0.8, 60, 0, 90, {0, 0}}, {0.9, 4.0, 0.35, 0}, 2},
    };
    ImageTracker& tracker = allPages();
    for (const PoseCase& c : cases) {
        SCOPED_TRACE(c.name);
        const VirtualCamera camera = cameraOn(c.page, CameraScript::Still);
        // Without this, the pose found in the previous case would carry over into a view that
        // jumps elsewhere.
        tracker.reset();
        for (int f = 0; f < 8; ++f) {
            const VirtualFrame frame = camera.render(c.pose, c.look, f * frameStep, false);
            const TrackResult& r = tracker.process(frame.image, f * frameStep);
            // The page has to be found from the very first frame, not just by the end of the
            // eight.
            ASSERT_TRUE(r.target.has_value()) << "frame " << f;
            EXPECT_EQ(*r.target, c.page);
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
    s.pageWidth = pages()[0].width; // the loose stickers are cut to the printed size
    const VirtualCamera table(cv::Mat(), s);
    ImageTracker& all = allPages();
    // Pages 1 and 3 only, shown page 2: a page it was not given is never taken for another.
    ImageTracker& others = trackerOf({0, 2});
    const VirtualCamera page2 = cameraOn(1, CameraScript::Orbit, {0.45, 30, 90, 0, {0, 0}});
    for (int f = 0; f < 30; ++f) {
        const double t = f * frameStep;
        EXPECT_FALSE(all.process(table.frame(t).image, t).target.has_value()) << "table frame " << f;
        EXPECT_FALSE(others.process(page2.frame(t).image, t).target.has_value()) << "page 2 frame " << f;
    }
}

TEST(ImageTracker, DetectionOnItsOwnThreadFindsThePageWithoutHoldingUpTheFrames) {
    const VirtualCamera camera = cameraOn(0, CameraScript::Still, {0.4, 20, 90, 0, {0, 0}});
    TrackerSettings s;
    // Detection runs beside process(), so the first calls may return no target even though the
    // page is in full view.
    s.inStep = false;
    s.intrinsics = camera.intrinsics();
    ImageTracker tracker({pages()[0], pages()[1]}, s);
    const VirtualFrame frame = camera.frame(0);
    // The same picture again and again, as a fast loop would send it, until the worker answers.
    int frames = 0;
    // The limit keeps the test from hanging if no answer comes; the assertion after the loop then
    // fails. The times passed in rise by 1/30 s per call, however fast the loop really runs.
    while (!tracker.process(frame.image, frames * frameStep).target && frames < 100000) {
        ++frames;
    }
    ASSERT_EQ(tracker.result().target, 0);
    EXPECT_LT(cornerDistance(*tracker.result().corners, *frame.corners), 3.0F);
}

TEST(ImageTracker, AStillPageStaysFound) {
    const VirtualCamera camera = cameraOn(2, CameraScript::Still, {0.5, 20, 90, 5, {0, 0}});
    ImageTracker& tracker = allPages();
    int found = 0;
    for (int f = 0; f < stillFrames; ++f) {
        const double t = f * frameStep;
        const TrackResult& r = tracker.process(camera.frame(t).image, t);
        // Misses are allowed only before the first find. With 300 frames at least 298 must show
        // the page, so it may take two frames to appear but never drop out afterwards.
        if (found > 0) {
            ASSERT_EQ(r.target, 2) << "lost at frame " << f;
        }
        found += r.target.has_value() ? 1 : 0;
    }
    EXPECT_GE(found, stillFrames - 2);
}

TEST(ImageTracker, APageThatLeavesIsLostWithinTheHysteresisAndFoundWhenItReturns) {
    // The slide: in (0-1 s), rest (1-3 s), out (3-4 s), away (4-6 s), in again.
    const VirtualCamera camera = cameraOn(0, CameraScript::Slide, {0.45, 0, 90, 0, {0, 0}});
    ImageTracker& tracker = allPages();
    // Each time stays -1 until its event is seen. They fill in order, since each waits for the one
    // before: out of view, then lost, then found again.
    double gone = -1;
    double lost = -1;
    double back = -1;
    for (int f = 0; f * slideStep < 6.9; ++f) {
        const double t = f * slideStep;
        const VirtualFrame frame = camera.frame(t);
        const TrackResult& r = tracker.process(frame.image, t);
        // The t > 3 condition skips the start of the slide, where the page may also be out of
        // view.
        if (t > 3 && gone < 0 && frame.pageInView == 0) {
            gone = t;
        }
        if (gone >= 0 && lost < 0 && !r.target) {
            lost = t;
        }
        // An empty target does not compare equal to 0, so a lost page is not mistaken for page
        // index 0.
        if (lost >= 0 && back < 0 && r.target == 0) {
            back = t;
        }
        if (t > 1.5 && t < 3) {
            EXPECT_EQ(r.target, 0) << "at rest, " << t << " s";
        }
    }
    ASSERT_GE(gone, 0);
    ASSERT_GE(lost, 0) << "never lost";
    // A quarter of a second of holding on plus two frames: about 0.32 s at 30 frames a second and
    // 0.38 s at 15.
    EXPECT_LE(lost - gone, 0.25 + 2 * slideStep);
    ASSERT_GE(back, 0) << "not found again";
    // The page starts to slide in at 6 s, so it has 0.6 s to be recognised.
    EXPECT_LT(back, 6.6);
}

} // namespace
} // namespace lumora
