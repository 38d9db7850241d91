/*
 * Turns camera frames into the pose of one page at a time. Each picture is made grey and given to
 * the follower, which carries a known page along, while the worker's detections supply a page when
 * none is followed and check the one that is. A detection counts only once the follower has
 * anchored it. publish() ends every frame, empty ones too: it smooths the corners, computes the
 * pose from them and times out a lost page.
 */
#include "engine/tracking/ImageTracker.h"

#include "engine/tracking/Vision.h"

#include <opencv2/imgproc.hpp>

namespace lumora {
namespace {
constexpr std::uint64_t detectEveryWhileFollowing = 15; // frames (half a second): the check for another page
constexpr float agreeingDetection = 12;                // pixels between flow's and detection's corners
constexpr float filterJump = 40;                       // pixels: a jump this big starts the smoothing afresh
constexpr int anchorFailuresToLose = 3;
} // namespace

// The members build on one another in the order the header declares them: index_ from targets_,
// detector_ and follower_ from index_, worker_ from detector_. Declared after detector_, worker_
// is also destroyed before it.
ImageTracker::ImageTracker(std::vector<ImageTarget> targets, TrackerSettings settings)
    : targets_(std::move(targets)), settings_(settings), index_(targets_), detector_(index_), follower_(index_),
      worker_(std::make_unique<DetectionWorker>(detector_, settings_.inStep)),
      filters_(8, OneEuroFilter(settings_.smoothing)) {}

ImageTracker::~ImageTracker() = default;

void ImageTracker::reset() {
    follower_.stop();
    result_ = {};
    for (auto& f : filters_) {
        f.reset();
    }
    failedAnchors_ = 0;
}

const TrackResult& ImageTracker::process(const cv::Mat& frame, double time) {
    ++frame_;
    if (!frame.empty()) {
        // Into the same buffer every frame; the worker gets a copy of its own.
        const cv::Mat& grey = grey_;
        cv::cvtColor(frame, grey_, frame.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
        // Also true on the first frame, as frameSize_ starts at zero. Corners in the old size's
        // pixels mean nothing at the new one, so the page is dropped.
        if (grey.size() != frameSize_) {
            reset();
            frameSize_ = grey.size();
            intrinsics_ = settings_.intrinsics.fy > 0 ? settings_.intrinsics
                                                      : Intrinsics::fromVerticalFov(frameSize_, settings_.defaultVerticalFov);
        }
        follower_.nextFrame(grey);
        if (follower_.following()) {
            followPage();
        }
        if (!follower_.following() || frame_ % detectEveryWhileFollowing == 0) {
            if (settings_.inStep || worker_->idle()) {
                worker_->submit(settings_.inStep ? grey : grey.clone(), frame_);
            }
        }
        if (auto found = worker_->take()) {
            useDetection(*found);
        }
    } else {
        follower_.stop();
    }
    publish(time);
    return result_;
}

bool ImageTracker::followPage() {
    const cv::Matx33d before = follower_.homography();
    const int target = follower_.target();
    bool held = follower_.follow();
    // With reanchorEvery 4 and the last anchor at frame 10, the next try is at 14. A failure
    // leaves anchoredAt_ alone, so the tries go on at 15 and 16, and the third failure in a row
    // leaves only the retry from `before`.
    if (held && frame_ - anchoredAt_ >= static_cast<std::uint64_t>(settings_.reanchorEvery)) {
        if (follower_.anchor(target, follower_.homography())) {
            anchoredAt_ = frame_;
            failedAnchors_ = 0;
        } else if (++failedAnchors_ >= anchorFailuresToLose) {
            held = false; // the flow holds something that no longer looks like the page
        }
    }
    if (!held && follower_.anchor(target, before)) {
        // One bad frame (a blur, a jump): the picture is found again from where it was.
        held = true;
        anchoredAt_ = frame_;
        failedAnchors_ = 0;
    }
    if (!held) {
        follower_.stop();
    }
    return held;
}

void ImageTracker::useDetection(const DetectionWorker::Result& found) {
    if (!found.detection) {
        return;
    }
    const Detection& d = *found.detection;
    const cv::Size size = index_.target(static_cast<std::size_t>(d.target)).size;
    // Where both agree on the page and nearly on its place, the flow's position stands; otherwise
    // the detection has to pass anchor() first.
    if (follower_.following() && follower_.target() == d.target &&
        cornerDistance(cornersOf(follower_.homography(), size), cornersOf(d.homography, size)) <= agreeingDetection) {
        return;
    }
    if (follower_.anchor(d.target, d.homography)) {
        anchoredAt_ = frame_;
        failedAnchors_ = 0;
    }
}

void ImageTracker::publish(double time) {
    if (!follower_.following()) {
        result_.seen = false;
        // Until then the last corners and pose stay, with seen false: last seen at 2.00 s with
        // lostAfter 0.25, the page is kept at 2.25 and dropped on the first frame after that.
        if (result_.target && time - lastSeen_ > settings_.lostAfter) {
            result_ = {};
        }
        return;
    }
    lastSeen_ = time;
    const int target = follower_.target();
    const Corners measured = cornersOf(follower_.homography(), index_.target(static_cast<std::size_t>(target)).size);
    // Without a fresh start the filters would slide the corners from the old place, or the old
    // page, to the new one.
    if (result_.target != target || !result_.corners || cornerDistance(*result_.corners, measured) > filterJump) {
        for (auto& f : filters_) {
            f.reset();
        }
    }
    Corners smooth;
    for (std::size_t i = 0; i < 4; ++i) {
        smooth[i].x = static_cast<float>(filters_[2 * i].filter(measured[i].x, time));
        smooth[i].y = static_cast<float>(filters_[2 * i + 1].filter(measured[i].y, time));
    }
    // Has to be set before poseOf(), which finds the page's size through result_.target.
    result_.target = target;
    result_.corners = smooth;
    result_.pose = poseOf(smooth);
    result_.seen = true;
}

PagePose ImageTracker::poseOf(const Corners& corners) const {
    const ImageTarget& t = targets_[static_cast<std::size_t>(*result_.target)];
    const double hw = t.width * 0.5;
    const double hh = t.height() * 0.5;
    const std::vector<cv::Point3d> page{{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}};
    const std::vector<cv::Point2d> image(corners.begin(), corners.end());
    cv::Vec3d rvec;
    cv::Vec3d tvec;
    PagePose pose;
    if (vision().planarPose(page, image, intrinsics_.matrix(), rvec, tvec)) {
        pose.rotation = vision().rotationMatrix(rvec);
        pose.translation = tvec;
    }
    return pose;
}

} // namespace lumora
