#pragma once

#include <opencv2/core.hpp>

#include <cmath>
#include <numbers>

namespace lumora {

// A camera's lens as a pinhole: focal lengths and principal point in pixels of a `size` picture.
struct Intrinsics {
    double fx = 0;
    double fy = 0;
    double cx = 0;
    double cy = 0;
    cv::Size size;

    // A camera of `size` pixels whose picture spans `verticalFov` degrees from top to bottom.
    static Intrinsics fromVerticalFov(cv::Size size, double verticalFov) {
        Intrinsics k;
        k.size = size;
        k.fy = size.height * 0.5 / std::tan(verticalFov * 0.5 * std::numbers::pi / 180.0);
        k.fx = k.fy;
        k.cx = (size.width - 1) * 0.5;
        k.cy = (size.height - 1) * 0.5;
        return k;
    }
    // Degrees from top to bottom of the middle `rows` rows of the picture (all of it by default).
    double verticalFov(double rows = 0) const {
        return 2 * std::atan((rows > 0 ? rows : size.height) * 0.5 / fy) * 180.0 / std::numbers::pi;
    }
    cv::Matx33d matrix() const { return {fx, 0, cx, 0, fy, cy, 0, 0, 1}; }
};

} // namespace lumora
