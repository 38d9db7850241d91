#include "engine/tracking/TargetIndex.h"

#include "engine/tracking/Vision.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace lumora {
namespace {
// The views of each picture the index holds: widths from a page seen at 25 cm to one at 80 cm
// (ORB's own pyramid covers the steps between), and pages tilted about 60 degrees four ways,
// since ORB's descriptors do not follow a steep tilt.
struct View {
    double width;   // of the picture, pixels
    double squash;  // how much a tilt shortens it, across `angle`
    double angle;   // degrees
    int features;
};
constexpr std::array<View, 17> indexViews{{{560, 1, 0, 250}, {330, 1, 0, 250}, {190, 1, 0, 200}, {125, 1, 0, 150},
                                           {95, 1, 0, 120}, {400, 0.5, 0, 150}, {400, 0.5, 90, 150},
                                           {230, 0.5, 0, 150}, {230, 0.5, 90, 150}, {230, 0.5, 45, 120},
                                           {230, 0.5, 135, 120}, {150, 0.5, 0, 120}, {150, 0.5, 90, 120},
                                           {110, 0.5, 0, 100}, {110, 0.5, 90, 100}, {90, 0.5, 0, 80},
                                           {90, 0.5, 90, 80}}};
constexpr int flowPointCount = 96; // the strongest corners of each cell
constexpr int flowPointLevelWidth = 320; // corners are chosen where the picture is about this wide
} // namespace

TargetIndex::TargetIndex(const std::vector<ImageTarget>& targets) {
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const ImageTarget& t = targets[i];
        if (t.picture.empty()) {
            throw std::invalid_argument("image target " + t.name + ": empty picture");
        }
        cv::Mat grey;
        cv::cvtColor(t.picture, grey, t.picture.channels() == 4 ? cv::COLOR_BGRA2GRAY : cv::COLOR_BGR2GRAY);
        Target entry;
        entry.size = grey.size();
        entry.levels.push_back(grey);
        while (entry.levels.back().cols >= 160) {
            cv::Mat next;
            cv::pyrDown(entry.levels.back(), next);
            entry.levels.push_back(next);
        }
        entry.flowPoints = chooseFlowPoints(entry.levels);
        targets_.push_back(std::move(entry));
        addFeatures(static_cast<int>(i), grey);
    }
}

namespace {
// `b` after `a`, for 2 x 3 affine maps.
cv::Matx23d after(const cv::Matx23d& b, const cv::Matx23d& a) {
    const cv::Matx33d a3(a(0, 0), a(0, 1), a(0, 2), a(1, 0), a(1, 1), a(1, 2), 0, 0, 1);
    const cv::Matx33d b3(b(0, 0), b(0, 1), b(0, 2), b(1, 0), b(1, 1), b(1, 2), 0, 0, 1);
    const cv::Matx33d c = b3 * a3;
    return {c(0, 0), c(0, 1), c(0, 2), c(1, 0), c(1, 1), c(1, 2)};
}

// The picture shrunk to `view`'s width and squashed as that tilt shows it, with the map from the
// picture's pixels to the view's.
cv::Mat viewOf(const cv::Mat& grey, const View& view, cv::Matx23d& pictureToView) {
    const double s = std::min(1.0, view.width / grey.cols);
    cv::Mat scaled;
    cv::resize(grey, scaled, cv::Size(), s, s, cv::INTER_AREA);
    pictureToView = cv::Matx23d(s, 0, 0.5 * s - 0.5, 0, s, 0.5 * s - 0.5);
    if (view.squash >= 1) {
        return scaled;
    }
    const double a = view.angle * std::numbers::pi / 180.0;
    const cv::Matx22d turn(std::cos(a), -std::sin(a), std::sin(a), std::cos(a));
    const cv::Matx22d squash = turn * cv::Matx22d(view.squash, 0, 0, 1) * turn.t();
    double left = 1e9;
    double top = 1e9;
    double right = -1e9;
    double bottom = -1e9;
    for (const cv::Vec2d& corner : {cv::Vec2d(0, 0), cv::Vec2d(scaled.cols, 0), cv::Vec2d(scaled.cols, scaled.rows),
                                    cv::Vec2d(0, scaled.rows)}) {
        const cv::Vec2d q = squash * corner;
        left = std::min(left, q[0]);
        top = std::min(top, q[1]);
        right = std::max(right, q[0]);
        bottom = std::max(bottom, q[1]);
    }
    const cv::Matx23d warp(squash(0, 0), squash(0, 1), -left, squash(1, 0), squash(1, 1), -top);
    cv::Mat blurred;
    cv::GaussianBlur(scaled, blurred, cv::Size(0, 0), 0.5 / view.squash);
    cv::Mat viewed;
    cv::warpAffine(blurred, viewed, warp,
                   cv::Size(static_cast<int>(std::ceil(right - left)), static_cast<int>(std::ceil(bottom - top))),
                   cv::INTER_LINEAR, cv::BORDER_CONSTANT, cv::Scalar(128));
    pictureToView = after(warp, pictureToView);
    return viewed;
}
} // namespace

void TargetIndex::addFeatures(int target, const cv::Mat& grey) {
    for (const View& view : indexViews) {
        auto orb = vision().orb({.features = view.features, .scaleFactor = 1.25F, .levels = 3, .edgeThreshold = 15,
                                 .firstLevel = 0, .patchSize = 15, .fastThreshold = 12});
        cv::Matx23d toView;
        const cv::Mat viewed = viewOf(grey, view, toView);
        std::vector<cv::KeyPoint> keys;
        cv::Mat desc;
        orb->detectAndCompute(viewed, keys, desc);
        cv::Matx23d back;
        cv::invertAffineTransform(toView, back);
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const cv::Vec2d q = back * cv::Vec3d(keys[k].pt.x, keys[k].pt.y, 1);
            if (q[0] >= 0 && q[1] >= 0 && q[0] < grey.cols && q[1] < grey.rows) {
                features_.push_back({target, cv::Point2f(static_cast<float>(q[0]), static_cast<float>(q[1]))});
                descriptors_.push_back(desc.row(static_cast<int>(k)));
            }
        }
    }
}

std::vector<cv::Point2f> TargetIndex::chooseFlowPoints(const std::vector<cv::Mat>& levels) {
    std::size_t level = 0;
    while (level + 1 < levels.size() && levels[level].cols > flowPointLevelWidth * 1.4) {
        ++level;
    }
    const cv::Mat& grey = levels[level];
    // Corners per cell of a 4 x 4 grid, so the whole page takes part and a hand hides only some.
    std::vector<cv::Point2f> points;
    const int cells = 4;
    const int perCell = flowPointCount / (cells * cells);
    const int border = 6;
    for (int cy = 0; cy < cells; ++cy) {
        for (int cx = 0; cx < cells; ++cx) {
            const cv::Rect cell(cx * grey.cols / cells, cy * grey.rows / cells, grey.cols / cells, grey.rows / cells);
            const cv::Rect inner = cell & cv::Rect(border, border, grey.cols - 2 * border, grey.rows - 2 * border);
            std::vector<cv::Point2f> found;
            cv::goodFeaturesToTrack(grey(inner), found, perCell, 0.01, 5);
            const float up = static_cast<float>(1 << level);
            for (const cv::Point2f p : found) {
                points.emplace_back((p.x + static_cast<float>(inner.x)) * up, (p.y + static_cast<float>(inner.y)) * up);
            }
        }
    }
    return points;
}

} // namespace lumora
