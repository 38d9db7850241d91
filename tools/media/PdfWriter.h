#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumora::media {

// Writes a one-page PDF holding a single JPEG picture in a box of the page, for printing the AR pages.
// No dates or ids are written, so the same picture always gives the same file.
// Where the picture goes on the page, in points from the page's bottom-left corner.
struct PdfBox {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

class PdfWriter {
public:
    static void writeJpegPage(const std::filesystem::path& file, const std::vector<unsigned char>& jpeg,
                              int pixelWidth, int pixelHeight, double pageWidthPt, double pageHeightPt,
                              const PdfBox& picture);
};

} // namespace lumora::media
