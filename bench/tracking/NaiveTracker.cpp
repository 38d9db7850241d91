/*
 * Looks for known pictures in a frame by matching ORB descriptors and fitting a homography with
 * RANSAC. The constructor describes a resized copy of each picture but keeps the points in
 * full-size picture pixels, so the homography found in process() can carry the picture's own
 * corners into the frame. No call leaves anything behind for the next one.
 */
#include "bench/tracking/NaiveTracker.h"

#include <opencv2/calib3d.hpp>
#include <opencv2/imgproc.hpp>

namespace lumora {

NaiveTracker::NaiveTracker(const std::vector<ImageTarget>& targets) : orb_(cv::ORB::create(1000)) {
    for (const ImageTarget& t : targets) {
        cv::Mat grey;
        cv::cvtColor(t.picture, grey, cv::COLOR_BGR2GRAY);
        // One scale: the picture at about the size a page fills in the frame.
        const double scale = 480.0 / grey.cols;
        cv::Mat small;
        cv::resize(grey, small, cv::Size(), scale, scale, cv::INTER_AREA);
        std::vector<cv::KeyPoint> keys;
        Target entry{grey.size(), {}, {}};
        orb_->detectAndCompute(small, cv::noArray(), keys, entry.descriptors);
        for (const auto& k : keys) {
            // Undoes the resizing: for a picture 960 wide the scale is 0.5, so a key point at x =
            // 100 is kept as 200.
            entry.points.emplace_back(k.pt.x / static_cast<float>(scale), k.pt.y / static_cast<float>(scale));
        }
        targets_.push_back(std::move(entry));
    }
}

TrackResult NaiveTracker::process(const cv::Mat& frame) {
    cv::Mat grey;
    cv::cvtColor(frame, grey, cv::COLOR_BGR2GRAY);
    std::vector<cv::KeyPoint> keys;
    cv::Mat desc;
    orb_->detectAndCompute(grey, cv::noArray(), keys, desc);
    TrackResult best;
    std::size_t bestInliers = 0;
    if (desc.empty()) {
        return best;
    }
    for (std::size_t t = 0; t < targets_.size(); ++t) {
        std::vector<std::vector<cv::DMatch>> knn;
        matcher_.knnMatch(desc, targets_[t].descriptors, knn, 2);
        std::vector<cv::Point2f> from;
        std::vector<cv::Point2f> to;
        for (const auto& m : knn) {
            // The best match must clearly beat the runner-up: against a distance of 60 it has to
            // be under 45. A target with a single descriptor yields no runner-up, hence the size
            // check.
            if (m.size() == 2 && m[0].distance < 0.75F * m[1].distance) {
                from.push_back(targets_[t].points[static_cast<std::size_t>(m[0].trainIdx)]);
                to.push_back(keys[static_cast<std::size_t>(m[0].queryIdx)].pt);
            }
        }
        if (from.size() < 15) {
            continue;
        }
        std::vector<uchar> mask;
        const cv::Mat h = cv::findHomography(from, to, cv::RANSAC, 3.0, mask);
        const auto inliers = static_cast<std::size_t>(cv::countNonZero(mask));
        // The comparison is strict, so on equal inliers the earlier target stays.
        if (!h.empty() && inliers >= 15 && inliers > bestInliers) {
            bestInliers = inliers;
            best.target = static_cast<int>(t);
            best.corners = cornersOf(cv::Matx33d(h), targets_[t].size);
            best.seen = true;
        }
    }
    return best;
}

} // namespace lumora
