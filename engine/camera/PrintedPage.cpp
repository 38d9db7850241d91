/*
 * Loads a printed page from two files that share its name: the picture, read through the video
 * module, and a JSON file giving the printed width. Each failed check throws a std::runtime_error
 * that names the file, so a returned page has a picture and a positive width in metres.
 */
#include "engine/camera/PrintedPage.h"

#include "engine/camera/VideoIo.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <stdexcept>

namespace lumora {
namespace {
double printedWidthMetres(const std::filesystem::path& data) {
    std::ifstream in(data);
    if (!in) {
        throw std::runtime_error("printed page " + data.string() + ": cannot be read");
    }
    // With exceptions turned off, broken JSON comes back as a discarded value, which the next
    // check turns into this function's own error.
    const auto page = nlohmann::json::parse(in, nullptr, false);
    if (page.is_discarded() || !page.is_object()) {
        throw std::runtime_error("printed page " + data.string() + ": not a JSON object");
    }
    const auto width = page.find("width");
    if (width == page.end() || !width->is_number() || !(width->get<double>() > 0)) {
        throw std::runtime_error("printed page " + data.string() +
                                 ": \"width\" must be a positive number of millimetres");
    }
    // 180 mm becomes 0.18 m.
    return width->get<double>() / 1000.0;
}
} // namespace

PrintedPage PrintedPage::load(const std::filesystem::path& printFolder, int number) {
    PrintedPage page;
    page.name = "Pagina_" + std::to_string(number);
    const auto pictureFile = printFolder / (page.name + ".png");
    VideoIo* io = videoIo();
    page.picture = io != nullptr ? io->readPicture(pictureFile.string(), PictureColours::Bgr) : cv::Mat();
    if (page.picture.empty()) {
        throw std::runtime_error("printed page " + pictureFile.string() + ": not a readable picture");
    }
    page.width = printedWidthMetres(printFolder / (page.name + ".json"));
    return page;
}

} // namespace lumora
