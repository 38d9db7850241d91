#pragma once

#include "engine/tracking/HammingMatcher.h"
#include "engine/tracking/PageQuad.h"
#include "engine/tracking/TargetIndex.h"
#include "engine/tracking/Vision.h"

#include <memory>
#include <opencv2/core.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace lumora {

struct Detection {
    int target = -1;
    cv::Matx33d homography; // target picture pixels -> frame pixels
    std::size_t inliers = 0;
};

// Finds which target a grey frame shows, if any, from scratch: ORB features of the frame matched
// against every target at once, one ratio test across all of them (a detail two pages share is no
// evidence for either), a robust homography per candidate, and acceptance only with enough
// inliers spread over the page. The frame's strongest features are matched first: a page they
// already show beyond doubt ends the search, and the rest are matched where they hint the page
// lies before anywhere else. Safe to use from one thread at a time.
class PageDetector {
public:
    explicit PageDetector(const TargetIndex& index);

    std::optional<Detection> detect(const cv::Mat& grey) const;

private:
    struct Features {
        std::vector<cv::KeyPoint> keys;
        cv::Mat descriptors; // a row per key
    };
    // Matches that passed the ratio test, per target.
    struct Candidate {
        std::vector<cv::Point2f> picture;
        std::vector<cv::Point2f> frame;
    };
    using Candidates = std::vector<Candidate>;
    struct Verdict {
        std::optional<Detection> accepted;
        std::optional<Detection> lead; // the best fit with a plausible outline, spread over the page or not
    };

    Features frameFeatures(const cv::Mat& grey) const;
    // Matches the features `rows` picks against the index; those that pass the ratio test join their target's
    // candidate.
    void addMatches(const Features& f, const std::vector<int>& rows, Candidates& candidates) const;
    // The features not yet matched, split into those where the page likely is (around the lead,
    // else in the cells where matches fell so far) and the others.
    std::pair<std::vector<int>, std::vector<int>> splitRest(const Features& f, const std::vector<int>& rest,
                                                            const Candidates& candidates,
                                                            const std::optional<Detection>& lead,
                                                            cv::Size frame) const;
    // `midway`: more features are left to match.
    Verdict judge(const Candidates& candidates, cv::Size frame, bool midway) const;
    bool spreadOverPage(const std::vector<cv::Point2f>& inliers, cv::Size picture) const;

    const TargetIndex& index_;
    std::unique_ptr<OrbFinder> orb_;
    HammingMatcher matcher_;
};

} // namespace lumora
