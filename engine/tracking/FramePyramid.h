#pragma once

#include <opencv2/core.hpp>
#include <vector>

namespace lumora {

// A frame's pyramid as pyramidal Lucas-Kanade flow reads it: each level with a border, followed by
// its derivatives. Flow reads derivatives only around the points it starts from, on the page, so
// they are worked out only there, on demand, and not over the whole frame.
class FramePyramid {
public:
    // Levels 0 (the frame) to `levels`, each with `border` pixels around it; no derivatives yet.
    // The buffers of the frame before are written over.
    void build(const cv::Mat& grey, cv::Size border, int levels);
    // Makes the derivatives right on every level wherever a flow window (no larger than the border)
    // around a point in `area` (finest-level pixels) reads them.
    void derive(cv::Rect area);

    // Picture, derivatives, picture, derivatives ... from the finest level down.
    const std::vector<cv::Mat>& levels() const { return levels_; }
    const cv::Mat& finest() const { return levels_.front(); }
    bool empty() const { return levels_.empty(); }

private:
    void deriveLevel(std::size_t level, cv::Rect part);

    cv::Size border_;
    std::vector<cv::Mat> pictureBuffers_;
    std::vector<cv::Mat> derivativeBuffers_; // zero in their borders, as flow expects outside the frame
    std::vector<cv::Rect> derived_;          // per level, in its own pixels
    std::vector<cv::Mat> levels_;
};

} // namespace lumora
