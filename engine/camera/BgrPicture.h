#pragma once

#include <opencv2/core/mat.hpp>

namespace lumora {

// The picture as the 8-bit BGR that cameras hand out (from grey, BGRA or 16-bit pictures);
// the same picture when it is one already; empty for any other kind.
cv::Mat toBgrPicture(const cv::Mat& picture);

} // namespace lumora
