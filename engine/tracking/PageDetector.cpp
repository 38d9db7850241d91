#include "engine/tracking/PageDetector.h"

#include <algorithm>
#include <array>
#include <opencv2/imgproc.hpp>

namespace lumora {
namespace {
constexpr int frameCorners = 4500;  // found, then thinned to frameFeatures spread over the frame
constexpr int frameFeatures = 1500; // a page 80 cm away fills only a few cells of the grid below
constexpr int gridColumns = 10;
constexpr int gridRows = 8;
// The strongest few of each cell are matched first: enough to show a page that fills much of the frame.
constexpr int coarsePerCell = 6;
constexpr int coarseClass = 1; // KeyPoint::class_id of those
constexpr float ratio = 0.8F;
constexpr float loneMatchDistance = 48; // a match with no rival is kept only when this close
constexpr float sameSpot = 0.03F;       // of the picture's width: one detail seen at two scales
// Loose on purpose: a detection is only a guess until the follower has aligned the page's own
// picture on the frame (ImageTracker), which nothing else passes.
constexpr std::size_t minMatches = 10;
constexpr std::size_t minInliers = 10;
// From the first matches alone, this many inliers spread over the page end the search.
constexpr std::size_t solidInliers = 15;
constexpr double inlierThreshold = 3.0; // frame pixels
// With early rejection of bad models each try is cheap; this finds a page with a fifth of its matches right.
constexpr int ransacIterations = 2000;
// While features are left to match, fewer: a page the matches show well is found in far fewer, and
// one they show poorly gets the full count once every match is in.
constexpr int ransacIterationsMidway = 500;
constexpr int spreadCells = 4; // the page is cut into spreadCells x spreadCells
constexpr int minCellsHit = 4;
constexpr double minHullShare =
    0.15; // of the page's area; a page tilted far back shows little of its far half
// ORB's pyramid starts one step above the frame's size, for pages seen from far away.
constexpr int orbLevels = 5;
constexpr int orbFirstLevel = 1;
constexpr int leadRoom = 16; // frame pixels around a lead's outline where its features are looked for

std::size_t cellOf(cv::Point2f p, cv::Size frame) {
    const int cx =
        std::clamp(static_cast<int>(p.x * gridColumns / static_cast<float>(frame.width)), 0, gridColumns - 1);
    const int cy =
        std::clamp(static_cast<int>(p.y * gridRows / static_cast<float>(frame.height)), 0, gridRows - 1);
    return static_cast<std::size_t>(cy * gridColumns + cx);
}

// The strongest corners of each cell of a grid, so that a busy table does not take every feature
// away from a small page; the strongest coarsePerCell of each cell are marked coarseClass.
std::vector<cv::KeyPoint> spreadOverFrame(const std::vector<cv::KeyPoint>& keys, cv::Size frame) {
    const auto byResponse = [](const cv::KeyPoint& a, const cv::KeyPoint& b) {
        return a.response > b.response;
    };
    std::vector<std::vector<cv::KeyPoint>> cells(gridColumns * gridRows);
    for (const cv::KeyPoint& k : keys) {
        cells[cellOf(k.pt, frame)].push_back(k);
    }
    const bool thin = keys.size() > static_cast<std::size_t>(frameFeatures);
    const std::size_t perCell =
        thin ? static_cast<std::size_t>(frameFeatures / (gridColumns * gridRows)) : keys.size();
    std::vector<cv::KeyPoint> kept;
    std::vector<cv::KeyPoint> rest;
    for (auto& cell : cells) {
        std::sort(cell.begin(), cell.end(), byResponse);
        for (std::size_t i = 0; i < cell.size(); ++i) {
            cell[i].class_id = i < static_cast<std::size_t>(coarsePerCell) ? coarseClass : 0;
        }
        const std::size_t n = std::min(perCell, cell.size());
        kept.insert(kept.end(), cell.begin(), cell.begin() + static_cast<std::ptrdiff_t>(n));
        rest.insert(rest.end(), cell.begin() + static_cast<std::ptrdiff_t>(n), cell.end());
    }
    // Cells with few corners leave room: fill it with the strongest of the rest.
    std::sort(rest.begin(), rest.end(), byResponse);
    const std::size_t room = static_cast<std::size_t>(frameFeatures) -
                             std::min(kept.size(), static_cast<std::size_t>(frameFeatures));
    kept.insert(kept.end(), rest.begin(),
                rest.begin() + static_cast<std::ptrdiff_t>(std::min(room, rest.size())));
    return kept;
}

// The frame area around a page's outline, with leadRoom to spare each way.
cv::Rect around(const Corners& corners, cv::Size frame) {
    const cv::Rect bounds = cv::boundingRect(std::vector<cv::Point2f>(corners.begin(), corners.end()));
    return cv::Rect(bounds.x - leadRoom, bounds.y - leadRoom, bounds.width + 2 * leadRoom,
                    bounds.height + 2 * leadRoom) &
           cv::Rect(cv::Point(0, 0), frame);
}
} // namespace

PageDetector::PageDetector(const TargetIndex& index)
    : index_(index),
      orb_(vision().orb({.features = frameCorners, .scaleFactor = 1.25F, .levels = orbLevels, .edgeThreshold = 15,
                         .firstLevel = orbFirstLevel, .patchSize = 15, .fastThreshold = 12})),
      matcher_(index.descriptors()) {}

PageDetector::Features PageDetector::frameFeatures(const cv::Mat& grey) const {
    // Dim frames have less contrast: lower the corner threshold with it, not so far that noise passes.
    cv::Scalar mean;
    cv::Scalar deviation;
    cv::meanStdDev(grey, mean, deviation);
    orb_->setFastThreshold(std::clamp(static_cast<int>(deviation[0] * 0.3), 8, 20));
    std::vector<cv::KeyPoint> found;
    orb_->detect(grey, found);
    Features f;
    f.keys = spreadOverFrame(found, grey.size());
    orb_->compute(grey, f.keys, f.descriptors);
    return f;
}

void PageDetector::addMatches(const Features& f, const std::vector<int>& rows, Candidates& candidates) const {
    if (rows.empty()) {
        return;
    }
    cv::Mat queries(static_cast<int>(rows.size()), f.descriptors.cols, f.descriptors.type());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        f.descriptors.row(rows[r]).copyTo(queries.row(static_cast<int>(r)));
    }
    const auto nearest = matcher_.nearest(queries);
    const auto& features = index_.features();
    for (std::size_t q = 0; q < nearest.size(); ++q) {
        const auto& m = nearest[q];
        const auto& best = features[static_cast<std::size_t>(m[0].index)];
        const float spot =
            sameSpot * static_cast<float>(index_.target(static_cast<std::size_t>(best.target)).size.width);
        const HammingMatcher::Neighbour* rival = nullptr;
        for (std::size_t j = 1; j < m.size() && rival == nullptr && m[j].index >= 0; ++j) {
            const auto& other = features[static_cast<std::size_t>(m[j].index)];
            if (other.target != best.target || cv::norm(other.point - best.point) > spot) {
                rival = &m[j];
            }
        }
        const auto d = static_cast<float>(m[0].distance);
        const bool distinct =
            rival != nullptr ? d < ratio * static_cast<float>(rival->distance) : d < loneMatchDistance;
        if (distinct) {
            auto& c = candidates[static_cast<std::size_t>(best.target)];
            c.picture.push_back(best.point);
            c.frame.push_back(f.keys[static_cast<std::size_t>(rows[q])].pt);
        }
    }
}

bool PageDetector::spreadOverPage(const std::vector<cv::Point2f>& inliers, cv::Size picture) const {
    std::array<bool, spreadCells * spreadCells> hit{};
    for (const cv::Point2f p : inliers) {
        const int cx = std::clamp(static_cast<int>(p.x * spreadCells / static_cast<float>(picture.width)), 0,
                                  spreadCells - 1);
        const int cy = std::clamp(static_cast<int>(p.y * spreadCells / static_cast<float>(picture.height)), 0,
                                  spreadCells - 1);
        hit[static_cast<std::size_t>(cy * spreadCells + cx)] = true;
    }
    if (std::count(hit.begin(), hit.end(), true) < minCellsHit) {
        return false;
    }
    std::vector<cv::Point2f> hull;
    cv::convexHull(inliers, hull);
    return cv::contourArea(hull) >= minHullShare * picture.area();
}

PageDetector::Verdict PageDetector::judge(const Candidates& candidates, cv::Size frame, bool midway) const {
    std::vector<std::size_t> order(candidates.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return candidates[a].picture.size() > candidates[b].picture.size();
    });
    Verdict v;
    for (const std::size_t t : order) {
        const Candidate& c = candidates[t];
        if (c.picture.size() < minMatches) {
            break;
        }
        const cv::Size picture = index_.target(t).size;
        const auto fit = fitHomography(c.picture, c.frame, inlierThreshold, minInliers,
                                       midway ? ransacIterationsMidway : ransacIterations);
        if (!fit || !plausibleOutline(cornersOf(fit->homography, picture), frame)) {
            continue;
        }
        const Detection found{static_cast<int>(t), fit->homography, fit->picturePoints.size()};
        if (!v.lead || found.inliers > v.lead->inliers) {
            v.lead = found;
        }
        if (spreadOverPage(fit->picturePoints, picture) &&
            (!v.accepted || found.inliers > v.accepted->inliers)) {
            v.accepted = found;
        }
    }
    return v;
}

std::pair<std::vector<int>, std::vector<int>>
PageDetector::splitRest(const Features& f, const std::vector<int>& rest, const Candidates& candidates,
                        const std::optional<Detection>& lead, cv::Size frame) const {
    std::pair<std::vector<int>, std::vector<int>> split;
    if (lead) {
        const cv::Rect area = around(
            cornersOf(lead->homography, index_.target(static_cast<std::size_t>(lead->target)).size), frame);
        for (const int i : rest) {
            (area.contains(f.keys[static_cast<std::size_t>(i)].pt) ? split.first : split.second).push_back(i);
        }
        return split;
    }
    std::array<int, gridColumns * gridRows> hits{};
    for (const Candidate& c : candidates) {
        for (const cv::Point2f p : c.frame) {
            ++hits[cellOf(p, frame)];
        }
    }
    for (const int i : rest) {
        (hits[cellOf(f.keys[static_cast<std::size_t>(i)].pt, frame)] > 0 ? split.first : split.second)
            .push_back(i);
    }
    return split;
}

std::optional<Detection> PageDetector::detect(const cv::Mat& grey) const {
    const Features f = frameFeatures(grey);
    std::vector<int> coarse;
    std::vector<int> rest;
    for (std::size_t i = 0; i < f.keys.size(); ++i) {
        (f.keys[i].class_id == coarseClass ? coarse : rest).push_back(static_cast<int>(i));
    }
    Candidates candidates(index_.size());
    addMatches(f, coarse, candidates);
    Verdict v = judge(candidates, grey.size(), !rest.empty());
    if (v.accepted && v.accepted->inliers >= solidInliers) {
        return v.accepted;
    }
    const auto [near, far] = splitRest(f, rest, candidates, v.lead, grey.size());
    if (!near.empty()) {
        addMatches(f, near, candidates);
        v = judge(candidates, grey.size(), !far.empty());
    }
    if (!v.accepted && !far.empty()) {
        addMatches(f, far, candidates);
        v = judge(candidates, grey.size(), false);
    }
    return v.accepted;
}

} // namespace lumora
