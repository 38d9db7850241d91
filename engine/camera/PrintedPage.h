#pragma once

#include <opencv2/core.hpp>

#include <filesystem>
#include <string>

namespace lumora {

// One of the printed pages (content/print): its picture and the width the picture is printed at,
// read from the page's data beside it (Pagina_N.json, in millimetres; the sheet's margin is not printed on).
struct PrintedPage {
    std::string name; // Pagina_N
    cv::Mat picture;  // 8-bit BGR
    double width = 0; // metres

    // Page `number` of `printFolder`; throws std::runtime_error naming the file that is missing or broken.
    static PrintedPage load(const std::filesystem::path& printFolder, int number);
};

} // namespace lumora
