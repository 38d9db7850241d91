#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

#include <string>
#include <vector>

namespace lumora::media {

// One sticker of a printed page. Millimetres from the printed picture's top-left corner, y down.
struct PrintedSticker {
    std::string picture;  // word picture name
    std::string look;     // what is drawn for it (two names may draw the same emoji)
    std::string word;     // the label printed under it; empty for a decoration
    cv::Point2f centre;   // of the picture
    float size = 0;       // side of the square the picture is fitted into
    float angle = 0;      // degrees, anticlockwise as printed
    cv::Rect2f covers;    // everything the sticker covers: rim, turn and shadow
    cv::Rect2f label;     // the label's box; empty when there is none
};

struct PrintLayout {
    int activity = 0;
    std::string title;
    std::vector<PrintedSticker> stickers;
};

// The printed book pages the AR activities film. A page is printed on A4 inside a 5 mm margin (home
// printers cannot print to the edge), so the picture is 200 x 287 mm: a 300 dpi PDF of the sheet in
// content/print, the picture at 150 dpi beside it (Pagina_<n>.png), its stickers as data
// (Pagina_<n>.json, for the AR scenes to stand their objects on), and the picture 1024 px wide as
// the tracker's target (Imagens/RA/Pagina_<n>). For a tracker to find a page near and far, every
// part of it carries detail, the corners too: an irregular ground, and stickers no page repeats.
class PrintPages {
public:
    static constexpr float kPaperWidthMm = 210;
    static constexpr float kPaperHeightMm = 297;
    static constexpr float kMarginMm = 5;
    static constexpr float kWidthMm = kPaperWidthMm - 2 * kMarginMm;
    static constexpr float kHeightMm = kPaperHeightMm - 2 * kMarginMm;
    static constexpr double kPrintDpi = 300;
    static constexpr double kPreviewDpi = 150;
    static constexpr int kTargetWide = 1024;

    static void addTo(MediaPlan& plan, MediaContext& context);
    // Throws std::logic_error from checkLayout when the layout breaks a rule.
    static PrintLayout layout(MediaContext& context, int activity);
    static Canvas page(MediaContext& context, const PrintLayout& layout, double dpi);
    // Throws std::logic_error naming the page and the stickers when a look is repeated, a label is
    // covered by a sticker, or a label leaves the picture.
    static void checkLayout(const PrintLayout& layout);
    static std::string toJson(const PrintLayout& layout);
};

} // namespace lumora::media
