/*
 * Builds a complete PDF of five numbered objects in memory and then writes it to disk in one go.
 * Each object's byte offset is noted just before it is written, since the cross-reference table at
 * the end must point at those exact bytes. The objects refer to each other by fixed numbers, so
 * they must be written in the order 1 to 5.
 */
#include "tools/media/PdfWriter.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace lumora::media {

// The JPEG goes in unchanged and is not decoded, so the pixel size given must match it and it must
// hold three-channel colour, as the image object declares.
void PdfWriter::writeJpegPage(const std::filesystem::path& file, const std::vector<unsigned char>& jpeg, int pixelWidth,
                              int pixelHeight, double pageWidthPt, double pageHeightPt, const PdfBox& picture) {
    if (jpeg.empty() || pixelWidth <= 0 || pixelHeight <= 0) throw std::invalid_argument("PdfWriter needs a picture");
    std::ostringstream body;
    std::vector<std::size_t> offsets;
    body << "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    auto object = [&](const std::string& text) {
        // The offset is pushed first, so the new size of the list is the object's number: the
        // first call writes object 1.
        offsets.push_back(static_cast<std::size_t>(body.tellp()));
        body << offsets.size() << " 0 obj\n" << text << "\nendobj\n";
    };
    char size[64];
    std::snprintf(size, sizeof size, "%.2f %.2f", pageWidthPt, pageHeightPt);
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(std::string("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ") + size +
           "] /Resources << /XObject << /Im0 4 0 R >> >> /Contents 5 0 R >>");
    // Object 4 is written by hand because its stream is binary, but it must still push its offset
    // to keep the numbering right.
    offsets.push_back(static_cast<std::size_t>(body.tellp()));
    body << "4 0 obj\n<< /Type /XObject /Subtype /Image /Width " << pixelWidth << " /Height " << pixelHeight
         << " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " << jpeg.size() << " >>\nstream\n";
    body.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    body << "\nendstream\nendobj\n";
    char place[160];
    // Images fill a unit square, so the matrix scales it to the box and moves it: a 400 by 300 box
    // at 50, 100 gives "q 400.000 0 0 300.000 50.000 100.000 cm".
    std::snprintf(place, sizeof place, "q %.3f 0 0 %.3f %.3f %.3f cm /Im0 Do Q", picture.width, picture.height, picture.x,
                  picture.y);
    const std::string draw = place;
    object("<< /Length " + std::to_string(draw.size()) + " >>\nstream\n" + draw + "\nendstream");
    const auto xref = static_cast<std::size_t>(body.tellp());
    body << "xref\n0 " << offsets.size() + 1 << "\n0000000000 65535 f \n";
    for (std::size_t off : offsets) {
        char line[32];
        // Each entry must be exactly 20 bytes, so the space before the newline has to stay.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", off);
        body << line;
    }
    body << "trailer\n<< /Size " << offsets.size() + 1 << " /Root 1 0 R >>\nstartxref\n" << xref << "\n%%EOF\n";
    std::ofstream out(file, std::ios::binary);
    out << body.str();
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

} // namespace lumora::media
