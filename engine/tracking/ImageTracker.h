#pragma once

#include "engine/camera/Intrinsics.h"
#include "engine/tracking/DetectionWorker.h"
#include "engine/tracking/ImageTarget.h"
#include "engine/tracking/OneEuroFilter.h"
#include "engine/tracking/PageDetector.h"
#include "engine/tracking/PageFollower.h"
#include "engine/tracking/PageQuad.h"
#include "engine/tracking/TargetIndex.h"

#include <opencv2/core.hpp>

#include <memory>
#include <optional>
#include <vector>

namespace lumora {

struct TrackerSettings {
    // Detection in the caller's thread, in step with the frames (deterministic, for virtual clocks);
    // off: on a worker thread of its own.
    bool inStep = true;
    int reanchorEvery = 4;    // frames between re-anchoring the followed page on its picture
    double lostAfter = 0.25;  // seconds without the page before it counts as lost
    OneEuroFilter::Settings smoothing{1.2, 0.1, 1.0};
    // The camera's lens; unset (fy == 0): a lens of defaultVerticalFov over the frame's size.
    Intrinsics intrinsics;
    double defaultVerticalFov = 50;
};

// Where the page is, seen from the camera: OpenCV's camera axes (x right, y down, z forward),
// scene units. The page lies in its own x-y plane, x to its right, y down it, centred on the origin.
struct PagePose {
    cv::Matx33d rotation = cv::Matx33d::eye();
    cv::Vec3d translation;
};

struct TrackResult {
    std::optional<int> target;       // the target found, by index
    std::optional<Corners> corners;  // its picture's corners in frame pixels, smoothed
    PagePose pose;
    bool seen = false; // the page was measured in this frame (not only held through a short gap)
};

// Finds and follows image targets in a stream of camera frames. Engine-free: frames in, one
// result per frame out. A page is found by detection and then followed with optical flow,
// re-anchored on its own picture every few frames and checked by detection; it is lost only
// after `lostAfter` seconds without it, so one bad frame does not cut a child's drag.
class ImageTracker {
public:
    ImageTracker(std::vector<ImageTarget> targets, TrackerSettings settings = {});
    ~ImageTracker();
    ImageTracker(const ImageTracker&) = delete;
    ImageTracker& operator=(const ImageTracker&) = delete;

    // One frame (8-bit BGR) at `time` seconds (never going back). An empty frame is a frame without the page.
    const TrackResult& process(const cv::Mat& frame, double time);
    const TrackResult& result() const { return result_; }
    void reset();

    const std::vector<ImageTarget>& targets() const { return targets_; }
    // The lens the poses are computed with (known after the first frame when not given).
    const Intrinsics& intrinsics() const { return intrinsics_; }

private:
    bool followPage();
    void useDetection(const DetectionWorker::Result& found);
    void publish(double time);
    PagePose poseOf(const Corners& corners) const;

    std::vector<ImageTarget> targets_;
    TrackerSettings settings_;
    TargetIndex index_;
    PageDetector detector_;
    PageFollower follower_;
    std::unique_ptr<DetectionWorker> worker_;
    Intrinsics intrinsics_;
    std::vector<OneEuroFilter> filters_; // x and y of each corner
    TrackResult result_;
    cv::Mat grey_;
    cv::Size frameSize_;
    std::uint64_t frame_ = 0;
    std::uint64_t anchoredAt_ = 0;
    int failedAnchors_ = 0;
    double lastSeen_ = 0;
};

} // namespace lumora
