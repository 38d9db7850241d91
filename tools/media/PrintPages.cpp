#include "tools/media/PrintPages.h"

#include "tools/media/Decor.h"
#include "tools/media/PdfWriter.h"
#include "tools/media/SeededRandom.h"
#include "tools/media/Style.h"
#include "tools/media/WordPictures.h"

#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace lumora::media {

namespace {

using style::darker;
using style::lighter;

constexpr double kA4WidthPt = 595.28;
constexpr double kA4HeightPt = 841.89;
constexpr int kBorder = 56;

struct PageTheme {
    const char* title;
    Rgba ground;
    std::vector<std::string> decorations;
};

PageTheme themeOf(int activity) {
    switch (activity) {
    case 1:
        return {"Farm", {168, 220, 120, 255},
                {"sheep", "horse", "chicken", "chick", "tractor", "pig_full", "ear_of_rice", "evergreen", "sunflower",
                 "rabbit", "mushroom", "herb"}};
    case 2:
        return {"Garden", {190, 232, 160, 255},
                {"tulip", "sunflower", "rose", "hibiscus", "mushroom", "leaf", "seedling", "caterpillar", "hedgehog", "worm",
                 "blossom_pink", "herb"}};
    case 3:
        return {"Picnic", {250, 236, 210, 255},
                {"watermelon", "cheese", "sandwich", "cake", "cookie", "basket", "teapot", "cherries", "lemon", "kiwi",
                 "peach", "milk"}};
    default:
        throw std::invalid_argument("no printed page for AR activity " + std::to_string(activity));
    }
}

void ground(Canvas& c, int activity, Rgba colour, SeededRandom& random) {
    c.fill(colour);
    if (activity == 3) {
        // a gingham picnic blanket
        for (int x = 0; x < c.width(); x += 62) c.roundedRect({static_cast<float>(x), 0, 31, static_cast<float>(c.height())}, 0, style::kCoral.withAlpha(70));
        for (int y = 0; y < c.height(); y += 62) c.roundedRect({0, static_cast<float>(y), static_cast<float>(c.width()), 31}, 0, style::kCoral.withAlpha(70));
    } else {
        // tufts of grass in two shades
        for (int i = 0; i < 1400; ++i) {
            const cv::Point2f p(static_cast<float>(random.between(0, c.width())), static_cast<float>(random.between(0, c.height())));
            const Rgba tuft = (i % 2 == 0 ? darker(colour, 0.82) : lighter(colour, 0.35)).withAlpha(200);
            c.line(p, {p.x - 6, p.y - 16}, 3, tuft);
            c.line(p, {p.x + 5, p.y - 14}, 3, tuft);
        }
    }
    Decor::confetti(c, {0, 0, static_cast<float>(c.width()), static_cast<float>(c.height())}, 500, 0.8, random);
}

void border(Canvas& c) {
    const float w = static_cast<float>(c.width());
    const float h = static_cast<float>(c.height());
    c.roundedRectOutline({kBorder / 2.0f, kBorder / 2.0f, w - kBorder, h - kBorder}, 20, kBorder, style::kWhite);
    int i = 0;
    // bunting triangles all around the edge
    for (float x = 8; x < w - 8; x += 48, ++i) {
        const Rgba colour = style::kCheerful[static_cast<std::size_t>(i) % style::kCheerful.size()];
        c.polygon({{x, 6}, {x + 40, 6}, {x + 20, 46}}, colour);
        c.polygon({{x, h - 6}, {x + 40, h - 6}, {x + 20, h - 46}}, colour);
    }
    for (float y = 56; y < h - 56; y += 48, ++i) {
        const Rgba colour = style::kCheerful[static_cast<std::size_t>(i) % style::kCheerful.size()];
        c.polygon({{6, y}, {6, y + 40}, {46, y + 20}}, colour);
        c.polygon({{w - 6, y}, {w - 6, y + 40}, {w - 46, y + 20}}, colour);
    }
    c.roundedRectOutline({kBorder + 4.0f, kBorder + 4.0f, w - 2 * kBorder - 8, h - 2 * kBorder - 8}, 18, 6, style::kInk);
}

} // namespace

Canvas PrintPages::page(MediaContext& context, int activity) {
    const PageTheme theme = themeOf(activity);
    SeededRandom random(static_cast<std::uint64_t>(7600 + activity));
    Canvas c(kWide, kTall);
    ground(c, activity, theme.ground, random);

    // title banner
    const cv::Rect2f banner(150, 90, kWide - 300.0f, 190);
    c.roundedRect({banner.x + 6, banner.y + 10, banner.width, banner.height}, 60, style::kShadow);
    c.roundedRect(banner, 60, style::kWhite);
    c.roundedRectOutline({banner.x + 14, banner.y + 14, banner.width - 28, banner.height - 28}, 48, 6, style::kSun);
    c.drawCentred(context.text.outlinedText(theme.title, 120, style::kCoral, style::kInk, 6), {kWide / 2.0f, banner.y + 88});
    c.drawCentred(context.text.text("Lumora  -  Book " + std::to_string(context.vocabulary.book()) + "  -  AR " +
                                        std::to_string(activity),
                                    30, style::kInk),
                  {kWide / 2.0f, banner.y + 162});

    for (int i = 0; i < 40; ++i)
        Decor::star(c, {static_cast<float>(random.between(80, kWide - 80)), static_cast<float>(random.between(300, kTall - 80))},
                    static_cast<float>(random.between(10, 20)), style::kSun, darker(style::kOrange, 0.9));
    // the activity's own pictures first, larger and labelled; then the theme's decorations
    std::vector<std::pair<std::string, std::string>> main;
    for (const auto& e : context.vocabulary.entries()) {
        if (e.ar == activity && (e.role == "object" || e.role == "place"))
            main.emplace_back(WordPictures::nameOf(e.picture), e.text);
    }
    constexpr int kCols = 4;
    constexpr int kRows = 6;
    const float cellW = (kWide - 2 * kBorder - 60) / static_cast<float>(kCols);
    const float cellH = (kTall - 330 - kBorder - 40) / static_cast<float>(kRows);
    std::vector<int> order;
    for (int i = 0; i < kCols * kRows; ++i) order.push_back(i);
    for (std::size_t i = 0; i < order.size(); ++i) std::swap(order[i], order[i + static_cast<std::size_t>(random.below(static_cast<int>(order.size() - i)))]);
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const int cell = order[slot];
        const cv::Point2f centre(kBorder + 30 + cellW * (cell % kCols + 0.5f) + static_cast<float>(random.between(-22, 22)),
                                 330 + cellH * (cell / kCols + 0.5f) + static_cast<float>(random.between(-16, 16)));
        const bool isMain = slot < main.size();
        const std::string name = isMain ? main[slot].first : theme.decorations[(slot - main.size()) % theme.decorations.size()];
        const float size = isMain ? 200.0f : static_cast<float>(random.between(120, 165));
        Decor::sticker(c, WordPictures::picture(context, name, 256), {centre.x, centre.y - (isMain ? 18.0f : 0.0f)}, size,
                       random.between(-14, 14));
        if (isMain) {
            c.drawCentred(context.text.outlinedText(main[slot].second, 40, style::kInk, style::kWhite, 4),
                          {centre.x, centre.y + 104});
        }
    }
    border(c);
    return c;
}

void PrintPages::addTo(MediaPlan& plan, MediaContext& context) {
    for (int activity = 1; activity <= 3; ++activity) {
        const std::string n = std::to_string(activity);
        plan.add("print/Pagina_" + n + ".png",
                 [&context, activity](const std::filesystem::path& file) { page(context, activity).savePng(file); });
        plan.add("print/Pagina_" + n + ".pdf", [&context, activity](const std::filesystem::path& file) {
            cv::Mat bgr;
            cv::cvtColor(page(context, activity).pixels(), bgr, cv::COLOR_BGRA2BGR);
            std::vector<unsigned char> jpeg;
            cv::imencode(".jpg", bgr, jpeg, {cv::IMWRITE_JPEG_QUALITY, 92});
            PdfWriter::writeJpegPage(file, jpeg, bgr.cols, bgr.rows, kA4WidthPt, kA4HeightPt);
        });
        plan.add("resources/Imagens/RA/Pagina_" + n + ".png", [&context, activity](const std::filesystem::path& file) {
            const Canvas full = page(context, activity);
            full.scaled(kTargetWide, kTargetWide * full.height() / full.width()).savePng(file);
        });
    }
}

} // namespace lumora::media
