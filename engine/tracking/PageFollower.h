#pragma once

#include "engine/tracking/FramePyramid.h"
#include "engine/tracking/PageQuad.h"
#include "engine/tracking/TargetIndex.h"

#include <opencv2/core.hpp>
#include <optional>
#include <vector>

namespace lumora {

// Follows one page from frame to frame with pyramidal optical flow. Points that fail the
// forward-backward check are dropped; the homography comes from the survivors' picture
// positions, so it never drifts further than the points themselves. `anchor` aligns the page's
// own picture, warped by a guess, to the frame, which puts the points back exactly on the page.
class PageFollower {
public:
    explicit PageFollower(const TargetIndex& index);

    // The frame every following call works on (grey, 8-bit).
    void nextFrame(const cv::Mat& grey);
    // Anchors target `target` near `guess` (picture -> this frame); false when it does not hold.
    bool anchor(int target, const cv::Matx33d& guess);
    // Follows the page from the previous frame to this one; false when it is gone.
    bool follow();
    void stop();

    bool following() const { return target_ >= 0; }
    int target() const { return target_; }
    const cv::Matx33d& homography() const { return homography_; }

private:
    bool accept(const std::optional<PictureFit>& fit);

    const TargetIndex& index_;
    cv::Mat grey_; // this frame, the finest level of its pyramid
    FramePyramid current_;
    FramePyramid previous_;
    std::vector<cv::Mat> renderedPyramid_;
    int target_ = -1;
    cv::Matx33d homography_ = cv::Matx33d::eye();
    cv::Matx33d motion_ = cv::Matx33d::eye(); // from the frame before to this one, as flow last saw it
    std::vector<cv::Point2f> picturePoints_;
    std::vector<cv::Point2f> framePoints_;
};

} // namespace lumora
