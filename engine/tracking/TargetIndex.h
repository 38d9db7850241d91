#pragma once

#include "engine/tracking/ImageTarget.h"

#include <opencv2/core.hpp>

#include <vector>

namespace lumora {

// What the tracker knows of each target, built once: ORB features of every target at several
// scales in one table (so one search covers all pages), and for following a page, the picture
// as a pyramid with corners that optical flow holds well.
class TargetIndex {
public:
    struct Feature {
        int target;        // index into the targets
        cv::Point2f point; // in the target picture's pixels
    };
    struct Target {
        cv::Size size;                          // the picture's size in pixels
        std::vector<cv::Mat> levels;            // grey picture and its halvings
        std::vector<cv::Point2f> flowPoints;    // in picture pixels, spread over the page
    };

    explicit TargetIndex(const std::vector<ImageTarget>& targets);

    const cv::Mat& descriptors() const { return descriptors_; } // one ORB descriptor per row
    const std::vector<Feature>& features() const { return features_; }
    const Target& target(std::size_t i) const { return targets_[i]; }
    std::size_t size() const { return targets_.size(); }

private:
    void addFeatures(int target, const cv::Mat& grey);
    static std::vector<cv::Point2f> chooseFlowPoints(const std::vector<cv::Mat>& levels);

    cv::Mat descriptors_;
    std::vector<Feature> features_;
    std::vector<Target> targets_;
};

} // namespace lumora
