#include "engine/tracking/PageDetector.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>

namespace lumora {
namespace {
constexpr int frameCorners = 4500;  // found, then thinned to frameFeatures spread over the frame
constexpr int frameFeatures = 1500; // a page 80 cm away fills only a few cells of the grid below
constexpr int gridColumns = 10;
constexpr int gridRows = 8;
constexpr float ratio = 0.8F;
constexpr float loneMatchDistance = 48;  // a match with no rival is kept only when this close
constexpr float sameSpot = 0.03F;        // of the picture's width: one detail seen at two scales
// Loose on purpose: a detection is only a guess until the follower has aligned the page's own
// picture on the frame (ImageTracker), which nothing else passes.
constexpr std::size_t minMatches = 10;
constexpr std::size_t minInliers = 10;
constexpr double inlierThreshold = 3.0;  // frame pixels
// With early rejection of bad models each try is cheap; this finds a page with a fifth of its matches right.
constexpr int ransacIterations = 2000;
constexpr int spreadCells = 4;           // the page is cut into spreadCells x spreadCells
constexpr int minCellsHit = 4;
constexpr double minHullShare = 0.2;     // of the page's area
// ORB's pyramid starts one step above the frame's size, for pages seen from far away.
constexpr int orbLevels = 5;
constexpr int orbFirstLevel = 1;

// The strongest corners of each cell of a grid, so that a busy table does not take every feature
// away from a small page.
std::vector<cv::KeyPoint> spreadOverFrame(std::vector<cv::KeyPoint> keys, cv::Size frame) {
    if (keys.size() <= static_cast<std::size_t>(frameFeatures)) {
        return keys;
    }
    std::vector<std::vector<cv::KeyPoint>> cells(gridColumns * gridRows);
    for (const cv::KeyPoint& k : keys) {
        const int cx = std::clamp(static_cast<int>(k.pt.x * gridColumns / static_cast<float>(frame.width)), 0, gridColumns - 1);
        const int cy = std::clamp(static_cast<int>(k.pt.y * gridRows / static_cast<float>(frame.height)), 0, gridRows - 1);
        cells[static_cast<std::size_t>(cy * gridColumns + cx)].push_back(k);
    }
    const std::size_t perCell = frameFeatures / (gridColumns * gridRows);
    std::vector<cv::KeyPoint> kept;
    std::vector<cv::KeyPoint> rest;
    for (auto& cell : cells) {
        std::sort(cell.begin(), cell.end(), [](const cv::KeyPoint& a, const cv::KeyPoint& b) { return a.response > b.response; });
        const std::size_t n = std::min(perCell, cell.size());
        kept.insert(kept.end(), cell.begin(), cell.begin() + static_cast<std::ptrdiff_t>(n));
        rest.insert(rest.end(), cell.begin() + static_cast<std::ptrdiff_t>(n), cell.end());
    }
    // Cells with few corners leave room: fill it with the strongest of the rest.
    std::sort(rest.begin(), rest.end(), [](const cv::KeyPoint& a, const cv::KeyPoint& b) { return a.response > b.response; });
    const std::size_t room = static_cast<std::size_t>(frameFeatures) - std::min(kept.size(), static_cast<std::size_t>(frameFeatures));
    kept.insert(kept.end(), rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(std::min(room, rest.size())));
    return kept;
}
} // namespace

PageDetector::PageDetector(const TargetIndex& index)
    : index_(index), orb_(cv::ORB::create(frameCorners, 1.25F, orbLevels, 15, orbFirstLevel, 2, cv::ORB::HARRIS_SCORE, 15, 12)),
      matcher_(index.descriptors()) {}

std::vector<PageDetector::Candidate> PageDetector::matchAll(const cv::Mat& grey) const {
    // Dim frames have less contrast: lower the corner threshold with it, not so far that noise passes.
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(grey, mean, deviation);
    orb_->setFastThreshold(std::clamp(static_cast<int>(deviation[0] * 0.3), 8, 20));
    std::vector<cv::KeyPoint> keys;
    orb_->detect(grey, keys);
    keys = spreadOverFrame(std::move(keys), grey.size());
    cv::Mat desc;
    orb_->compute(grey, keys, desc);
    std::vector<Candidate> candidates(index_.size());
    if (keys.empty()) {
        return candidates;
    }
    const auto nearest = matcher_.nearest(desc);
    const auto& features = index_.features();
    for (std::size_t q = 0; q < nearest.size(); ++q) {
        const auto& m = nearest[q];
        const auto& best = features[static_cast<std::size_t>(m[0].index)];
        const float spot = sameSpot * static_cast<float>(index_.target(static_cast<std::size_t>(best.target)).size.width);
        const HammingMatcher::Neighbour* rival = nullptr;
        for (std::size_t j = 1; j < m.size() && rival == nullptr && m[j].index >= 0; ++j) {
            const auto& other = features[static_cast<std::size_t>(m[j].index)];
            if (other.target != best.target || cv::norm(other.point - best.point) > spot) {
                rival = &m[j];
            }
        }
        const auto d = static_cast<float>(m[0].distance);
        const bool distinct = rival != nullptr ? d < ratio * static_cast<float>(rival->distance) : d < loneMatchDistance;
        if (distinct) {
            auto& c = candidates[static_cast<std::size_t>(best.target)];
            c.picture.push_back(best.point);
            c.frame.push_back(keys[q].pt);
        }
    }
    return candidates;
}

bool PageDetector::spreadOverPage(const std::vector<cv::Point2f>& inliers, cv::Size picture) const {
    std::array<bool, spreadCells * spreadCells> hit{};
    for (const cv::Point2f p : inliers) {
        const int cx = std::clamp(static_cast<int>(p.x * spreadCells / static_cast<float>(picture.width)), 0, spreadCells - 1);
        const int cy = std::clamp(static_cast<int>(p.y * spreadCells / static_cast<float>(picture.height)), 0, spreadCells - 1);
        hit[static_cast<std::size_t>(cy * spreadCells + cx)] = true;
    }
    if (std::count(hit.begin(), hit.end(), true) < minCellsHit) {
        return false;
    }
    std::vector<cv::Point2f> hull;
    cv::convexHull(inliers, hull);
    return cv::contourArea(hull) >= minHullShare * picture.area();
}

std::optional<Detection> PageDetector::detect(const cv::Mat& grey) const {
    const auto candidates = matchAll(grey);
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return candidates[a].picture.size() > candidates[b].picture.size(); });
    std::optional<Detection> chosen;
    for (const std::size_t t : order) {
        const Candidate& c = candidates[t];
        if (c.picture.size() < minMatches) {
            break;
        }
        const auto fit = fitHomography(c.picture, c.frame, inlierThreshold, minInliers, ransacIterations);
        if (!fit || !spreadOverPage(fit->picturePoints, index_.target(t).size) ||
            !plausibleOutline(cornersOf(fit->homography, index_.target(t).size), grey.size())) {
            continue;
        }
        if (!chosen || fit->picturePoints.size() > chosen->inliers) {
            chosen = Detection{static_cast<int>(t), fit->homography, fit->picturePoints.size()};
        }
    }
    return chosen;
}

} // namespace lumora
