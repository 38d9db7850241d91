/*
 * Carries picture points into a frame through a homography, fits that homography to point pairs,
 * and judges whether the resulting outline could be a page. A fit says nothing about its outline,
 * so callers pass its homography through `cornersOf` and on to `plausibleOutline` before relying
 * on it. No state is kept between calls.
 */
#include "engine/tracking/PageQuad.h"

#include "engine/tracking/Vision.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>

namespace lumora {
namespace {
constexpr double minArea = 1500;       // square pixels: below that a page cannot be read anyway
constexpr double maxSideRatio = 5;     // opposite sides; a page tilted 70 degrees stays well within
} // namespace

cv::Point2f mapPoint(const cv::Matx33d& h, cv::Point2f p) {
    const cv::Vec3d q = h * cv::Vec3d(p.x, p.y, 1);
    // The division gives the perspective. A zero `q[2]` yields infinity or NaN, which
    // `plausibleOutline` turns down for corners.
    return {static_cast<float>(q[0] / q[2]), static_cast<float>(q[1] / q[2])};
}

std::vector<cv::Point2f> mapPoints(const cv::Matx33d& h, const std::vector<cv::Point2f>& points) {
    std::vector<cv::Point2f> out;
    out.reserve(points.size());
    for (const cv::Point2f p : points) {
        out.push_back(mapPoint(h, p));
    }
    return out;
}

Corners cornersOf(const cv::Matx33d& pictureToFrame, cv::Size picture) {
    const auto w = static_cast<float>(picture.width);
    const auto h = static_cast<float>(picture.height);
    // This order gives the clockwise turn that `plausibleOutline` tests for.
    return {mapPoint(pictureToFrame, {0, 0}), mapPoint(pictureToFrame, {w, 0}), mapPoint(pictureToFrame, {w, h}),
            mapPoint(pictureToFrame, {0, h})};
}

bool plausibleOutline(const Corners& c, cv::Size frame) {
    for (const cv::Point2f p : c) {
        // Far outside the frame means a homography gone wild, not a page.
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || std::abs(p.x) > 4.0F * frame.width ||
            std::abs(p.y) > 4.0F * frame.height) {
            return false;
        }
    }
    // Clockwise in image coordinates (y down): every turn has the same, positive sign.
    for (std::size_t i = 0; i < 4; ++i) {
        const cv::Point2f a = c[(i + 1) % 4] - c[i];
        const cv::Point2f b = c[(i + 2) % 4] - c[(i + 1) % 4];
        // Corners (0,0), (100,0), (100,100) give 100 * 100 - 0 * 0 = 10000; mirrored, the sign
        // flips. Zero means corners in line or coinciding.
        if (a.x * b.y - a.y * b.x <= 0) {
            return false;
        }
    }
    const std::vector<cv::Point2f> poly(c.begin(), c.end());
    if (cv::contourArea(poly) < minArea) {
        return false;
    }
    // First top against bottom, then right against left: 500 against 90 fails, as 500 > 450.
    for (std::size_t i = 0; i < 2; ++i) {
        const double s1 = cv::norm(c[i + 1] - c[i]);
        const double s2 = cv::norm(c[(i + 3) % 4] - c[i + 2]);
        if (std::max(s1, s2) > maxSideRatio * std::min(s1, s2)) {
            return false;
        }
    }
    return true;
}

float cornerDistance(const Corners& a, const Corners& b) {
    float worst = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        // One stray corner is enough to make the distance large.
        worst = std::max(worst, static_cast<float>(cv::norm(a[i] - b[i])));
    }
    return worst;
}

std::optional<PictureFit> fitHomography(const std::vector<cv::Point2f>& picture, const std::vector<cv::Point2f>& frame,
                                        double threshold, std::size_t minInliers, int iterations) {
    // A homography needs four pairs, however low `minInliers` is.
    if (picture.size() < std::max<std::size_t>(minInliers, 4)) {
        return std::nullopt;
    }
    std::vector<uchar> mask;
    const cv::Mat h = vision().findHomography(picture, frame, threshold, mask, iterations, 0.995);
    if (h.empty()) {
        return std::nullopt;
    }
    PictureFit fit;
    fit.homography = cv::Matx33d(h);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (mask[i] != 0) {
            // Both lists grow together, so equal indices stay a pair.
            fit.picturePoints.push_back(picture[i]);
            fit.framePoints.push_back(frame[i]);
        }
    }
    if (fit.picturePoints.size() < minInliers) {
        return std::nullopt;
    }
    return fit;
}

} // namespace lumora
