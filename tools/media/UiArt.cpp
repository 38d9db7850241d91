/*
 * Paints the interface pictures from simple shapes, emoji and text. addTo hands the plan one
 * output path and one painting function per PNG, and each function builds a fresh canvas and saves
 * it. Buttons share raisedFace for their body, while the icon functions draw around a centre point
 * that roundButton chooses. Painting order matters throughout, since later shapes cover earlier
 * ones. The functions that need fonts or pictures keep a reference to the MediaContext, which must
 * stay alive as long as the plan may call them.
 */
#include "tools/media/UiArt.h"

#include "tools/media/Decor.h"
#include "tools/media/Style.h"
#include "tools/media/WordPictures.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace lumora::media {

namespace {

using style::darker;
using style::lighter;

constexpr const char* kFolder = "resources/Imagens/UI/";
// Side of the square canvas for round buttons, stars, the check and the lock. The icon shapes use
// fixed pixel offsets suited to 160, so changing this alone would not rescale them.
constexpr int kIcon = 160;

// A raised face: rim, body, a glossy band on top (of the given share of the face's height) and
// room for the soft shadow below.
void raisedFace(Canvas& c, cv::Rect2f box, float radius, Rgba colour, float gloss = 0.32f) {
    // The shadow ends 4 px below the box, so callers must leave that room: the pill's box ends at
    // 126 on a canvas 130 high.
    c.roundedRect({box.x + 2, box.y + 8, box.width - 4, box.height - 4}, radius, style::kShadow);
    c.roundedRect({box.x, box.y, box.width, box.height - 6}, radius, darker(colour, 0.78));
    // The inset leaves a rim of 4 px at the top, 5 at the sides and 8 at the bottom, which makes
    // the face look raised.
    c.roundedRect({box.x + 5, box.y + 4, box.width - 10, box.height - 18}, radius - 4, colour);
    // The gloss radius is capped at half the band's height. On a pill the band is 104 * 0.16 =
    // 16.6 px high, so the radius is 8.3 instead of 33.6.
    c.roundedRect({box.x + box.width * 0.12f, box.y + 10, box.width * 0.76f, (box.height - 18) * gloss},
                  std::min(radius * 0.6f, (box.height - 18) * gloss / 2), lighter(colour, 0.6).withAlpha(150));
}

// A button for a white label: its colour is deep enough for 4.5:1 against white, and its gloss
// stays above the label's line.
Canvas pillButton(Rgba colour) {
    Canvas c(360, 130);
    raisedFace(c, {4, 4, 352, 122}, 56, colour, 0.16f);
    return c;
}

// Paints the face first and the icon over it. The icon's centre is 6 px above the canvas centre
// because the coloured body spans y 10 to 142, with the thick lower rim and shadow below it.
Canvas roundButton(Rgba colour, const std::function<void(Canvas&, cv::Point2f)>& icon) {
    Canvas c(kIcon, kIcon);
    raisedFace(c, {6, 6, kIcon - 12.0f, kIcon - 10.0f}, (kIcon - 12) / 2.0f, colour);
    icon(c, {kIcon / 2.0f, kIcon / 2.0f - 6});
    return c;
}

void arrow(Canvas& c, cv::Point2f m, bool right) {
    const float s = right ? 1.0f : -1.0f;
    c.polygon({{m.x - 34 * s, m.y - 14}, {m.x + 2 * s, m.y - 14}, {m.x + 2 * s, m.y - 38}, {m.x + 44 * s, m.y},
               {m.x + 2 * s, m.y + 38}, {m.x + 2 * s, m.y + 14}, {m.x - 34 * s, m.y + 14}},
              style::kWhite);
}

// Here size is half the width of the cross, measured between stroke centres: 30 gives strokes
// spanning 60 px, before their thickness.
void cross(Canvas& c, cv::Point2f m, float size, Rgba colour) {
    c.line({m.x - size, m.y - size}, {m.x + size, m.y + size}, 18, colour);
    c.line({m.x + size, m.y - size}, {m.x - size, m.y + size}, 18, colour);
}

void speaker(Canvas& c, cv::Point2f m, bool on) {
    c.polygon({{m.x - 40, m.y - 16}, {m.x - 20, m.y - 16}, {m.x + 4, m.y - 38}, {m.x + 4, m.y + 38}, {m.x - 20, m.y + 16},
               {m.x - 40, m.y + 16}},
              style::kWhite);
    if (on) {
        for (int i = 0; i < 2; ++i) {
            std::vector<cv::Point2f> arc;
            // The two sound waves have radii 22 and 40 around a point 8 px right of m. Nine points
            // each, from -0.64 to 0.64 radians, open them to the right.
            const float r = 22.0f + i * 18;
            for (int k = -4; k <= 4; ++k) {
                const double a = k * 0.16;
                arc.emplace_back(m.x + 8 + r * static_cast<float>(std::cos(a)), m.y + r * static_cast<float>(std::sin(a)));
            }
            c.polyline(arc, 9, style::kWhite);
        }
    } else {
        // The cross takes the place of the waves, so the muted icon keeps the same cone.
        cross(c, {m.x + 30, m.y}, 13, style::kWhite);
    }
}

// A screen with two lines of text at its foot; switched off, it is struck through.
void captionLines(Canvas& c, cv::Point2f m, bool on, Rgba face) {
    c.roundedRect({m.x - 48, m.y - 36, 96, 72}, 14, style::kWhite);
    // The text lines are a darker shade of the button's face, so face should be the colour given
    // to roundButton.
    const Rgba lines = darker(face, 0.7);
    c.line({m.x - 30, m.y + 4}, {m.x + 30, m.y + 4}, 10, lines);
    c.line({m.x - 30, m.y + 20}, {m.x + 12, m.y + 20}, 10, lines);
    if (!on) {
        // A 22 px stroke in the face colour goes under the 10 px white one and leaves a 6 px gap
        // on either side. Without it the white slash would vanish against the white screen.
        c.line({m.x - 46, m.y - 40}, {m.x + 46, m.y + 40}, 22, face);
        c.line({m.x - 42, m.y - 36}, {m.x + 42, m.y + 36}, 10, style::kWhite);
    }
}

void house(Canvas& c, cv::Point2f m) {
    c.polygon({{m.x - 46, m.y - 2}, {m.x, m.y - 44}, {m.x + 46, m.y - 2}}, style::kWhite);
    // The walls start 6 px above the roof's base, so the two white shapes overlap and no seam
    // shows.
    c.roundedRect({m.x - 32, m.y - 8, 64, 50}, 6, style::kWhite);
    c.roundedRect({m.x - 10, m.y + 12, 20, 30}, 4, style::kInk.withAlpha(120));
}

void back(Canvas& c, cv::Point2f m) {
    std::vector<cv::Point2f> arc;
    for (int k = 0; k <= 20; ++k) {
        // With y pointing down, the angle runs from the top through the right side to the bottom.
        // The arc ends at (m.x + 4, m.y + 32), exactly where the straight tail begins, and the
        // arrowhead covers its start.
        const double a = -std::numbers::pi / 2 + std::numbers::pi * k / 20;
        arc.emplace_back(m.x + 4 + 30 * static_cast<float>(std::cos(a)), m.y + 6 + 26 * static_cast<float>(std::sin(a)));
    }
    c.polyline(arc, 16, style::kWhite);
    c.line({m.x + 4, m.y + 32}, {m.x - 24, m.y + 32}, 16, style::kWhite);
    c.polygon({{m.x - 40, m.y - 20}, {m.x + 6, m.y - 46}, {m.x + 6, m.y + 6}}, style::kWhite);
}

// The back arrow mirrored: redo.
void forward(Canvas& c, cv::Point2f m) {
    // The flip turns a whole canvas, so the arrow is drawn on an empty one; flipping c would
    // mirror the button face too. The centre is mirrored beforehand, so that it lands back on m.x
    // after the flip.
    Canvas mirrored(c.width(), c.height());
    back(mirrored, {static_cast<float>(c.width()) - m.x, m.y});
    cv::flip(mirrored.pixels(), mirrored.pixels(), 1);
    c.draw(mirrored, {0, 0});
}

void menuLines(Canvas& c, cv::Point2f m) {
    // Bars 24 px apart and 14 px thick leave gaps of 10 px.
    for (int i = -1; i <= 1; ++i) c.line({m.x - 34, m.y + i * 24.0f}, {m.x + 34, m.y + i * 24.0f}, 14, style::kWhite);
}

// The mark is about size wide, with a stroke a fifth of that: 90 gives points from 45 px left to
// about 47 px right of m, drawn 18 px thick.
void check(Canvas& c, cv::Point2f m, float size, Rgba colour) {
    c.polyline({{m.x - size * 0.5f, m.y}, {m.x - size * 0.12f, m.y + size * 0.36f}, {m.x + size * 0.52f, m.y - size * 0.4f}},
               size * 0.2f, colour);
}

void pixelGrid(Canvas& c, cv::Point2f m) {
    // Cells of 25 px every 29 px leave 4 px gaps and make a block 83 px wide, roughly centred on
    // m. The corners and the middle cell are white, the other four yellow.
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 3; ++k)
            c.roundedRect({m.x - 42 + k * 29.0f, m.y - 42 + r * 29.0f, 25, 25}, 5,
                          (r + k) % 2 == 0 ? style::kWhite : style::kSun);
}

// The picture is looked up when the icon is drawn, not here. The returned function keeps the name
// pointer without copying the characters, so pass a string literal or something else that lives as
// long.
std::function<void(Canvas&, cv::Point2f)> emojiIcon(MediaContext& context, const char* name) {
    return [&context, name](Canvas& c, cv::Point2f m) {
        c.drawCentred(WordPictures::picture(context, name, 112), m);
    };
}

// Keeps the text pointer as emojiIcon keeps its name, so the same lifetime rule holds. The colour
// is copied.
std::function<void(Canvas&, cv::Point2f)> textIcon(MediaContext& context, const char* text, Rgba colour) {
    return [&context, text, colour](Canvas& c, cv::Point2f m) {
        c.drawCentred(context.text.text(text, 96, colour), {m.x, m.y - 4});
    };
}

// Nested rounded boxes: the coloured rim shows for 14 px and the white band for 12 px before the
// cream middle. The bottom insets are larger than the sides to leave room for the shadow, which
// ends 4 px above the canvas edge.
Canvas panel(int w, int h, Rgba rim) {
    Canvas c(w, h);
    const float r = 48;
    c.roundedRect({10, 18, w - 20.0f, h - 22.0f}, r, style::kShadow);
    c.roundedRect({4, 4, w - 8.0f, h - 16.0f}, r, rim);
    c.roundedRect({18, 18, w - 36.0f, h - 44.0f}, r - 12, style::kWhite);
    c.roundedRect({30, 30, w - 60.0f, h - 68.0f}, r - 18, {253, 250, 242, 255});
    return c;
}

// Filled and empty stars share centre and radius, so one can replace the other on screen without a
// jump.
Canvas starIcon(bool filled) {
    Canvas c(kIcon, kIcon);
    c.polygon(Decor::starPoints({kIcon / 2.0f + 3, kIcon / 2.0f + 7}, 74, 36), style::kShadow);
    if (filled) {
        Decor::star(c, {kIcon / 2.0f, kIcon / 2.0f}, 74, style::kSun, darker(style::kOrange, 0.9));
    } else {
        Decor::star(c, {kIcon / 2.0f, kIcon / 2.0f}, 74, {225, 228, 236, 255}, {170, 176, 190, 255});
    }
    return c;
}

Canvas checkIcon() {
    Canvas c(kIcon, kIcon);
    // The shadow is shifted by (2, 6), and the two circles of radius 72 and 64 leave an 8 px
    // darker ring.
    c.circle({kIcon / 2.0f + 2, kIcon / 2.0f + 6}, 72, style::kShadow);
    c.circle({kIcon / 2.0f, kIcon / 2.0f}, 72, darker(style::kGrass, 0.8));
    c.circle({kIcon / 2.0f, kIcon / 2.0f}, 64, style::kGrass);
    check(c, {kIcon / 2.0f, kIcon / 2.0f + 4}, 90, style::kWhite);
    return c;
}

Canvas lock() {
    Canvas c(kIcon, kIcon);
    std::vector<cv::Point2f> shackle;
    for (int k = 0; k <= 20; ++k) {
        // From pi to two pi the arc passes over the top, since y points down: from (46, 70)
        // through (80, 32) to (114, 70).
        const double a = std::numbers::pi + std::numbers::pi * k / 20;
        shackle.emplace_back(80 + 34 * static_cast<float>(std::cos(a)), 70 + 38 * static_cast<float>(std::sin(a)));
    }
    // Straight legs carry both ends down to y 80. The body starts at y 68 and is painted
    // afterwards, so it hides where they stop.
    shackle.insert(shackle.begin(), {46, 80});
    shackle.emplace_back(114, 80);
    c.polyline(shackle, 16, {150, 156, 170, 255});
    raisedFace(c, {26, 68, 108, 86}, 18, style::kSun);
    c.circle({80, 102}, 11, darker(style::kOrange, 0.6));
    c.roundedRect({75, 104, 10, 24}, 4, darker(style::kOrange, 0.6));
    return c;
}

Canvas cardBack() {
    // Canvas and face box are the same as in cardFront, so both sides of a card have the same
    // outline. Change them together.
    Canvas c(240, 300);
    raisedFace(c, {4, 4, 232, 292}, 28, style::kLilac);
    c.roundedRectOutline({22, 20, 196, 250}, 20, 6, style::kWhite.withAlpha(200));
    Decor::polkaDots(c, {40, 40, 160, 210}, 36, 5, style::kWhite.withAlpha(90));
    Decor::star(c, {120, 146}, 56, style::kSun, darker(style::kOrange, 0.9));
    return c;
}

Canvas cardFront() {
    Canvas c(240, 300);
    raisedFace(c, {4, 4, 232, 292}, 28, style::kSky);
    c.roundedRect({18, 16, 204, 254}, 20, style::kWhite);
    return c;
}

Canvas basket(MediaContext& context, const char* label, const char* left, const char* right, Rgba ribbon) {
    Canvas c(420, 340);
    // Back to front: shadow, the two foods, the basket over their lower parts so they seem to sit
    // inside, then the ribbon and its label.
    c.ellipse({210, 318}, {170, 18}, 0, style::kShadow);
    c.drawCentred(WordPictures::picture(context, left, 150).rotated(-14), {150, 110});
    c.drawCentred(WordPictures::picture(context, right, 150).rotated(12), {270, 104});
    c.drawFitted(WordPictures::picture(context, "basket", 340), {40, 60, 340, 280});
    raisedFace(c, {70, 236, 280, 84}, 36, ribbon);
    c.drawCentred(context.text.outlinedText(label, 44, style::kWhite, darker(ribbon, 0.6), 3), {210, 272});
    return c;
}

Canvas logo(MediaContext& context) {
    Canvas c(1000, 360);
    // The loop below takes one byte per letter, so this word must be plain ASCII; an accented
    // letter would be cut into invalid UTF-8.
    const std::string word = "Lumora";
    float x = 90;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const Rgba colour = style::kCheerful[i % style::kCheerful.size()];
        Canvas letter = context.text.outlinedText(std::string(1, word[i]), 210, colour, style::kWhite, 12);
        letter = letter.rotated(i % 2 == 0 ? -6 : 6);
        // Letters at even positions tilt -6 and sit at y 40, the others tilt 6 and sit 22 px
        // lower, which gives the bouncing line.
        const float y = 40.0f + (i % 2 == 0 ? 0.0f : 22.0f);
        c.drawShadow(letter, {static_cast<int>(x) + 6, static_cast<int>(y) + 10}, 6, style::kShadow.withAlpha(110));
        c.draw(letter, {static_cast<int>(x), static_cast<int>(y)});
        // Each step is 22 px less than the rotated letter's width, so neighbouring images overlap
        // and later letters lie over earlier ones.
        x += static_cast<float>(letter.width()) - 22;
    }
    Decor::star(c, {930, 80}, 50, style::kSun, darker(style::kOrange, 0.9));
    Decor::sparkle(c, {60, 70}, 34, style::kSky);
    Decor::sparkle(c, {880, 300}, 26, style::kPink);
    return c;
}

Canvas loadingFrame(int frame) {
    Canvas c(200, 200);
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        // Taking off a quarter turn puts dot 0 at the top, and the dots run clockwise from there.
        const double a = 2 * std::numbers::pi * i / kDots - std::numbers::pi / 2;
        // Age 0 is the leading dot, which moves on two places per frame. In frame 1 dot 2 leads,
        // dot 1 has age 1 and dot 3 has age 7. Adding kDots keeps the remainder from going
        // negative.
        const int age = (frame * 2 - i + kDots) % kDots;
        // Size and opacity fall with age but stay above zero: the oldest dot, age 7, has radius
        // 9.4 and alpha 101.
        const float r = 22.0f - age * 1.8f;
        // The colour index does not wrap, so kCheerful needs at least kDots colours.
        const Rgba colour = style::kCheerful[static_cast<std::size_t>(i)].withAlpha(static_cast<std::uint8_t>(255 - age * 22));
        c.circle({100 + 70 * static_cast<float>(std::cos(a)), 100 + 70 * static_cast<float>(std::sin(a))}, r, colour);
    }
    return c;
}

Canvas progressFrame() {
    Canvas c(820, 72);
    c.roundedRect({2, 6, 816, 64}, 32, style::kShadow);
    c.roundedRect({0, 0, 820, 64}, 32, darker(style::kLilac, 0.75));
    // The groove is 800 by 44 with radius 22, the same shape as progressFill, whose picture fits
    // at offset (10, 10).
    c.roundedRect({10, 10, 800, 44}, 22, {246, 244, 252, 255});
    return c;
}

Canvas progressFill() {
    Canvas c(800, 44);
    c.roundedRect({0, 0, 800, 44}, 22, style::kMint);
    Canvas stripes(800, 44);
    // Each stripe leans 22 px right of its own width, so the row starts at -44 and runs past the
    // right edge to leave no bare end.
    for (float x = -44; x < 820; x += 44) stripes.polygon({{x, 44}, {x + 22, 44}, {x + 44, 0}, {x + 22, 0}}, style::kWhite.withAlpha(70));
    c.draw(stripes, {0, 0});
    c.roundedRect({14, 6, 772, 10}, 5, style::kWhite.withAlpha(120));
    // keep the stripes inside the rounded ends
    Canvas mask(800, 44);
    // The mask has the same box and radius as the mint bar; change both together.
    mask.roundedRect({0, 0, 800, 44}, 22, style::kWhite);
    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 800; ++x) {
            auto& p = c.pixels().at<cv::Vec4b>(y, x);
            // Only alpha changes: a mask value of 0 clears the pixel and 255 leaves it as it was.
            // The product is computed as int, so it does not overflow a byte.
            p[3] = static_cast<std::uint8_t>(p[3] * mask.pixels().at<cv::Vec4b>(y, x)[3] / 255);
        }
    return c;
}

Canvas textField() {
    Canvas c(640, 104);
    // The shadow is 2 px narrower on both sides and ends at y 102, so it shows mainly below the
    // field, which ends at 96.
    c.roundedRect({2, 8, 636, 94}, 30, style::kShadow);
    c.roundedRect({0, 0, 640, 96}, 30, darker(style::kSky, 0.8));
    c.roundedRect({6, 6, 628, 84}, 26, style::kWhite);
    return c;
}

Canvas speechBubble() {
    Canvas c(420, 280);
    c.polygon({{110, 200}, {80, 270}, {180, 205}}, darker(style::kSky, 0.8));
    c.roundedRect({4, 4, 412, 212}, 60, darker(style::kSky, 0.8));
    c.roundedRect({12, 12, 396, 196}, 54, style::kWhite);
    // The white tail comes last because it must cover the border between y 208 and 216; painted
    // earlier, that strip would cut the tail off from the bubble.
    c.polygon({{118, 196}, {96, 250}, {170, 200}}, style::kWhite);
    return c;
}

} // namespace

void UiArt::addTo(MediaPlan& plan, MediaContext& context) {
    // The painting function is copied into the plan's entry, so an entry does not depend on this
    // helper or its arguments once addTo has returned.
    auto add = [&plan](const std::string& name, std::function<Canvas()> paint) {
        plan.add(kFolder + name + ".png", [paint](const std::filesystem::path& file) { paint().savePng(file); });
    };
    // The yellow one is for dark labels.
    const std::pair<const char*, Rgba> colours[] = {{"Azul", {43, 103, 201, 255}},  {"Verde", {42, 125, 58, 255}},
                                                    {"Laranja", {184, 84, 0, 255}}, {"Rosa", {194, 24, 91, 255}},
                                                    {"Roxo", {110, 66, 184, 255}},  {"Amarelo", style::kSun}};
    for (const auto& [name, colour] : colours) {
        // A copy for the lambda to hold by value, since the colour table is gone when addTo ends.
        const Rgba c = colour;
        add(std::string("Botao_") + name, [c] { return pillButton(c); });
    }
    // Output name, face colour and icon function. Caption icons repeat their face colour in the
    // call, so the two values in such a row must be changed together.
    const std::pair<const char*, std::pair<Rgba, std::function<void(Canvas&, cv::Point2f)>>> icons[] = {
        {"SetaEsquerda", {style::kOrange, [](Canvas& c, cv::Point2f m) { arrow(c, m, false); }}},
        {"SetaDireita", {style::kOrange, [](Canvas& c, cv::Point2f m) { arrow(c, m, true); }}},
        {"Fechar", {style::kCoral, [](Canvas& c, cv::Point2f m) { cross(c, m, 30, style::kWhite); }}},
        {"SomLigado", {style::kBlue, [](Canvas& c, cv::Point2f m) { speaker(c, m, true); }}},
        {"SomDesligado", {{150, 160, 180, 255}, [](Canvas& c, cv::Point2f m) { speaker(c, m, false); }}},
        {"Audio", {style::kGrass, [](Canvas& c, cv::Point2f m) { speaker(c, m, true); }}},
        {"LegendasLigado", {style::kBlue, [](Canvas& c, cv::Point2f m) { captionLines(c, m, true, style::kBlue); }}},
        {"LegendasDesligado",
         {{150, 160, 180, 255}, [](Canvas& c, cv::Point2f m) { captionLines(c, m, false, {150, 160, 180, 255}); }}},
        {"Casa", {style::kLilac, [](Canvas& c, cv::Point2f m) { house(c, m); }}},
        {"Voltar", {style::kSky, [](Canvas& c, cv::Point2f m) { back(c, m); }}},
        {"Desfazer", {style::kSun, [](Canvas& c, cv::Point2f m) { back(c, m); }}},
        {"Refazer", {style::kSun, [](Canvas& c, cv::Point2f m) { forward(c, m); }}},
        {"Menu", {style::kPink, [](Canvas& c, cv::Point2f m) { menuLines(c, m); }}},
        {"Ok", {style::kGrass, [](Canvas& c, cv::Point2f m) { check(c, {m.x, m.y + 4}, 80, style::kWhite); }}},
        {"Pixel", {style::kCoral, [](Canvas& c, cv::Point2f m) { pixelGrid(c, m); }}},
        // dark on the yellow face: white would be 1.5:1
        {"Ajuda", {style::kSun, textIcon(context, "?", style::kInk)}},
        {"RA", {style::kMint, emojiIcon(context, "phone")}},
        {"Camera", {style::kSky, emojiIcon(context, "camera")}},
        {"Lixeira", {style::kCoral, emojiIcon(context, "trash")}},
        {"Salvar", {style::kGrass, emojiIcon(context, "floppy")}},
        {"Compartilhar", {style::kBlue, emojiIcon(context, "share")}},
        {"Galeria", {style::kOrange, emojiIcon(context, "picture")}},
        {"Album", {style::kPink, emojiIcon(context, "books")}},
        {"Pintar", {style::kLilac, emojiIcon(context, "palette")}},
        {"Licoes", {style::kSun, emojiIcon(context, "abc")}},
        {"Selfie", {style::kMint, emojiIcon(context, "camera")}},
    };
    for (const auto& [name, look] : icons) {
        const auto& [colour, icon] = look;
        const Rgba c = colour;
        // The drawing function is copied for the same reason as the colour: the table is local.
        const auto draw = icon;
        add(std::string("Botao") + name, [c, draw] { return roundButton(c, draw); });
    }
    add("Painel", [] { return panel(900, 620, style::kSky); });
    add("PainelPequeno", [] { return panel(620, 380, style::kOrange); });
    add("Check", [] { return checkIcon(); });
    add("Estrela", [] { return starIcon(true); });
    add("EstrelaVazia", [] { return starIcon(false); });
    add("Cadeado", [] { return lock(); });
    add("CartaVerso", [] { return cardBack(); });
    add("CartaFrente", [] { return cardFront(); });
    add("CestaFrutas", [&context] { return basket(context, "Fruits", "apple", "banana", style::kCoral); });
    add("CestaVerduras", [&context] { return basket(context, "Vegetables", "carrot", "broccoli", style::kGrass); });
    add("Logo", [&context] { return logo(context); });
    // Four frames make one full turn, because two dots per frame over eight dots brings frame 4
    // back to frame 0.
    for (int frame = 0; frame < 4; ++frame) add("Carregando_" + std::to_string(frame), [frame] { return loadingFrame(frame); });
    add("BarraProgresso_Moldura", [] { return progressFrame(); });
    add("BarraProgresso_Preenchimento", [] { return progressFill(); });
    add("CampoTexto", [] { return textField(); });
    add("Balao", [] { return speechBubble(); });
    // The light behind a right answer, tinted by the app.
    add("Brilho", [] {
        Canvas c(128, 128);
        // Centre and radius are both 64, so the glow just reaches the edges of its canvas.
        c.glow({64, 64}, 64, style::kWhite);
        return c;
    });
}

} // namespace lumora::media
