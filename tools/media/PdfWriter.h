#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace lumora::media {

// Writes a one-page PDF holding a single JPEG picture that fills the page, for printing the AR pages.
// No dates or ids are written, so the same picture always gives the same file.
class PdfWriter {
public:
    static void writeJpegPage(const std::filesystem::path& file, const std::vector<unsigned char>& jpeg,
                              int pixelWidth, int pixelHeight, double pageWidthPt, double pageHeightPt);
};

} // namespace lumora::media
