#pragma once

#include <opencv2/core.hpp>

#include <array>
#include <optional>
#include <vector>

namespace lumora {

// A page's outline in a frame: its picture's top-left, top-right, bottom-right and bottom-left corners.
using Corners = std::array<cv::Point2f, 4>;

Corners cornersOf(const cv::Matx33d& pictureToFrame, cv::Size picture);
cv::Point2f mapPoint(const cv::Matx33d& h, cv::Point2f p);
std::vector<cv::Point2f> mapPoints(const cv::Matx33d& h, const std::vector<cv::Point2f>& points);

// Whether the outline can be a flat page seen by a camera: convex, turned the right way round
// (not mirrored), big enough to be read, and not squashed beyond a steep view.
bool plausibleOutline(const Corners& corners, cv::Size frame);

// The largest distance between matching corners.
float cornerDistance(const Corners& a, const Corners& b);

// A robust homography from picture points to frame points, with the inliers kept.
struct PictureFit {
    cv::Matx33d homography;
    std::vector<cv::Point2f> picturePoints;
    std::vector<cv::Point2f> framePoints;
};
std::optional<PictureFit> fitHomography(const std::vector<cv::Point2f>& picture, const std::vector<cv::Point2f>& frame,
                                        double threshold, std::size_t minInliers, int iterations = 2000);

} // namespace lumora
