/*
 * Lays out, checks and draws the printed pages in millimetres, turning to pixels when something is
 * drawn or measured. PrintPages::layout deals the activity's words and the theme's decorations out
 * over a list of cells and ends with checkLayout, so a layout it returns has passed the rules.
 * PrintPages::page paints that layout at a given dpi, and toJson writes the same numbers as data.
 * Layout and painting draw from seeded random numbers, so adding, removing or reordering a draw
 * changes what follows it. PrintPages::addTo queues four files per activity, which share one
 * layout and one print canvas.
 */
#include "tools/media/PrintPages.h"

#include "tools/media/Decor.h"
#include "tools/media/DrawnPictures.h"
#include "tools/media/PdfWriter.h"
#include "tools/media/SeededRandom.h"
#include "tools/media/Style.h"
#include "tools/media/WordPictures.h"

#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace lumora::media {

namespace {

using style::darker;
using style::lighter;

// PDF lengths are counted in points, 72 to the inch, so a 210 mm sheet is about 595.3 points wide.
constexpr double kPointsPerMm = 72.0 / 25.4;
constexpr float kLabelMm = 6.5F;       // label text height
constexpr float kLabelGapMm = 0.8F;    // between a sticker and its label
// In millimetres of the 200 mm wide picture: 42 + 116 leaves 42 on the right, so the banner is
// centred, and it ends at y = 40, 4 mm above the grid. The corner cells are derived from it and
// change size when it moves.
const cv::Rect2f kBanner{42, 7, 116, 33};
const cv::Rect2f kGrid{3, 44, 194, 240}; // 4 x 5 cells under the banner, to the corners
constexpr int kCols = 4;
constexpr int kRows = 5;

enum class Ground { Grass, Cloth };

struct PageTheme {
    const char* title;
    Rgba ground;
    Ground kind;
    // Pictures of this page only: no other page shows them, so none is evidence for the wrong page.
    std::vector<std::string> decorations;
};

// Both layout and page begin here, so an unknown activity fails before anything is drawn; a new
// one also needs the loop in addTo extended. Words and decorations together must fill 22 places,
// so a page with 16 decorations needs at least six words. Names left over at the end of the list
// are not used.
PageTheme themeOf(int activity) {
    switch (activity) {
    case 1:
        return {"Farm", {168, 220, 120, 255}, Ground::Grass,
                {"sheep", "horse", "chicken", "chick", "tractor", "pig_full", "ear_of_rice", "evergreen", "rabbit", "corn",
                 "egg", "owl", "cat", "tree", "sun", "house"}};
    case 2:
        return {"Garden", {190, 232, 160, 255}, Ground::Grass,
                {"tulip", "sunflower", "rose", "hibiscus", "mushroom", "leaf", "seedling", "caterpillar", "hedgehog", "worm",
                 "blossom_pink", "herb", "frog", "bird", "tomato", "blossom", "rainbow"}};
    case 3:
        return {"Picnic", {250, 228, 200, 255}, Ground::Cloth,
                {"watermelon", "cheese", "sandwich", "cake", "cookie", "basket", "teapot", "cherries", "lemon", "kiwi",
                 "peach", "milk", "bread", "pretzel", "honey", "donut"}};
    default:
        throw std::invalid_argument("no printed page for AR activity " + std::to_string(activity));
    }
}

float pixelsPerMm(double dpi) { return static_cast<float>(dpi / 25.4); }

cv::Rect2f scaled(const cv::Rect2f& r, float k) { return {r.x * k, r.y * k, r.width * k, r.height * k}; }

// What Decor::sticker covers for a picture fitted into `size`: the rimmed square, turned, and its shadow.
cv::Rect2f stickerCover(cv::Point2f centre, float size, float angle) {
    // A square turned by an angle spans its side times (|cos| + |sin|). With size 27 and angle 0,
    // half is 13.5 + 0.96 = 14.46 and the cover is 28.93 + 3.24 = 32.17 mm wide; at 7 degrees it
    // grows to about 35.5. The rim of size / 28 and the shadow, added on the right and below, must
    // follow what Decor::sticker draws, or checkLayout tests the wrong area.
    const double turn = angle * std::numbers::pi / 180;
    const auto half = static_cast<float>((size / 2 + size / 28) * (std::abs(std::cos(turn)) + std::abs(std::sin(turn))));
    const float shadow = size * 0.12F;
    return {centre.x - half, centre.y - half, 2 * half + shadow, 2 * half + shadow};
}

// Where a block of this size may sit in the cell, moved at random within the room left.
cv::Point2f placeInCell(const cv::Rect2f& cell, cv::Size2f block, SeededRandom& random) {
    // A block larger than the cell gets no room, so it starts at the cell's top-left corner and
    // hangs over on the right or below. The corner cells are 34 mm high, while a 26 mm sticker at
    // 14 degrees covers about 36.9 mm: it ends near y = 39.9, still above the grid at 44.
    const float roomX = std::max(0.0F, cell.width - block.width);
    const float roomY = std::max(0.0F, cell.height - block.height);
    return {cell.x + static_cast<float>(random.between(0, roomX)), cell.y + static_cast<float>(random.between(0, roomY))};
}

// Places the sticker and its label as one block, so the random shift cannot part them. The
// narrower of the two is centred under or over the wider.
PrintedSticker placeSticker(const cv::Rect2f& cell, const std::string& picture, const std::string& word,
                            cv::Size2f label, float size, float angle, SeededRandom& random) {
    // Measured around the origin, the cover's x and y are minus the distance from its corner to
    // the picture's centre; subtracting them below turns the block's corner into that centre.
    const cv::Rect2f cover0 = stickerCover({0, 0}, size, angle);
    const float labelHeight = word.empty() ? 0 : kLabelGapMm + label.height;
    const cv::Size2f block(std::max(cover0.width, label.width), cover0.height + labelHeight);
    const cv::Point2f at = placeInCell(cell, block, random);
    PrintedSticker s;
    s.picture = picture;
    s.word = word;
    s.size = size;
    s.angle = angle;
    // With size 27, angle 0, a label 20 mm wide and at = (3, 44), the centre becomes (17.46,
    // 58.46), the cover ends at y = 76.17 and the label starts at (9.08, 76.97).
    s.centre = {at.x + (block.width - cover0.width) / 2 - cover0.x, at.y - cover0.y};
    s.covers = stickerCover(s.centre, size, angle);
    if (!word.empty()) {
        s.label = {at.x + (block.width - label.width) / 2, s.covers.y + s.covers.height + kLabelGapMm, label.width,
                   label.height};
    }
    return s;
}

// Serves layout for measuring a word and page for drawing it, so the checked box has the shape of
// the printed text. At 300 dpi it asks for 77 pixel text with a 7 pixel outline; the minimum of 2
// keeps the outline visible at low dpi.
Canvas labelText(MediaContext& context, const std::string& word, double dpi) {
    const float k = pixelsPerMm(dpi);
    return context.text.outlinedText(word, static_cast<int>(std::lround(kLabelMm * k)), style::kInk, style::kWhite,
                                     std::max(2, static_cast<int>(std::lround(0.6F * k))));
}

std::vector<std::pair<std::string, std::string>> mainPictures(MediaContext& context, int activity) {
    std::vector<std::pair<std::string, std::string>> main;
    for (const auto& e : context.vocabulary.entries()) {
        if (e.ar == activity && (e.role == "object" || e.role == "place")) {
            main.emplace_back(WordPictures::nameOf(e.picture), e.text);
        }
    }
    return main;
}

// The cells stickers go in: the two top corners beside the banner, then the grid.
std::vector<cv::Rect2f> stickerCells() {
    // The layout relies on this order: 0 and 1 are the corners, 2 to 21 the grid row by row. The
    // corners keep 3 mm from the page edge and 1 mm from the banner, so the left one spans x = 3
    // to 41 and the right one 159 to 197.
    std::vector<cv::Rect2f> cells{{3, 3, kBanner.x - 4, kBanner.height + 1},
                                  {kBanner.x + kBanner.width + 1, 3, PrintPages::kWidthMm - kBanner.x - kBanner.width - 4,
                                   kBanner.height + 1}};
    const float w = kGrid.width / kCols;
    const float h = kGrid.height / kRows;
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kCols; ++col) {
            cells.push_back({kGrid.x + w * static_cast<float>(col), kGrid.y + h * static_cast<float>(row), w, h});
        }
    }
    return cells;
}

// An irregular polygon around centre: a blob, a stone, a leaf of the cloth's print.
std::vector<cv::Point2f> blob(cv::Point2f centre, float radius, SeededRandom& random) {
    // The corners go round in equal steps of angle while the radius varies between 0.55 and 1.0 of
    // the full one, so the outline is uneven but does not cross itself.
    const int corners = 7 + random.below(5);
    const double start = random.between(0, 2 * std::numbers::pi);
    std::vector<cv::Point2f> points;
    for (int i = 0; i < corners; ++i) {
        const double a = start + 2 * std::numbers::pi * i / corners;
        const auto r = static_cast<float>(radius * random.between(0.55, 1.0));
        points.emplace_back(centre.x + r * static_cast<float>(std::cos(a)), centre.y + r * static_cast<float>(std::sin(a)));
    }
    return points;
}

// No repeating pattern anywhere (a tracker cannot tell one tile of a regular pattern from the next):
// blobs of many sizes and shades, then small marks, to the very edges.
void irregularGround(Canvas& c, const PageTheme& theme, float k, SeededRandom& random) {
    c.fill(theme.ground);
    const float areaMm = PrintPages::kWidthMm * PrintPages::kHeightMm;
    const std::array<Rgba, 4> shades = theme.kind == Ground::Cloth
                                           ? std::array<Rgba, 4>{style::kCoral, lighter(style::kCoral, 0.4),
                                                                 style::kSun, darker(theme.ground, 0.85)}
                                           : std::array<Rgba, 4>{darker(theme.ground, 0.85), lighter(theme.ground, 0.4),
                                                                 darker(theme.ground, 0.7), lighter(style::kSun, 0.3)};
    // The 200 x 287 mm picture gives 318 blobs here and 2296 marks further down. The counts come
    // from millimetres, not pixels, so both loops make the same random draws at any dpi.
    const int blobs = static_cast<int>(areaMm / 180);
    for (int i = 0; i < blobs; ++i) {
        const double u = random.between(0, 1);
        // Squaring u favours small blobs: radii run from 2.5 to 18.5 mm, but u = 0.5 gives just
        // 6.5.
        const auto radius = static_cast<float>(2.5 + 16 * u * u) * k;
        const cv::Point2f centre(static_cast<float>(random.between(-4, PrintPages::kWidthMm + 4)) * k,
                                 static_cast<float>(random.between(-4, PrintPages::kHeightMm + 4)) * k);
        const Rgba shade = shades[static_cast<std::size_t>(random.below(4))];
        c.polygon(blob(centre, radius, random), shade.withAlpha(static_cast<std::uint8_t>(random.between(70, 150))));
    }
    const int marks = static_cast<int>(areaMm / 25);
    for (int i = 0; i < marks; ++i) {
        const cv::Point2f p(static_cast<float>(random.between(0, PrintPages::kWidthMm)) * k,
                            static_cast<float>(random.between(0, PrintPages::kHeightMm)) * k);
        const auto length = static_cast<float>(random.between(1.2, 3.5)) * k;
        const Rgba tone = (i % 2 == 0 ? darker(theme.ground, 0.7) : lighter(theme.ground, 0.5)).withAlpha(210);
        // A grass mark is two blades from one root, leaning apart, with minus y pointing up the
        // page. A cloth mark takes one more random draw for its angle, so the two kinds of ground
        // use up the sequence at different rates.
        if (theme.kind == Ground::Grass) {
            c.line(p, {p.x - length * 0.35F, p.y - length}, 0.35F * k, tone);
            c.line(p, {p.x + length * 0.3F, p.y - length * 0.9F}, 0.35F * k, tone);
        } else {
            c.ellipse(p, {length * 0.5F, length * 0.22F}, static_cast<float>(random.between(0, 180)),
                      i % 3 == 0 ? darker(style::kCoral, 0.8) : tone);
        }
    }
    Decor::confetti(c, {0, 0, static_cast<float>(c.width()), static_cast<float>(c.height())}, marks / 6, 0.8, random);
}

void banner(Canvas& c, MediaContext& context, const PageTheme& theme, int activity, float k) {
    const cv::Rect2f box = scaled(kBanner, k);
    c.roundedRect({box.x + 0.6F * k, box.y + 1.0F * k, box.width, box.height}, 6 * k, style::kShadow);
    c.roundedRect(box, 6 * k, style::kWhite);
    c.roundedRectOutline({box.x + 1.4F * k, box.y + 1.4F * k, box.width - 2.8F * k, box.height - 2.8F * k}, 5 * k,
                         0.6F * k, style::kSun);
    c.drawCentred(context.text.outlinedText(theme.title, static_cast<int>(14 * k), style::kCoral, style::kInk,
                                            static_cast<int>(0.7F * k)),
                  {box.x + box.width / 2, box.y + 13.5F * k});
    c.drawCentred(context.text.text("Lumora  -  Book " + std::to_string(context.vocabulary.book()) + "  -  AR " +
                                        std::to_string(activity),
                                    static_cast<int>(4 * k), style::kInk),
                  {box.x + box.width / 2, box.y + 26.5F * k});
}

// Rectangles that merely touch share no area and do not count.
bool overlaps(const cv::Rect2f& a, const cv::Rect2f& b) { return (a & b).area() > 0; }

} // namespace

PrintLayout PrintPages::layout(MediaContext& context, int activity) {
    const PageTheme theme = themeOf(activity);
    // A seed apart from the one in page, so changes to the ground or the stars cannot move a
    // sticker.
    SeededRandom random(static_cast<std::uint64_t>(7600 + activity));
    const auto main = mainPictures(context, activity);
    std::vector<cv::Rect2f> cells = stickerCells();
    // Corner cells keep decorations; the words go to grid cells in a shuffled order.
    std::vector<std::size_t> order;
    for (std::size_t i = 2; i < cells.size(); ++i) order.push_back(i);
    for (std::size_t i = 0; i + 1 < order.size(); ++i)
        std::swap(order[i], order[i + static_cast<std::size_t>(random.below(static_cast<int>(order.size() - i)))]);
    // Slots take the words first and the decorations after, so the corners go in right behind the
    // words' cells. With six words, slots 0 to 5 are shuffled grid cells, 6 and 7 the corners, and
    // 8 to 21 the rest of the grid. The min keeps the insertion point inside the list when there
    // are more words than grid cells.
    order.insert(order.begin() + static_cast<std::ptrdiff_t>(std::min(main.size(), order.size())), {0, 1});
    // Without this test the loop below could read past the end of the decorations.
    if (main.size() + theme.decorations.size() < cells.size()) {
        throw std::logic_error(std::string("printed page ") + theme.title + ": " + std::to_string(cells.size()) +
                               " places but only " + std::to_string(main.size() + theme.decorations.size()) + " pictures");
    }
    PrintLayout result{activity, theme.title, {}};
    const float k = pixelsPerMm(kPrintDpi);
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const cv::Rect2f& cell = cells[order[slot]];
        const bool isMain = slot < main.size();
        const std::string picture = isMain ? main[slot].first : theme.decorations[slot - main.size()];
        const std::string word = isMain ? main[slot].second : "";
        cv::Size2f label;
        if (isMain) {
            // A label's width depends on the font and the word, so it is rendered once at print
            // resolution and divided by k to get millimetres before a place is chosen.
            const Canvas text = labelText(context, word, kPrintDpi);
            label = {static_cast<float>(text.width()) / k, static_cast<float>(text.height()) / k};
        }
        const bool corner = order[slot] < 2;
        // At 7 degrees a word's sticker covers about 35.5 mm, which leaves some 12 mm of a 48 mm
        // cell for the gap and the label. A decoration has no label and may reach 30 mm at 14
        // degrees, about 42.6 mm.
        const float size = isMain ? 27.0F
                                  : static_cast<float>(corner ? random.between(22, 26) : random.between(24, 30));
        const auto angle = static_cast<float>(isMain ? random.between(-7, 7) : random.between(-14, 14));
        result.stickers.push_back(placeSticker(cell, picture, word, label, size, angle, random));
        // The prefix keeps a drawn picture apart from an emoji. For an emoji the look is the emoji
        // itself, so checkLayout catches two names that map to the same one.
        result.stickers.back().look = DrawnPictures::has(picture) ? "drawn " + picture : context.emoji.emoji(picture);
    }
    checkLayout(result);
    return result;
}

void PrintPages::checkLayout(const PrintLayout& layout) {
    const std::string page = "printed page " + std::to_string(layout.activity) + " (" + layout.title + ")";
    std::set<std::string> seen;
    const cv::Rect2f whole(0, 0, kWidthMm, kHeightMm);
    for (const auto& s : layout.stickers) {
        if (!seen.insert(s.look).second) {
            throw std::logic_error(page + ": the sticker " + s.picture + " looks like another one on the page");
        }
        if (s.word.empty()) {
            continue;
        }
        if ((s.label & whole) != s.label) {
            throw std::logic_error(page + ": the label \"" + s.word + "\" leaves the page");
        }
        // The loop includes s itself, whose cover passes because it ends kLabelGapMm above the
        // label. Stickers may overlap one another; what is tested is that none reaches a label.
        for (const auto& other : layout.stickers) {
            if (overlaps(other.covers, s.label)) {
                throw std::logic_error(page + ": the sticker " + other.picture + " covers the label \"" + s.word + "\"");
            }
        }
    }
}

// Takes the layout as given, so one edited after PrintPages::layout returned it should go through
// checkLayout first. Later layers hide earlier ones, which is why the ground and the loose stars
// come before the banner and the stickers.
Canvas PrintPages::page(MediaContext& context, const PrintLayout& layout, double dpi) {
    const PageTheme theme = themeOf(layout.activity);
    SeededRandom random(static_cast<std::uint64_t>(7700 + layout.activity));
    const float k = pixelsPerMm(dpi);
    Canvas c(static_cast<int>(std::lround(kWidthMm * k)), static_cast<int>(std::lround(kHeightMm * k)));
    irregularGround(c, theme, k, random);
    for (int i = 0; i < 60; ++i) {
        Decor::star(c, {static_cast<float>(random.between(2, kWidthMm - 2)) * k, static_cast<float>(random.between(2, kHeightMm - 2)) * k},
                    static_cast<float>(random.between(1.2, 3.0)) * k, style::kSun, darker(style::kOrange, 0.9));
    }
    banner(c, context, theme, layout.activity, k);
    for (const auto& s : layout.stickers) {
        const int side = static_cast<int>(std::lround(s.size * k));
        Decor::sticker(c, WordPictures::picture(context, s.picture, side), s.centre * k, static_cast<float>(side), s.angle);
    }
    // Labels last: nothing is ever drawn over a word.
    for (const auto& s : layout.stickers) {
        if (!s.word.empty()) {
            // The text is rendered afresh for this dpi but fitted into the box measured at print
            // dpi, so whole-pixel rounding cannot move a label out of its checked place.
            c.drawFitted(labelText(context, s.word, dpi), scaled(s.label, k));
        }
    }
    c.roundedRectOutline({0.4F * k, 0.4F * k, kWidthMm * k - 0.8F * k, kHeightMm * k - 0.8F * k}, 0.5F * k, 0.8F * k,
                         style::kInk);
    return c;
}

// A reader can tell a decoration by its missing word and label keys. Widening to double before
// rounding keeps float noise out of the text: 24.1F is about 24.1000004 but is written as 24.1.
std::string PrintPages::toJson(const PrintLayout& layout) {
    // Hundredths of a millimetre are finer than any printer.
    auto mm = [](float v) { return std::round(static_cast<double>(v) * 100) / 100; };
    auto rect = [mm](const cv::Rect2f& r) { return nlohmann::json::array({mm(r.x), mm(r.y), mm(r.width), mm(r.height)}); };
    nlohmann::json stickers = nlohmann::json::array();
    for (const auto& s : layout.stickers) {
        nlohmann::json one = {{"picture", s.picture},
                              {"centre", {mm(s.centre.x), mm(s.centre.y)}},
                              {"size", mm(s.size)},
                              {"angle", mm(s.angle)},
                              {"covers", rect(s.covers)}};
        if (!s.word.empty()) {
            one["word"] = s.word;
            one["label"] = rect(s.label);
        }
        stickers.push_back(one);
    }
    const nlohmann::json page = {
        {"page", layout.activity},
        {"title", layout.title},
        {"units", "millimetres from the picture's top-left corner, y down; angles in degrees, anticlockwise"},
        {"width", kWidthMm},
        {"height", kHeightMm},
        {"margin", kMarginMm},
        {"stickers", stickers},
    };
    return page.dump(2) + "\n";
}

void PrintPages::addTo(MediaPlan& plan, MediaContext& context) {
    // Each page is laid out and drawn once at print resolution; the other files are made from it.
    struct Made {
        PrintLayout layout;
        Canvas print;
    };
    // The steps' copies of pageOf own this map together, so it outlives addTo and keeps the big
    // canvases in memory as long as a step exists. It has no lock, so the steps must not run at
    // the same time; context is held by reference and must outlive them.
    auto made = std::make_shared<std::map<int, Made>>();
    auto pageOf = [&context, made](int activity) -> const Made& {
        // A std::map does not move its elements, so the returned reference stays valid when
        // another activity is added. If laying out or drawing throws, nothing is stored and the
        // next step for that activity tries again.
        auto it = made->find(activity);
        if (it == made->end()) {
            PrintLayout layout = PrintPages::layout(context, activity);
            Canvas print = page(context, layout, kPrintDpi);
            it = made->emplace(activity, Made{std::move(layout), std::move(print)}).first;
        }
        return it->second;
    };
    // 150 / 300 = 0.5, so the 2362 x 3390 pixel print becomes a preview of 1181 x 1695.
    const double previewScale = kPreviewDpi / kPrintDpi;
    for (int activity = 1; activity <= 3; ++activity) {
        const std::string n = std::to_string(activity);
        plan.add("print/Pagina_" + n + ".png", [pageOf, activity, previewScale](const std::filesystem::path& file) {
            const Canvas& print = pageOf(activity).print;
            print.scaled(static_cast<int>(std::lround(print.width() * previewScale)),
                         static_cast<int>(std::lround(print.height() * previewScale)))
                .savePng(file);
        });
        plan.add("print/Pagina_" + n + ".json", [pageOf, activity](const std::filesystem::path& file) {
            std::ofstream out(file, std::ios::binary);
            out << toJson(pageOf(activity).layout);
            // One test after the write also catches a file that did not open, since a failed
            // stream ignores output.
            if (!out) throw std::runtime_error("cannot write " + file.string());
        });
        plan.add("print/Pagina_" + n + ".pdf", [pageOf, activity](const std::filesystem::path& file) {
            cv::Mat bgr;
            // JPEG has no alpha channel, so it is dropped before encoding.
            cv::cvtColor(pageOf(activity).print.pixels(), bgr, cv::COLOR_BGRA2BGR);
            std::vector<unsigned char> jpeg;
            cv::imencode(".jpg", bgr, jpeg, {cv::IMWRITE_JPEG_QUALITY, 92});
            // The margin is about 14.2 points and the picture 566.9 x 813.5. Opposite margins are
            // equal, so the box is the same whether y is counted from the top or the bottom of the
            // sheet.
            const PdfBox picture{kMarginMm * kPointsPerMm, kMarginMm * kPointsPerMm, kWidthMm * kPointsPerMm,
                                 kHeightMm * kPointsPerMm};
            PdfWriter::writeJpegPage(file, jpeg, bgr.cols, bgr.rows, kPaperWidthMm * kPointsPerMm,
                                     kPaperHeightMm * kPointsPerMm, picture);
        });
        plan.add("resources/Imagens/RA/Pagina_" + n + ".png", [pageOf, activity](const std::filesystem::path& file) {
            const Canvas& print = pageOf(activity).print;
            // Multiplying first matters in whole numbers: 1024 * 3390 / 2362 gives 1469, while
            // dividing first would give 1 and a square picture.
            print.scaled(kTargetWide, kTargetWide * print.height() / print.width()).savePng(file);
        });
    }
}

} // namespace lumora::media
