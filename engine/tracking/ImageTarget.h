#pragma once

#include "engine/camera/PrintedPage.h"

#include <opencv2/core.hpp>

#include <filesystem>
#include <string>

namespace lumora {

// A picture the tracker looks for (a printed page) and its printed width in scene units.
struct ImageTarget {
    std::string name;
    cv::Mat picture; // 8-bit BGR
    float width = 1;

    float height() const { return picture.empty() ? 0 : width * picture.rows / picture.cols; }

    // Reads a PNG or JPEG; throws std::runtime_error naming the file when it cannot be read.
    static ImageTarget load(const std::filesystem::path& file, float width);
    // A printed page, its width in metres.
    static ImageTarget printed(const PrintedPage& page);
};

} // namespace lumora
