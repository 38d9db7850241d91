/*
 * Draws a whole standing person by putting an emoji head on a body made of simple shapes. A table
 * holds each person's measures and colours, and draw turns them into three heights, the top, the
 * shoulder line and the hips, all counted up from one shared ground line. The helpers for legs,
 * torso, arms and details work from those heights and paint over each other, so their order
 * decides what hides what. Names not in the table raise an exception, and has lets a caller ask
 * beforehand.
 */
#include "tools/media/PeoplePictures.h"

#include "tools/media/Style.h"

#include <algorithm>
#include <stdexcept>

namespace lumora::media {

namespace {

using style::darker;

// The skin of the emoji font's default faces, for the neck, arms and legs.
constexpr Rgba kSkin{255, 202, 40, 255};
constexpr float kMiddle = 256;
// Feet stand here, 16 above the canvas bottom. A figure's height must stay below this value for
// its head to fit: dad, at 490, starts at y = 6.
constexpr float kGround = 496;

enum class Clothes { ShirtAndTrousers, ShirtAndShorts, Dress };

// Lengths are in pixels of the 512 canvas. The two flags come last with defaults, so table rows
// without a tie or necklace can leave them out.
struct Figure {
    const char* name;
    float height;     // ground to the top of the head
    float head;       // the head's box
    float shoulders;  // width across the shoulders
    float torso;      // shoulder line to the hips
    Clothes clothes;
    Rgba top;
    Rgba bottom;
    Rgba shoes;
    bool tie = false;
    bool necklace = false;
};

// Grown-ups are about half as tall again as the children, with the same size of head.
constexpr Figure kFigures[] = {
    {"dad", 490, 172, 204, 160, Clothes::ShirtAndTrousers, {120, 180, 235, 255}, {60, 72, 110, 255}, {110, 70, 50, 255}, true},
    {"mom", 480, 168, 178, 140, Clothes::Dress, {236, 96, 130, 255}, {236, 96, 130, 255}, {200, 50, 70, 255}, false, true},
    {"boy", 332, 166, 150, 92, Clothes::ShirtAndShorts, {110, 200, 90, 255}, {70, 120, 210, 255}, {240, 90, 70, 255}},
    {"girl", 326, 166, 144, 86, Clothes::Dress, {170, 120, 220, 255}, {170, 120, 220, 255}, {240, 90, 150, 255}},
};

// Returns a reference into the constant table, so it stays valid for the whole run.
const Figure& figureOf(const std::string& name) {
    const auto* found = std::find_if(std::begin(kFigures), std::end(kFigures), [&](const Figure& f) { return name == f.name; });
    if (found == std::end(kFigures)) throw std::invalid_argument("no person picture named '" + name + "'");
    return *found;
}

// The circles at both ends round off the line, so joints and hands show no square corners.
void limb(Canvas& c, cv::Point2f from, cv::Point2f to, float width, Rgba colour) {
    c.line(from, to, width, colour);
    c.circle(from, width / 2, colour);
    c.circle(to, width / 2, colour);
}

void legs(Canvas& c, const Figure& f, float hips) {
    const float gap = f.shoulders * 0.17f;
    // Legs sit 0.17 of the shoulder width off the middle and are 0.25 wide, which leaves a gap of
    // 0.09 between them: about 18 pixels for dad's 204.
    const float width = f.shoulders * 0.25f;
    for (const float side : {-1.0f, 1.0f}) {
        const float x = kMiddle + side * gap;
        const bool bare = f.clothes != Clothes::ShirtAndTrousers;
        limb(c, {x, hips}, {x, kGround - 22}, width, bare ? kSkin : f.bottom);
        if (f.clothes == Clothes::ShirtAndShorts) {
            // The shorts are 1.24 times the leg's width, so they cover it on both sides, and reach
            // 45 percent of the way from hips to ground.
            c.roundedRect({x - width * 0.62f, hips - 8, width * 1.24f, (kGround - hips) * 0.45f}, 8, f.bottom);
        }
        c.ellipse({x + side * width * 0.25f, kGround - 12}, {width * 0.78f, 13}, 0, f.shoes);
    }
}

void torso(Canvas& c, const Figure& f, float shoulderLine, float hips) {
    const float half = f.shoulders / 2;
    const float waist = half * 0.78f;
    if (f.clothes == Clothes::Dress) {
        // 400 separates the grown-ups (480 and 490) from the children (332 and 326). Mom's hips
        // are near y = 321, so her hem falls near 429; a child's dress ends higher up the leg.
        const float hem = hips + (kGround - hips) * (f.height > 400 ? 0.62f : 0.42f);
        const float flare = half * (f.height > 400 ? 1.15f : 1.25f);
        // The skirt begins 6 above the hips so that the bodice, painted over it next, leaves no
        // gap at the waist.
        c.polygon({{kMiddle - waist, hips - 6}, {kMiddle + waist, hips - 6}, {kMiddle + flare, hem}, {kMiddle - flare, hem}},
                  f.bottom);
        c.roundedRect({kMiddle - flare, hem - 12, flare * 2, 12}, 6, darker(f.bottom, 0.85));
    }
    c.polygon({{kMiddle - half, shoulderLine + 14}, {kMiddle - half + 14, shoulderLine}, {kMiddle + half - 14, shoulderLine},
               {kMiddle + half, shoulderLine + 14}, {kMiddle + waist, hips}, {kMiddle - waist, hips}},
              f.top);
    if (f.clothes != Clothes::Dress) c.roundedRect({kMiddle - waist - 2, hips - 14, waist * 2 + 4, 16}, 6, darker(f.bottom, 0.8));
}

void arms(Canvas& c, const Figure& f, float shoulderLine, float hips) {
    const float half = f.shoulders / 2;
    const float width = f.shoulders * 0.17f;
    for (const float side : {-1.0f, 1.0f}) {
        const cv::Point2f shoulder{kMiddle + side * (half - width * 0.4f), shoulderLine + width * 0.55f};
        const cv::Point2f hand{kMiddle + side * (half + width * 0.55f), hips + width * 0.2f};
        const cv::Point2f elbow = shoulder + (hand - shoulder) * 0.45f;
        // The whole arm is painted in skin first; the sleeve then covers the upper 45 percent and
        // is wider, so no skin shows beside it.
        limb(c, shoulder, hand, width * 0.82f, kSkin);
        limb(c, shoulder, elbow, width, f.top);
        c.circle(hand, width * 0.55f, kSkin);
    }
}

void grownUpDetails(Canvas& c, const Figure& f, float shoulderLine) {
    if (f.tie) {
        const float y = shoulderLine + 4;
        c.polygon({{kMiddle - 22, y - 6}, {kMiddle, y + 14}, {kMiddle + 22, y - 6}}, style::kWhite); // collar
        c.polygon({{kMiddle - 9, y + 6}, {kMiddle + 9, y + 6}, {kMiddle + 14, y + 96}, {kMiddle, y + 116}, {kMiddle - 14, y + 96}},
                  {214, 60, 60, 255});
        // The knot comes after the collar and the blade, and hides where they meet.
        c.polygon({{kMiddle - 10, y - 2}, {kMiddle + 10, y - 2}, {kMiddle + 7, y + 12}, {kMiddle - 7, y + 12}}, {180, 44, 44, 255});
    }
    if (f.necklace) {
        // The offset 9 - i * i hangs the beads in a curve: the middle one drops 12.6 further than
        // the outer two, where it is 0.
        for (int i = -3; i <= 3; ++i)
            c.circle({kMiddle + i * 9.0f, shoulderLine + 12 + (9 - i * i) * 1.4f}, 5, style::kWhite);
    }
}

} // namespace

bool PeoplePictures::has(const std::string& name) {
    return std::any_of(std::begin(kFigures), std::end(kFigures), [&](const Figure& f) { return name == f.name; });
}

Canvas PeoplePictures::draw(MediaContext& context, const std::string& name) {
    const Figure& f = figureOf(name);
    Canvas c(512, 512);
    const float top = kGround - f.height;
    // Slightly less than a full head height, so the chin overlaps the shoulders. For dad this is 6
    // + 168.56, about 175, and his hips follow at about 335.
    const float shoulderLine = top + f.head * 0.98f;
    const float hips = shoulderLine + f.torso;
    c.ellipse({kMiddle, kGround - 4}, {f.shoulders * 0.72f, 14}, 0, style::kShadow);
    // Legs go before the torso so that skirt, shirt and belt cover their tops.
    legs(c, f, hips);
    torso(c, f, shoulderLine, hips);
    arms(c, f, shoulderLine, hips);
    // The neck runs from 0.8 to 1.04 of the head's height, so it reaches just past the shoulder
    // line; the head, drawn last, covers its upper end.
    c.roundedRect({kMiddle - f.head * 0.12f, top + f.head * 0.8f, f.head * 0.24f, f.head * 0.24f}, 6, darker(kSkin, 0.92));
    grownUpDetails(c, f, shoulderLine);
    c.drawFitted(context.text.emoji(context.emoji.emoji(name)), {kMiddle - f.head / 2, top, f.head, f.head});
    return c;
}

} // namespace lumora::media
