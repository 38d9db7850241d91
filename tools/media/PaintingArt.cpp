/*
 * Draws the painting screen's tools, cursor, width dot and brush textures from plain shapes, each
 * on its own canvas. addTo ties every drawing function to a file name: three coloured tools for
 * each of the ten palette entries and seven single pictures, 37 files in all. Shapes are layered
 * back to front, usually a darker shape first and a smaller, brighter one over it, so the order of
 * the calls makes the rims and shines. The tools share one canvas size and end at y = 254, which
 * keeps their tips in the same place.
 */
#include "tools/media/PaintingArt.h"

#include "tools/media/SeededRandom.h"
#include "tools/media/Style.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lumora::media {
namespace {

using style::darker;
using style::lighter;

constexpr const char* kPaintingFolder = "resources/Imagens/Pintar/";
// Shared by all the upright tools, so that one pivot fits them all; the shapes below use fixed y
// values that assume a height of 256.
constexpr int kToolWidth = 96;
constexpr int kToolHeight = 256;
constexpr Rgba kMetal{190, 198, 214, 255};

// The handle every brush shares: a long rounded stick with a shine and a metal ferrule under it.
void brushHandle(Canvas& c, float width, float ferruleBottom, Rgba colour) {
    const float m = kToolWidth / 2.0f;
    c.roundedRect({m - width / 2, 6, width, ferruleBottom - 30}, width / 2, darker(colour, 0.8));
    c.roundedRect({m - width / 2 + 4, 10, width - 8, ferruleBottom - 40}, width / 2 - 4, colour);
    c.line({m - width / 4, 22}, {m - width / 4, ferruleBottom - 44}, 4, lighter(colour, 0.7).withAlpha(170));
    c.roundedRect({m - width / 2 - 4, ferruleBottom - 40, width + 8, 40}, 6, kMetal);
    c.line({m - width / 2, ferruleBottom - 26}, {m + width / 2, ferruleBottom - 26}, 3, darker(kMetal, 0.8));
}

// The rubber is drawn first and the blue sleeve over its upper part, so the sleeve seems to wrap
// it. The rubber ends at 96 + 158 = 254, the common tip line.
Canvas eraser() {
    Canvas c(kToolWidth, kToolHeight);
    const float m = kToolWidth / 2.0f;
    c.roundedRect({m - 34, 96, 68, 158}, 14, darker(style::kPink, 0.85));
    c.roundedRect({m - 30, 100, 60, 150}, 12, lighter(style::kPink, 0.35));
    c.roundedRect({m - 36, 60, 72, 110}, 10, darker(style::kBlue, 0.8));
    c.roundedRect({m - 32, 64, 64, 102}, 8, style::kBlue);
    c.line({m - 18, 76}, {m - 18, 154}, 5, lighter(style::kBlue, 0.6).withAlpha(160));
    return c;
}

// Knob, stem, base and pad overlap from top to bottom; the pad ends at 224 + 30 = 254 like the
// other tips.
Canvas stampTool() {
    Canvas c(kToolWidth, kToolHeight);
    const float m = kToolWidth / 2.0f;
    c.circle({m, 60}, 30, darker(style::kCoral, 0.8));
    c.circle({m, 58}, 26, style::kCoral);
    c.circle({m - 9, 49}, 8, lighter(style::kCoral, 0.7));
    c.roundedRect({m - 12, 84, 24, 100}, 8, style::kWood);
    c.roundedRect({m - 44, 180, 88, 46}, 10, darker(style::kWood, 0.8));
    c.roundedRect({m - 46, 224, 92, 30}, 8, style::kLilac);
    return c;
}

// An arrow with its tip at the bottom centre, pointing left: the cursor turns it to point up-left.
Canvas arrowCursor() {
    Canvas c(192, 192);
    const std::vector<cv::Point2f> shape{{96, 186}, {140, 150}, {136, 170}, {188, 172}, {188, 188},
                                         {136, 190}, {138, 192}};
    c.polygon(shape, style::kInk);
    c.polygon({{102, 184}, {134, 158}, {131, 175}, {183, 176}, {183, 184}, {131, 185}}, style::kWhite);
    return c;
}

// Plain white with a clear rim of 4 pixels around the circle, so its edge is not cut off by the
// canvas.
Canvas widthDot() {
    Canvas c(128, 128);
    c.circle({64, 64}, 60, style::kWhite);
    return c;
}

// Brush textures are white, tinted by the stroke's colour; only their alpha varies, across the
// stroke (rows), so stretching along a long stroke changes nothing.
Canvas watercolourTexture() {
    Canvas c(16, 64);
    SeededRandom random(76);
    for (int y = 0; y < c.height(); ++y) {
        // Maps the row centre to -1 .. 1 across the stroke: row 0 gives about -0.98 and row 63
        // about 0.98.
        const double v = (y + 0.5) / c.height() * 2 - 1;
        const double edge = 1 - v * v * v * v;
        // Beyond 0.8 the wash gains 0.2, which gives a denser band near both rims, like pigment
        // gathering there, before the fourth-power edge fades it out. The random part is drawn
        // once per row, so all columns of a row share one alpha.
        const double wash = 0.42 + 0.12 * random.between(0, 1) + (std::abs(v) > 0.8 ? 0.2 : 0.0);
        const auto alpha = static_cast<std::uint8_t>(std::clamp(255 * edge * wash, 0.0, 255.0));
        for (int x = 0; x < c.width(); ++x) c.pixels().at<cv::Vec4b>(y, x) = {255, 255, 255, alpha};
    }
    return c;
}

Canvas paintTexture() {
    Canvas c(16, 64);
    SeededRandom random(73);
    for (int y = 0; y < c.height(); ++y) {
        const double v = std::abs((y + 0.5) / c.height() * 2 - 1);
        // About a quarter of the rows are thinner, at 0.7 instead of 0.97, and read as gaps
        // between bristles.
        const double bristle = random.between(0, 1) < 0.25 ? 0.7 : 0.97;
        // Full strength up to 0.9, then a straight ramp towards 0: at 0.95 the edge is 0.5.
        const double edge = v > 0.9 ? (1 - v) * 10 : 1.0;
        const auto alpha = static_cast<std::uint8_t>(std::clamp(255 * bristle * edge, 0.0, 255.0));
        for (int x = 0; x < c.width(); ++x) c.pixels().at<cv::Vec4b>(y, x) = {255, 255, 255, alpha};
    }
    return c;
}

} // namespace

// The names become part of the file names in addTo, so renaming one renames its three pictures.
const std::array<PaintingArt::Cor, 10>& PaintingArt::palette() {
    static const std::array<Cor, 10> cores{{{"Vermelho", {229, 57, 53, 255}},
                                            {"Laranja", {251, 140, 0, 255}},
                                            {"Amarelo", {253, 216, 53, 255}},
                                            {"Verde", {67, 160, 71, 255}},
                                            {"AzulClaro", {41, 182, 246, 255}},
                                            {"Azul", {30, 80, 200, 255}},
                                            {"Roxo", {142, 36, 170, 255}},
                                            {"Rosa", {240, 98, 146, 255}},
                                            {"Marrom", {121, 85, 72, 255}},
                                            {"Preto", {38, 38, 38, 255}}}};
    return cores;
}

Canvas PaintingArt::pencil(Rgba colour) {
    Canvas c(kToolWidth, kToolHeight);
    const float m = kToolWidth / 2.0f;
    const float half = 22;
    c.roundedRect({m - half, 6, half * 2, 26}, 8, style::kPink);
    c.roundedRect({m - half - 2, 28, half * 2 + 4, 20}, 3, kMetal);
    c.polygon({{m - half, 46}, {m + half, 46}, {m + half, 178}, {m - half, 178}}, colour);
    c.polygon({{m - half / 3, 46}, {m + half / 3, 46}, {m + half / 3, 178}, {m - half / 3, 178}},
              lighter(colour, 0.25));
    c.polygon({{m - half, 178}, {m + half, 178}, {m, 254}}, style::kWood);
    // At y = 230 the wooden cone is 22 * 24 / 76, about 7, wide on each side, so a half width of 8
    // covers it fully and the outline hides the small excess.
    c.polygon({{m - 8, 230}, {m + 8, 230}, {m, 254}}, colour);
    // Drawn last and closed, so it covers the seams between body, wood and lead.
    c.polyline({{m - half, 46}, {m - half, 178}, {m, 254}, {m + half, 178}, {m + half, 46}}, 3,
               darker(colour, 0.6), true);
    return c;
}

Canvas PaintingArt::watercolourBrush(Rgba colour) {
    Canvas c(kToolWidth, kToolHeight);
    const float m = kToolWidth / 2.0f;
    brushHandle(c, 18, 176, style::kSky);
    // Starts at 176, exactly where brushHandle ends the ferrule; the two numbers must change
    // together. The same holds for 168 in paintBrush.
    c.polygon({{m - 16, 176}, {m + 16, 176}, {m + 12, 214}, {m, 254}, {m - 12, 214}}, colour);
    c.circle({m - 5, 200}, 5, lighter(colour, 0.6).withAlpha(200));
    return c;
}

Canvas PaintingArt::paintBrush(Rgba colour) {
    Canvas c(kToolWidth, kToolHeight);
    const float m = kToolWidth / 2.0f;
    brushHandle(c, 28, 168, style::kWood);
    c.roundedRect({m - 26, 168, 52, 86}, 6, colour);
    // Five dark lines at -18, -9, 0, 9 and 18 from the middle stay inside the block of bristles,
    // which reaches 26 to each side.
    for (int k = -2; k <= 2; ++k) {
        c.line({m + k * 9.0f, 176}, {m + k * 9.0f, 248}, 2, darker(colour, 0.8));
    }
    return c;
}

void PaintingArt::addTo(MediaPlan& plan) {
    auto add = [&plan](const std::string& name, std::function<Canvas()> paint) {
        // paint is captured by value because the parameter is gone once add returns, while the
        // writer may be kept by the plan.
        plan.add(kPaintingFolder + name + ".png", [paint](const std::filesystem::path& file) { paint().savePng(file); });
    };
    for (const Cor& cor : palette()) {
        const Rgba rgba = cor.rgba;
        add(std::string("Lapis_") + cor.nome, [rgba] { return pencil(rgba); });
        add(std::string("Aquarela_") + cor.nome, [rgba] { return watercolourBrush(rgba); });
        add(std::string("Pincel_") + cor.nome, [rgba] { return paintBrush(rgba); });
    }
    add("Borracha", eraser);
    add("Carimbo", stampTool);
    add("Seta", arrowCursor);
    add("Espessura", widthDot);
    add("Textura_Aquarela", watercolourTexture);
    add("Textura_Pincel", paintTexture);
    // Nothing is painted on this canvas; its blank state is the picture.
    add("Transparente", [] { return Canvas(4, 4); });
}

} // namespace lumora::media
