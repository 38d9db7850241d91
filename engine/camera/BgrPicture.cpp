/*
 * Reduces the depth first and converts the channels second, so one colour conversion serves both
 * 8-bit and 16-bit input.
 */
#include "engine/camera/BgrPicture.h"

#include <opencv2/imgproc.hpp>

namespace lumora {

cv::Mat toBgrPicture(const cv::Mat& picture) {
    if (picture.empty() || picture.type() == CV_8UC3) {
        return picture;
    }
    const int channels = picture.channels();
    if (channels != 1 && channels != 4) {
        return {};
    }
    cv::Mat eight = picture;
    if (picture.depth() == CV_16U) {
        // 65535 / 257 is 255, so the full 16-bit range lands exactly on the 8-bit one.
        picture.convertTo(eight, CV_8U, 1.0 / 257.0);
    } else if (picture.depth() != CV_8U) {
        return {};
    }
    cv::Mat bgr;
    cv::cvtColor(eight, bgr, channels == 1 ? cv::COLOR_GRAY2BGR : cv::COLOR_BGRA2BGR);
    return bgr;
}

} // namespace lumora
