/*
 * Scores a tracker on rendered frames whose true page corners are known, and returns the figures
 * by name. measureQuality() runs five scenes one after another on the same tracker, and each scene
 * resets it before feeding frames, so nothing learnt in one helps the next. Frame times start
 * again from zero after a reset and advance by frameStep. All scenes write into one shared map,
 * and some figures are left out when a scene gives too little to measure.
 */
#include "bench/tracking/Quality.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace lumora {
namespace {
constexpr int framesPerPose = 6;
const CameraLook daylight{0.6, 2.0, 1.0, 0};
const CameraLook dim{0.9, 4.0, 0.35, 0};

// Picks a value that occurs in the list, without interpolating: of 10 sorted values, 0.5 takes
// index 5 and 0.95 takes index 9. For 1.0 the index would be 10, so it is held at the last one,
// the maximum. An empty list gives NAN. The list is taken by value because sorting would otherwise
// reorder the caller's.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) {
        return NAN;
    }
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// Corners are compared index by index, so the right outline with its corners in another order
// still counts as a large error. Each call adds four distances in pixels.
void addCornerErrors(const Corners& found, const Corners& truth, std::vector<double>& errors) {
    for (std::size_t i = 0; i < 4; ++i) {
        errors.push_back(cv::norm(found[i] - truth[i]));
    }
}

// Sums over frames that have the page in view. A frame with no target raises only `frames`; one
// naming another page raises `wrong` too.
struct Tally {
    int frames = 0;
    int found = 0;
    int wrong = 0;
    std::vector<double> errors;
    std::vector<double> firstFound; // frames until found, per run

    // One frame with the page (`page`) in view; true when found.
    bool count(const TrackResult& r, int page, const std::optional<Corners>& truth) {
        ++frames;
        if (r.target && *r.target != page) {
            ++wrong;
        }
        // An empty target also compares unequal to the page, so a miss leaves here as well.
        if (r.target != page) {
            return false;
        }
        ++found;
        // Without known corners the frame still counts as found, but adds no errors. With them,
        // the tracker must have set its corners whenever it sets a target.
        if (truth) {
            addCornerErrors(*r.corners, *truth, errors);
        }
        return true;
    }
};

// Fresh start at each pose of the grid, every page, daylight and dim.
void measureGrid(TrackerUnderTest& t, std::map<std::string, double>& out) {
    Tally all;
    Tally dark;
    for (int page = 0; page < static_cast<int>(printedPages().size()); ++page) {
        const VirtualCamera camera = cameraOn(page, CameraScript::Still, {});
        const double width = camera.settings().pageWidth;
        for (const CameraPose& pose : VirtualCamera::poseGrid(camera.intrinsics(), width, camera.pageHeight())) {
            for (const bool isDim : {false, true}) {
                // `all` collects only the daylight runs and `dark` the dim ones, so figures for
                // both have to join the two.
                Tally& tally = isDim ? dark : all;
                // Every pose and light is a cold start, and the clock below goes back to zero with
                // it.
                t.reset();
                int first = -1;
                for (int f = 0; f < framesPerPose; ++f) {
                    const VirtualFrame frame = camera.render(pose, isDim ? dim : daylight, f * frameStep, false);
                    if (tally.count(t.process(frame.image, f * frameStep), page, frame.corners) && first < 0) {
                        first = f + 1;
                    }
                }
                // A run that never finds the page is entered as 7, one more than the six frames it
                // had. Leaving it out would make the percentiles look better the more runs fail.
                tally.firstFound.push_back(first < 0 ? framesPerPose + 1 : first);
            }
        }
    }
    out["grid_frames"] = all.frames + dark.frames;
    out["found_pct"] = 100.0 * all.found / all.frames;
    out["found_dim_pct"] = 100.0 * dark.found / dark.frames;
    std::vector<double> errors = all.errors;
    errors.insert(errors.end(), dark.errors.begin(), dark.errors.end());
    out["corner_err_median_px"] = percentile(errors, 0.5);
    out["corner_err_p95_px"] = percentile(errors, 0.95);
    std::vector<double> first = all.firstFound;
    first.insert(first.end(), dark.firstFound.begin(), dark.firstFound.end());
    out["first_found_median_frames"] = percentile(first, 0.5);
    out["first_found_p95_frames"] = percentile(first, 0.95);
    out["first_found_within3_pct"] =
        100.0 * static_cast<double>(std::count_if(first.begin(), first.end(), [](double f) { return f <= 3; })) /
        static_cast<double>(first.size());
    out["wrong_page_frames"] = all.wrong + dark.wrong;
}

// A camera on a stand over page 2 for 300 frames: how much the corners shimmer and creep.
void measureStill(TrackerUnderTest& t, std::map<std::string, double>& out) {
    const VirtualCamera camera = cameraOn(1, CameraScript::Still, {0.45, 20, 80, 5, {0.01, 0}});
    t.reset();
    std::vector<Corners> seen;
    std::vector<double> errors;
    for (int f = 0; f < 300; ++f) {
        const VirtualFrame frame = camera.frame(f * frameStep);
        const TrackResult r = t.process(frame.image, f * frameStep);
        if (r.target == 1) {
            seen.push_back(*r.corners);
            addCornerErrors(*r.corners, *frame.corners, errors);
        }
    }
    out["still_found_frames"] = static_cast<double>(seen.size());
    // The drift below compares the first 30 sightings with the last 30; from 60 on, the two groups
    // share none. With fewer, the jitter, drift and error figures are missing from the map.
    if (seen.size() < 60) {
        return;
    }
    double squares = 0;
    double drift = 0;
    for (std::size_t c = 0; c < 4; ++c) {
        cv::Point2d mean(0, 0);
        for (const Corners& s : seen) {
            mean += cv::Point2d(s[c]);
        }
        mean *= 1.0 / static_cast<double>(seen.size());
        for (const Corners& s : seen) {
            // Spread is taken about the corner's own mean, not its true place, so a constant
            // offset shows up in the error figure and not as jitter.
            const cv::Point2d d = cv::Point2d(s[c]) - mean;
            squares += d.dot(d);
        }
        cv::Point2d early(0, 0);
        cv::Point2d late(0, 0);
        for (std::size_t i = 0; i < 30; ++i) {
            early += cv::Point2d(seen[i][c]);
            late += cv::Point2d(seen[seen.size() - 1 - i][c]);
        }
        // Averaging 30 sightings at each end evens out the shimmer, leaving the slow creep. The
        // worst of the four corners is reported.
        drift = std::max(drift, cv::norm(late - early) / 30.0);
    }
    out["still_jitter_rms_px"] = std::sqrt(squares / (4.0 * static_cast<double>(seen.size())));
    out["still_drift_px"] = drift;
    out["still_err_median_px"] = percentile(errors, 0.5);
}

// Frames without any page: loose stickers cut from every page lie on the table.
void measurePageFree(TrackerUnderTest& t, std::map<std::string, double>& out) {
    const VirtualCamera table = cameraOn(-1, CameraScript::PageFree, {0.4, 25, 90, 0, {0, 0}}, 14);
    const VirtualCamera closer = cameraOn(-1, CameraScript::PageFree, {0.25, 10, 0, 30, {0, 0}}, 14);
    t.reset();
    int detections = 0;
    for (int f = 0; f < 500; ++f) {
        // The view jumps at frame 250 without a reset, while time runs on.
        const VirtualCamera& c = f < 250 ? table : closer;
        detections += t.process(c.frame(f * frameStep).image, f * frameStep).target ? 1 : 0;
    }
    out["page_free_frames"] = 500;
    out["false_detections"] = detections;
}

// Moving cameras: an orbit in daylight, an orbit far and steep in dim light, a hand over a quarter.
void measureMoving(TrackerUnderTest& t, std::map<std::string, double>& out) {
    struct Run {
        const char* name;
        int page;
        CameraScript script;
        CameraPose pose;
        CameraLook look;
    };
    const Run runs[] = {
        {"orbit", 0, CameraScript::Orbit, {0.45, 30, 90, 0, {0, 0}}, daylight},
        {"orbit_far_dim", 2, CameraScript::Orbit, {0.7, 40, 90, 0, {0, 0}}, dim},
        {"covered", 1, CameraScript::Covered, {0.4, 15, 90, 0, {0, 0}}, daylight},
    };
    for (const Run& run : runs) {
        const VirtualCamera camera = cameraOn(run.page, run.script, run.pose, 0, run.look);
        t.reset();
        Tally tally;
        for (int f = 0; f < 240; ++f) {
            const VirtualFrame frame = camera.frame(f * frameStep);
            const TrackResult r = t.process(frame.image, f * frameStep);
            // Only frames with practically the whole page in view count, and the first three are
            // left for the tracker to find it. They are still processed, so it sees an unbroken
            // sequence.
            if (frame.pageInView > 0.999 && f >= 3) {
                // The covered run passes no true corners, so it reports no corner error, only how
                // often the page is found.
                tally.count(r, run.page, run.script == CameraScript::Covered ? std::nullopt : frame.corners);
            }
        }
        const std::string name = run.name;
        // With no frame counted this gives 0 instead of dividing by zero.
        out[name + "_found_pct"] = 100.0 * tally.found / std::max(1, tally.frames);
        if (!tally.errors.empty()) {
            out[name + "_err_p95_px"] = percentile(tally.errors, 0.95);
        }
        out["wrong_page_frames"] += tally.wrong;
    }
}

// A page sliding out of view and back, twice: how long it stays after leaving, how soon it is back.
void measureLeaving(TrackerUnderTest& t, std::map<std::string, double>& out) {
    const VirtualCamera camera = cameraOn(2, CameraScript::Slide, {0.45, 15, 90, 0, {0, 0}});
    t.reset();
    std::vector<double> lostAfter;
    std::vector<double> foundAfter;
    // Start times of the two waits being measured; -1 means that none is running.
    double goneAt = -1;
    double backAt = -1;
    bool wasInView = false;
    bool wasMostlyInView = false;
    bool found = false;
    for (int f = 0; f < 360; ++f) {
        const double time = f * frameStep;
        const VirtualFrame frame = camera.frame(time);
        const TrackResult r = t.process(frame.image, time);
        const bool nowFound = r.target == 2;
        if (wasInView && frame.pageInView == 0) {
            goneAt = time;
        }
        // `found` still holds the previous frame's answer here, so this catches the change from
        // found to lost. Gone at frame 100 and lost at frame 115 gives 0.5 s.
        if (goneAt >= 0 && found && !nowFound) {
            lostAfter.push_back(time - goneAt);
            goneAt = -1;
        }
        // From the first frame with 80 % of the page in view to the first frame it is found in.
        if (frame.pageInView >= 0.8 && !wasMostlyInView && backAt < 0) {
            backAt = time;
        }
        if (backAt >= 0 && nowFound) {
            foundAfter.push_back(1 + (time - backAt) / frameStep); // 1: found in that very frame
            backAt = -1;
        }
        // Updated last, because the tests above need the previous frame's values to notice a
        // change.
        wasMostlyInView = frame.pageInView >= 0.8;
        wasInView = frame.pageInView > 0;
        found = nowFound;
    }
    // 1.0 asks for the slowest case seen, and the result is NAN if there was none.
    out["lost_after_leaving_s"] = percentile(lostAfter, 1.0);
    out["found_from_80pct_in_view_frames"] = percentile(foundAfter, 1.0);
}
} // namespace

const std::vector<ImageTarget>& printedPages() {
    // Loaded on the first call and kept for the rest of the program, so returned references stay
    // valid. Page 1 sits at index 0, which is why scenes name pages by index.
    static const std::vector<ImageTarget> pages = [] {
        std::vector<ImageTarget> out;
        for (int i = 1; i <= 3; ++i) {
            out.push_back(ImageTarget::printed(PrintedPage::load(LUMORA_SOURCE_DIR "/content/print", i)));
        }
        return out;
    }();
    return pages;
}

VirtualCamera cameraOn(int page, CameraScript script, CameraPose pose, int stickers, CameraLook look) {
    VirtualCameraSettings s;
    s.script = script;
    s.pose = pose;
    s.look = look;
    s.pageWidth = printedPages().front().width; // the loose stickers are cut to the printed size
    if (stickers > 0) {
        for (const auto& p : printedPages()) {
            s.stickerSources.push_back(p.picture);
        }
        s.stickers = stickers;
    }
    // Has to return before the lookup below, where -1 turned into an unsigned index would lie far
    // outside the list.
    if (page < 0) {
        return VirtualCamera(cv::Mat(), s);
    }
    const ImageTarget& filmed = printedPages()[static_cast<std::size_t>(page)];
    s.pageWidth = filmed.width;
    return VirtualCamera(filmed.picture, s);
}

std::map<std::string, double> measureQuality(TrackerUnderTest& tracker) {
    // The grid must come before the moving cameras: it assigns `wrong_page_frames`, and they add
    // to it. The other way round, their count would be overwritten.
    std::map<std::string, double> out;
    measureGrid(tracker, out);
    measureStill(tracker, out);
    measurePageFree(tracker, out);
    measureMoving(tracker, out);
    measureLeaving(tracker, out);
    return out;
}

} // namespace lumora
