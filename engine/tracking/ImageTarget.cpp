/*
 * Makes targets from a picture file or a printed page; load() refuses an empty picture or a width
 * that is not positive, so height() on what it returns never divides by zero.
 */
#include "engine/tracking/ImageTarget.h"

#include "engine/camera/VideoIo.h"

#include <stdexcept>

namespace lumora {

ImageTarget ImageTarget::load(const std::filesystem::path& file, float width) {
    VideoIo* io = videoIo();
    cv::Mat picture = io != nullptr ? io->readPicture(file.string(), PictureColours::Bgr) : cv::Mat();
    if (picture.empty()) {
        throw std::runtime_error("image target " + file.string() + ": not a readable picture");
    }
    // Written as a negation so that NaN is refused too.
    if (!(width > 0)) {
        throw std::runtime_error("image target " + file.string() + ": the printed width must be positive");
    }
    return {file.stem().string(), std::move(picture), width};
}

ImageTarget ImageTarget::printed(const PrintedPage& page) {
    return {page.name, page.picture, static_cast<float>(page.width)};
}

} // namespace lumora
