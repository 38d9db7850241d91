#include "engine/tracking/PageFollower.h"

#include "engine/tracking/Vision.h"

#include <algorithm>
#include <cmath>
#include <opencv2/imgproc.hpp>

namespace lumora {
namespace {
// A window costs with its area; the pages' print is fine enough for a small one. The flow starts
// from where the page's last motion would put each point, so two coarser levels reach far enough.
const cv::Size flowWindow(11, 11);
constexpr int flowLevels = 2;
const cv::Size anchorWindow(13, 13);
constexpr int anchorLevels = 2;
// The frame's pyramid serves both, flowing and anchoring.
const cv::Size pyramidBorder(std::max(flowWindow.width, anchorWindow.width),
                             std::max(flowWindow.height, anchorWindow.height));
constexpr int pyramidLevels = std::max(flowLevels, anchorLevels);
constexpr int backLevels = 0;
constexpr float forwardBackward = 0.5F; // pixels a point may miss its own start by, flowing back
constexpr double followThreshold = 2.0;
constexpr double anchorThreshold = 1.5;
constexpr std::size_t minPoints = 10;
constexpr int frameMargin = 8;
constexpr int anchorRoom = 16; // pixels around the guessed page that the anchoring looks at
const cv::TermCriteria flowStop(cv::TermCriteria::COUNT | cv::TermCriteria::EPS, 10, 0.03);

// Keeps the points (of every list, alike) whose `keep` is set.
void keepWhere(const std::vector<uchar>& keep, std::vector<cv::Point2f>& picture,
               std::vector<cv::Point2f>& from, std::vector<cv::Point2f>& to) {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (keep[i] != 0) {
            picture[kept] = picture[i];
            from[kept] = from[i];
            to[kept] = to[i];
            ++kept;
        }
    }
    picture.resize(kept);
    from.resize(kept);
    to.resize(kept);
}

// Flows `from` points to `to` and back; keeps the pairs that come back where they started.
// `beforeBack(to)` readies the derivatives of `toImage` that the flow back reads.
template <typename BeforeBack>
void flowBothWays(const std::vector<cv::Mat>& fromImage, const std::vector<cv::Mat>& toImage, cv::Size window,
                  int levels, std::vector<cv::Point2f>& picture, std::vector<cv::Point2f>& from,
                  std::vector<cv::Point2f>& to, BeforeBack beforeBack) {
    std::vector<uchar> ok;
    vision().flow(fromImage, toImage, from, to, ok, window, levels, flowStop);
    keepWhere(ok, picture, from, to);
    if (from.empty()) {
        return; // flow takes no empty list
    }
    beforeBack(to);
    std::vector<cv::Point2f> back = from;
    // Back from where the point should return to: a point followed right comes back on the finest
    // level alone, and one that does not is no point to keep.
    vision().flow(toImage, fromImage, to, back, ok, window, std::min(levels, backLevels), flowStop);
    for (std::size_t i = 0; i < from.size(); ++i) {
        ok[i] = ok[i] != 0 && cv::norm(back[i] - from[i]) < forwardBackward ? 1 : 0;
    }
    keepWhere(ok, picture, from, to);
}

cv::Rect bounds(const std::vector<cv::Point2f>& points) {
    return points.empty() ? cv::Rect() : cv::boundingRect(points);
}

// The part of the frame the page covers, with room for the guess to be off. Its top-left corner
// falls on a pixel of every anchoring level, so the frame's own pyramid serves it.
cv::Rect pageArea(const Corners& c, cv::Size frame) {
    const std::vector<cv::Point2f> outline(c.begin(), c.end());
    const cv::Rect bounds = cv::boundingRect(outline);
    const int room = anchorRoom;
    cv::Rect grown =
        cv::Rect(bounds.x - room, bounds.y - room, bounds.width + 2 * room, bounds.height + 2 * room) &
        cv::Rect(cv::Point(0, 0), frame);
    const int step = 1 << anchorLevels;
    const cv::Point aligned(grown.x / step * step, grown.y / step * step);
    grown.width += grown.x - aligned.x;
    grown.height += grown.y - aligned.y;
    grown.x = aligned.x;
    grown.y = aligned.y;
    return grown;
}

// The levels of a flow pyramid (pictures and their derivatives) over `area` of its finest level,
// sized like `like`'s levels.
std::vector<cv::Mat> pyramidPart(const std::vector<cv::Mat>& pyramid, cv::Rect area,
                                 const std::vector<cv::Mat>& like) {
    std::vector<cv::Mat> part;
    for (std::size_t i = 0; i < like.size(); ++i) {
        const int level = static_cast<int>(i / 2);
        const cv::Rect r(area.x >> level, area.y >> level, like[i].cols, like[i].rows);
        part.push_back(pyramid[i](r));
    }
    return part;
}

// The picture level whose pixels come closest to the frame's pixels under `h`.
std::size_t matchingLevel(const TargetIndex::Target& t, const cv::Matx33d& h) {
    const Corners c = cornersOf(h, t.size);
    const double area = cv::contourArea(std::vector<cv::Point2f>(c.begin(), c.end()));
    const double scale = std::sqrt(std::max(area, 1.0) / t.size.area());
    std::size_t level = 0;
    while (level + 1 < t.levels.size() && scale * static_cast<double>(1 << (level + 1)) < 1.3) {
        ++level;
    }
    return level;
}
} // namespace

PageFollower::PageFollower(const TargetIndex& index) : index_(index) {}

void PageFollower::nextFrame(const cv::Mat& grey) {
    std::swap(previous_, current_);
    current_.build(grey, pyramidBorder, pyramidLevels);
    grey_ = current_.finest();
}

void PageFollower::stop() {
    target_ = -1;
    motion_ = cv::Matx33d::eye();
    picturePoints_.clear();
    framePoints_.clear();
}

bool PageFollower::accept(const std::optional<PictureFit>& fit) {
    if (!fit ||
        !plausibleOutline(cornersOf(fit->homography, index_.target(static_cast<std::size_t>(target_)).size),
                          grey_.size())) {
        return false;
    }
    homography_ = fit->homography;
    picturePoints_ = fit->picturePoints;
    framePoints_ = fit->framePoints;
    return true;
}

bool PageFollower::anchor(int target, const cv::Matx33d& guess) {
    const TargetIndex::Target& t = index_.target(static_cast<std::size_t>(target));
    const Corners c = cornersOf(guess, t.size);
    // Only the page's part of the frame takes part: the picture is drawn there and flow runs there.
    const cv::Rect area = pageArea(c, grey_.size());
    if (area.width < 2 * anchorWindow.width || area.height < 2 * anchorWindow.height) {
        return false;
    }
    const cv::Point2f offset(static_cast<float>(area.x), static_cast<float>(area.y));
    const cv::Matx33d toArea(1, 0, -offset.x, 0, 1, -offset.y, 0, 0, 1);
    const std::size_t level = matchingLevel(t, guess);
    const double up = 1 << level;
    const cv::Matx33d fromLevel = toArea * guess * cv::Matx33d(up, 0, 0, 0, up, 0, 0, 0, 1);
    cv::Mat rendered;
    cv::warpPerspective(t.levels[level], rendered, fromLevel, area.size(), cv::INTER_LINEAR,
                        cv::BORDER_CONSTANT);
    const cv::Mat frame = grey_(area);

    // Match the picture's brightness and contrast to the frame's over the page, so flow compares like with
    // like.
    std::vector<cv::Point> outline;
    for (const cv::Point2f p : c) {
        outline.emplace_back(cvRound(p.x - offset.x), cvRound(p.y - offset.y));
    }
    cv::Mat mask(area.size(), CV_8U, cv::Scalar(0));
    cv::fillConvexPoly(mask, outline, cv::Scalar(255));
    cv::erode(mask, mask, cv::Mat(), cv::Point(-1, -1), 2);
    cv::Scalar meanFrame;
    cv::Scalar devFrame;
    cv::Scalar meanPicture;
    cv::Scalar devPicture;
    cv::meanStdDev(frame, meanFrame, devFrame, mask);
    cv::meanStdDev(rendered, meanPicture, devPicture, mask);
    if (devPicture[0] < 1) {
        return false;
    }
    const double gain = devFrame[0] / devPicture[0];
    rendered.convertTo(rendered, CV_8U, gain, meanFrame[0] - gain * meanPicture[0]);

    std::vector<cv::Point2f> picture;
    std::vector<cv::Point2f> from;
    const cv::Rect2f inside(frameMargin, frameMargin, static_cast<float>(grey_.cols - 2 * frameMargin),
                            static_cast<float>(grey_.rows - 2 * frameMargin));
    for (const cv::Point2f p : t.flowPoints) {
        const cv::Point2f q = mapPoint(guess, p);
        if (inside.contains(q)) {
            picture.push_back(p);
            from.push_back(q - offset);
        }
    }
    if (picture.size() < minPoints) {
        return false;
    }
    vision().flowPyramid(rendered, renderedPyramid_, anchorWindow, anchorLevels);
    current_.derive(area);
    std::vector<cv::Point2f> to = from;
    flowBothWays(renderedPyramid_, pyramidPart(current_.levels(), area, renderedPyramid_), anchorWindow,
                 anchorLevels, picture, from, to,
                 [&](const std::vector<cv::Point2f>& found) { current_.derive(bounds(found) + area.tl()); });
    for (cv::Point2f& p : to) {
        p += offset;
    }
    const int previous = target_;
    target_ = target;
    if (!accept(fitHomography(picture, to, anchorThreshold, std::max(minPoints, picture.size() / 3)))) {
        target_ = previous;
        return false;
    }
    if (target != previous) {
        motion_ = cv::Matx33d::eye();
    }
    return true;
}

bool PageFollower::follow() {
    if (target_ < 0 || previous_.empty() || framePoints_.size() < minPoints) {
        return false;
    }
    std::vector<cv::Point2f> picture = picturePoints_;
    std::vector<cv::Point2f> from = framePoints_;
    std::vector<cv::Point2f> to = mapPoints(motion_, from);
    previous_.derive(bounds(from));
    flowBothWays(previous_.levels(), current_.levels(), flowWindow, flowLevels, picture, from, to,
                 [&](const std::vector<cv::Point2f>& found) { current_.derive(bounds(found)); });
    const std::size_t needed = std::max(minPoints, framePoints_.size() / 3);
    const cv::Matx33d before = homography_;
    if (!accept(fitHomography(picture, to, followThreshold, needed))) {
        motion_ = cv::Matx33d::eye();
        return false;
    }
    motion_ = homography_ * before.inv();
    return true;
}

} // namespace lumora
