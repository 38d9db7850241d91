/*
 * Adds one picture to the media plan: a grid of labelled thumbnails of the plan's own pictures.
 * addTo registers the work as a lambda that goes through the plan's items, keeps those that shown
 * accepts and loads each from the content folder, so these files must exist by the time it runs. A
 * checkerboard under each thumbnail makes transparent areas visible.
 */
#include "tools/media/ContactSheet.h"

#include "tools/media/Canvas.h"
#include "tools/media/Style.h"

#include <algorithm>
#include <string>
#include <vector>

namespace lumora::media {

namespace {

constexpr int kColumns = 12;
constexpr int kCellWide = 200;
constexpr int kCellTall = 210;
constexpr int kThumb = 170;

// Only the first frame of each animation; the rest look alike at thumbnail size.
bool shown(const std::string& file) {
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) return false;
    if (file.find("Marlin_Numeros") != std::string::npos) return file.ends_with("_0.png");
    // contact-sheet.png lies in neither folder, so the sheet does not try to load itself.
    return file.rfind("resources/", 0) == 0 || file.rfind("print/", 0) == 0;
}

// Cuts 4 characters, so it expects a name that shown accepted. "resources/Lesson 3/background.png"
// becomes "L3/background"; of deeper paths the last two parts stay, and above 26 characters the
// last 23 follow "...".
std::string label(const std::string& file) {
    std::string name = file.substr(0, file.size() - 4);
    if (name.rfind("resources/", 0) == 0) name = name.substr(10);
    // Lesson folders share file names ("background"), so keep the lesson in the label.
    const std::size_t lesson = name.find("Lesson ");
    if (lesson != std::string::npos) name = "L" + name.substr(lesson + 7);
    const std::size_t cut = name.rfind('/', name.rfind('/') - 1);
    std::string shortName = cut == std::string::npos ? name : name.substr(cut + 1);
    return shortName.size() > 26 ? "..." + shortName.substr(shortName.size() - 23) : shortName;
}

void checker(Canvas& c, cv::Rect box) {
    for (int y = box.y; y < box.y + box.height; y += 12)
        for (int x = box.x; x < box.x + box.width; x += 12)
            if (((x - box.x) / 12 + (y - box.y) / 12) % 2 == 0)
                c.roundedRect({static_cast<float>(x), static_cast<float>(y), 12, 12}, 0, {226, 230, 236, 255});
}

} // namespace

void ContactSheet::addTo(MediaPlan& plan, MediaContext& context) {
    // The lambda keeps a pointer to the plan and a reference to the context, so both must outlive
    // it.
    const MediaPlan* everything = &plan;
    plan.add("contact-sheet.png", [everything, &context](const std::filesystem::path& file) {
        std::vector<std::string> files;
        for (const auto& item : everything->items())
            if (shown(item.file)) files.push_back(item.file);
        // Rounds up: 13 files need (13 + 11) / 12 = 2 rows. The extra 90 pixels of height hold the
        // title.
        const int rows = (static_cast<int>(files.size()) + kColumns - 1) / kColumns;
        Canvas sheet(kColumns * kCellWide, rows * kCellTall + 90, style::kWhite);
        sheet.drawCentred(context.text.text("Lumora - book " + std::to_string(context.vocabulary.book()) + " media (" +
                                                std::to_string(files.size()) + " pictures)",
                                            44, style::kInk),
                          {sheet.width() / 2.0f, 45});
        for (std::size_t i = 0; i < files.size(); ++i) {
            const int col = static_cast<int>(i) % kColumns;
            const int row = static_cast<int>(i) / kColumns;
            // Index 12 falls in column 0, row 1: x = 15 and y = 90 + 210 + 6 = 306.
            const cv::Rect box(col * kCellWide + (kCellWide - kThumb) / 2, 90 + row * kCellTall + 6, kThumb, kThumb);
            checker(sheet, box);
            sheet.drawFitted(Canvas::load(context.content / files[i]), cv::Rect2f(box));
            sheet.drawCentred(context.text.text(label(files[i]), 15, style::kInk, false),
                              {box.x + kThumb / 2.0f, box.y + kThumb + 16.0f});
        }
        sheet.savePng(file);
    });
}

} // namespace lumora::media
