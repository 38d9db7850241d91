/*
 * Builds a bordered image pyramid for each frame and fills in its derivatives piecemeal. build()
 * writes the pictures and forgets which derivatives were valid; derive() then maps an area to each
 * level and has deriveLevel() compute only what that level's rectangle in derived_ does not cover
 * yet. The entries of levels_ are views into the bordered buffers, so writing a buffer changes
 * what the caller reads through levels().
 */
#include "engine/tracking/FramePyramid.h"

#include <cstdint>
#include <opencv2/imgproc.hpp>

namespace lumora {
namespace {
// The parts of `outer` outside `inner` (which it contains), as up to four bands.
std::vector<cv::Rect> outside(cv::Rect outer, cv::Rect inner) {
    if (inner.empty()) {
        return {outer};
    }
    // The top and bottom bands take the full width, the side bands only the inner height, so no
    // pixel falls in two. A 4x4 inner at (2,2) in a 10x10 outer gives 20 + 40 + 8 + 16 = 84
    // pixels, which is 100 - 16.
    std::vector<cv::Rect> bands{
        {outer.x, outer.y, outer.width, inner.y - outer.y},
        {outer.x, inner.y + inner.height, outer.width, outer.y + outer.height - inner.y - inner.height},
        {outer.x, inner.y, inner.x - outer.x, inner.height},
        {inner.x + inner.width, inner.y, outer.x + outer.width - inner.x - inner.width, inner.height}};
    std::erase_if(bands, [](const cv::Rect& r) { return r.empty(); });
    return bands;
}
} // namespace

void FramePyramid::build(const cv::Mat& grey, cv::Size border, int levels) {
    const auto count = static_cast<std::size_t>(levels) + 1;
    // A new border needs new buffers even if the padded size stays the same: width 100 with border
    // 5 and width 90 with border 10 both give 110, and old derivatives would then lie in the new
    // border, which must be zero.
    if (border != border_ || pictureBuffers_.size() != count || levels_.empty() ||
        finest().size() != grey.size()) {
        border_ = border;
        pictureBuffers_.assign(count, cv::Mat());
        derivativeBuffers_.assign(count, cv::Mat());
    }
    levels_.clear();
    // Reused derivative buffers still hold the last frame's values; emptying these rectangles
    // marks them all as stale.
    derived_.assign(count, cv::Rect());
    cv::Mat below = grey;
    cv::Mat shrunk;
    for (std::size_t l = 0; l < count; ++l) {
        if (l > 0) {
            cv::pyrDown(below, shrunk, cv::Size((below.cols + 1) / 2, (below.rows + 1) / 2));
        }
        const cv::Mat& picture = l == 0 ? grey : shrunk;
        cv::copyMakeBorder(picture, pictureBuffers_[l], border.height, border.height, border.width,
                           border.width, cv::BORDER_REFLECT_101);
        const cv::Rect inner(border.width, border.height, picture.cols, picture.rows);
        cv::Mat& derivatives = derivativeBuffers_[l];
        if (derivatives.size() != pictureBuffers_[l].size()) {
            derivatives = cv::Mat::zeros(pictureBuffers_[l].size(), CV_16SC2);
        }
        levels_.push_back(pictureBuffers_[l](inner));
        levels_.push_back(derivatives(inner));
        // The next level shrinks from the bordered copy, so `shrunk` can be overwritten without
        // touching its own source.
        below = levels_[2 * l];
    }
}

void FramePyramid::derive(cv::Rect area) {
    if (area.empty()) {
        return;
    }
    for (std::size_t l = 0; l < derived_.size(); ++l) {
        const cv::Mat& picture = levels_[2 * l];
        const int scale = 1 << l;
        // Left and top round down and right and bottom round up, so the scaled area covers the
        // whole of the original. Plain division rounds towards zero, hence the negative case: -5
        // at scale 4 gives -((5 + 3) / 4) = -2.
        const int left = area.x >= 0 ? area.x / scale : -((-area.x + scale - 1) / scale);
        const int top = area.y >= 0 ? area.y / scale : -((-area.y + scale - 1) / scale);
        const int right = (area.x + area.width + scale - 1) / scale;
        const int bottom = (area.y + area.height + scale - 1) / scale;
        // A window reaches half its size beyond the point and interpolation one pixel more.
        const cv::Rect wanted =
            cv::Rect(left - border_.width, top - border_.height, right - left + 2 * border_.width,
                     bottom - top + 2 * border_.height) &
            cv::Rect(0, 0, picture.cols, picture.rows);
        if ((wanted & derived_[l]) == wanted) {
            continue;
        }
        // One rectangle per level records what is valid, so the gap between two areas must be
        // filled too. With columns 0-9 done and 20-29 wanted, on the same rows, columns 10-29 are
        // derived.
        const cv::Rect grown = derived_[l].empty() ? wanted : (wanted | derived_[l]);
        for (const cv::Rect& part : outside(grown, derived_[l])) {
            deriveLevel(l, part);
        }
        derived_[l] = grown;
    }
}

// Scharr derivatives (x, y), unscaled, as flow reads them; the picture's border gives the
// neighbours of its edge pixels.
void FramePyramid::deriveLevel(std::size_t level, cv::Rect part) {
    const cv::Mat& picture = levels_[2 * level];
    cv::Mat& out = derivativeBuffers_[level];
    // One extra column on each side for the 3x3 kernel. As part.x - 1 and y - 1 can be -1, the
    // border must be at least one pixel wide and high.
    const auto width = static_cast<std::size_t>(part.width) + 2;
    std::vector<std::int16_t> smooth(width);
    std::vector<std::int16_t> across(width);
    for (int y = part.y; y < part.y + part.height; ++y) {
        const std::uint8_t* above = picture.ptr<std::uint8_t>(y - 1) + part.x - 1;
        const std::uint8_t* row = picture.ptr<std::uint8_t>(y) + part.x - 1;
        const std::uint8_t* below = picture.ptr<std::uint8_t>(y + 1) + part.x - 1;
        for (std::size_t x = 0; x < width; ++x) {
            // At most 16 * 255 = 4080, so these sums and the differences taken from them fit 16
            // bits.
            smooth[x] = static_cast<std::int16_t>((above[x] + below[x]) * 3 + row[x] * 10);
            across[x] = static_cast<std::int16_t>(below[x] - above[x]);
        }
        // `out` is the whole buffer while `picture` is the view inside its border, so the border
        // is added here; each pixel holds two values.
        std::int16_t* d = out.ptr<std::int16_t>(y + border_.height) + 2 * (part.x + border_.width);
        for (std::size_t x = 0; x + 2 < width; ++x) {
            d[2 * x] = static_cast<std::int16_t>(smooth[x + 2] - smooth[x]);
            d[2 * x + 1] = static_cast<std::int16_t>((across[x] + across[x + 2]) * 3 + across[x + 1] * 10);
        }
    }
}

} // namespace lumora
