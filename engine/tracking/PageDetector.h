#pragma once

#include "engine/tracking/HammingMatcher.h"
#include "engine/tracking/PageQuad.h"
#include "engine/tracking/TargetIndex.h"

#include <opencv2/core.hpp>
#include <opencv2/features2d.hpp>

#include <optional>

namespace lumora {

struct Detection {
    int target = -1;
    cv::Matx33d homography; // target picture pixels -> frame pixels
    std::size_t inliers = 0;
};

// Finds which target a grey frame shows, if any, from scratch: ORB features of the frame matched
// against every target at once, one ratio test across all of them (a detail two pages share is no
// evidence for either), a robust homography per candidate, and acceptance only with enough
// inliers spread over the page. Safe to use from one thread at a time.
class PageDetector {
public:
    explicit PageDetector(const TargetIndex& index);

    std::optional<Detection> detect(const cv::Mat& grey) const;

private:
    struct Candidate {
        std::vector<cv::Point2f> picture;
        std::vector<cv::Point2f> frame;
    };
    std::vector<Candidate> matchAll(const cv::Mat& grey) const;
    bool spreadOverPage(const std::vector<cv::Point2f>& inliers, cv::Size picture) const;

    const TargetIndex& index_;
    cv::Ptr<cv::ORB> orb_;
    HammingMatcher matcher_;
};

} // namespace lumora
