#pragma once

#include "engine/tracking/ImageTarget.h"
#include "engine/tracking/ImageTracker.h"

#include <opencv2/features2d.hpp>

#include <vector>

namespace lumora {

// The baseline: ORB and a homography on every frame, each target matched on its own at one
// scale, no following, no smoothing, no hysteresis.
class NaiveTracker {
public:
    explicit NaiveTracker(const std::vector<ImageTarget>& targets);
    TrackResult process(const cv::Mat& frame);

private:
    struct Target {
        cv::Size size;
        std::vector<cv::Point2f> points;
        cv::Mat descriptors;
    };
    cv::Ptr<cv::ORB> orb_;
    cv::BFMatcher matcher_{cv::NORM_HAMMING};
    std::vector<Target> targets_;
};

} // namespace lumora
