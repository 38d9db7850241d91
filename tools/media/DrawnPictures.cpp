/*
 * Paints a fixed set of pictures in code and hands them out by name. A painter function starts
 * from a fresh 512 x 512 canvas with hard-coded pixel coordinates and returns it, so two calls
 * share nothing. Shapes are laid from back to front: a later shape covers an earlier one, and
 * outlines come from a darker shape with a slightly smaller one on top, so the order of the calls
 * is part of the picture. The table near the end ties names to painters, and both public methods
 * look names up through the same helper.
 */
#include "tools/media/DrawnPictures.h"

#include "tools/media/Style.h"

#include <cmath>
#include <tuple>
#include <utility>
#include <vector>
#include <numbers>
#include <stdexcept>

namespace lumora::media {

namespace {

using style::darker;
using style::lighter;

// The bank, the water's edge and the open water are three nested ellipses painted from the largest
// to the smallest; swapping them would hide the inner ones.
Canvas pond() {
    Canvas c(512, 512);
    c.ellipse({256, 300}, {236, 150}, 0, darker(style::kGrass, 0.8));
    c.ellipse({256, 300}, {220, 136}, 0, {92, 170, 235, 255});
    c.ellipse({256, 292}, {196, 112}, 0, {120, 196, 250, 255});
    c.ellipse({200, 260}, {70, 18}, -8, {200, 236, 255, 200});
    c.ellipse({330, 330}, {46, 12}, 6, {200, 236, 255, 160});
    // lily pads with a little flower
    for (const auto& [x, y] : {std::pair{150.0f, 330.0f}, {360.0f, 260.0f}, {300.0f, 360.0f}}) {
        c.circle({x, y}, 30, {80, 176, 80, 255});
        // The notch in the pad is a triangle in the colour of the open water. It reaches 34 px
        // from the centre while the pad's radius is 30, so it cuts right through the edge. Change
        // the water colour and this one together.
        c.polygon({{x, y}, {x + 34, y - 8}, {x + 34, y + 10}}, {120, 196, 250, 255});
    }
    c.circle({360, 252}, 12, style::kPink);
    c.circle({360, 252}, 5, style::kSun);
    // reeds at the edge
    for (int i = 0; i < 5; ++i) {
        const float x = 60.0f + i * 14.0f;
        // The stems fan out to the right and get shorter: the first runs from x 60 to a tip at
        // (54, 170), the last from x 116 to (122, 210). The brown head is centred 15 px below the
        // tip and is 24 px tall either way, so it hides the stem's end.
        c.line({x, 330}, {x - 6 + i * 3.0f, 170.0f + i * 10}, 7, {70, 150, 60, 255});
        c.ellipse({x - 6 + i * 3.0f, 185.0f + i * 10}, {8, 24}, 0, {150, 100, 60, 255});
    }
    return c;
}

Canvas doghouse() {
    Canvas c(512, 512);
    const Rgba wall{240, 190, 120, 255};
    const Rgba roof = style::kCoral;
    c.ellipse({256, 462}, {200, 24}, 0, style::kShadow);
    c.roundedRect({96, 220, 320, 240}, 18, darker(wall, 0.8));
    c.roundedRect({104, 228, 304, 226}, 14, wall);
    // Plank lines fall at y 270, 314, 358, 402 and 446, inside a wall that ends at 454. They run
    // across the whole wall because the door and name plate are painted over them afterwards.
    for (int y = 270; y < 450; y += 44) c.line({108, static_cast<float>(y)}, {404, static_cast<float>(y)}, 4, darker(wall, 0.88));
    c.polygon({{60, 250}, {256, 70}, {452, 250}, {420, 268}, {256, 118}, {92, 268}}, darker(roof, 0.8));
    c.polygon({{72, 244}, {256, 80}, {440, 244}, {414, 258}, {256, 124}, {98, 258}}, roof);
    // arched door
    c.roundedRect({196, 300, 120, 154}, 58, {80, 56, 48, 255});
    // The shape before this one has corners of radius 58 on a width of 120, which makes the arch
    // but also rounds the foot. This nearly square block in the same colour fills the lower
    // corners; both end at y 454.
    c.roundedRect({196, 380, 120, 74}, 4, {80, 56, 48, 255});
    // name plate with a bone
    c.roundedRect({206, 246, 100, 40}, 12, style::kWhite);
    c.line({230, 266}, {282, 266}, 10, {200, 190, 170, 255});
    for (float x : {228.0f, 284.0f}) {
        c.circle({x, 260}, 8, {200, 190, 170, 255});
        c.circle({x, 272}, 8, {200, 190, 170, 255});
    }
    return c;
}

Canvas barn() {
    Canvas c(512, 512);
    const Rgba red{214, 72, 64, 255};
    c.ellipse({256, 470}, {220, 24}, 0, style::kShadow);
    c.polygon({{56, 460}, {56, 220}, {140, 120}, {372, 120}, {456, 220}, {456, 460}}, darker(red, 0.75));
    c.polygon({{66, 452}, {66, 224}, {146, 130}, {366, 130}, {446, 224}, {446, 452}}, red);
    c.polygon({{40, 226}, {140, 108}, {372, 108}, {472, 226}, {452, 236}, {362, 132}, {150, 132}, {60, 236}},
              style::kWhite);
    // hay loft window
    c.roundedRect({212, 168, 88, 64}, 8, style::kWhite);
    c.roundedRect({222, 178, 68, 44}, 6, {250, 210, 90, 255});
    // big doors with the white cross bars
    const cv::Rect2f door(156, 272, 200, 180);
    c.roundedRect(door, 6, style::kWhite);
    // The panel is inset 10 px at the left, right and top but runs down to the door's foot at y
    // 452, so the white frame shows on three sides and not along the ground.
    c.roundedRect({door.x + 10, door.y + 10, door.width - 20, door.height - 10}, 4, darker(red, 0.9));
    c.line({door.x + 14, door.y + 14}, {door.x + door.width - 14, door.y + door.height - 4}, 12, style::kWhite);
    c.line({door.x + door.width - 14, door.y + 14}, {door.x + 14, door.y + door.height - 4}, 12, style::kWhite);
    c.line({256, door.y + 10}, {256, door.y + door.height}, 8, style::kWhite);
    return c;
}


// An egg outline: rounder at the bottom than at the top.
std::vector<cv::Point2f> eggPoints(cv::Point2f centre, float halfWidth, float halfHeight) {
    std::vector<cv::Point2f> points;
    for (int i = 0; i < 120; ++i) {
        const double t = 2 * std::numbers::pi * i / 120;
        // The angle t starts at the top and goes round in steps of 3 degrees. The factor grows
        // from 0.86 at the top to 1.14 at the bottom, which makes the lower half wider: with a
        // halfWidth of 146 the outline is about 93 px from the axis at 45 degrees, and about 113
        // px at 135 degrees.
        const double width = halfWidth * (1.0 - 0.14 * std::cos(t));
        points.emplace_back(centre.x + static_cast<float>(width * std::sin(t)),
                            centre.y - static_cast<float>(halfHeight * std::cos(t)));
    }
    return points;
}

// A white hen's egg and a cracked one showing its yolk, so it cannot pass for a potato or a stone.
Canvas egg() {
    Canvas c(512, 512);
    const Rgba shell{252, 249, 240, 255};
    const Rgba shade{226, 216, 196, 255};
    const Rgba rim{196, 178, 150, 255};
    c.ellipse({250, 474}, {200, 22}, 0, style::kShadow);
    c.polygon(eggPoints({186, 256}, 146, 204), rim);
    c.polygon(eggPoints({186, 256}, 138, 196), shade);
    // Moved 10 px left and 12 px up from the shade beneath, so the shade shows as a crescent: 4 px
    // at the left but 24 px at the right, nothing at the top and 24 px at the bottom.
    c.polygon(eggPoints({176, 244}, 124, 184), shell);
    c.ellipse({128, 166}, {26, 46}, -20, style::kWhite);
    // the cracked half: a cup of shell with a zigzag edge, the white and the yolk inside
    const cv::Point2f half{390, 392};
    std::vector<cv::Point2f> cup;
    // The outline first follows the bowl from the left corner (282, 392) through the lowest point
    // (390, 470) to the right corner (498, 392). The zigzag loop then counts down so that it
    // returns from right to left; counting up would make the outline cross itself.
    for (int i = 0; i <= 40; ++i) {
        const double t = std::numbers::pi * i / 40;
        cup.emplace_back(half.x - 108 * static_cast<float>(std::cos(t)), half.y + 78 * static_cast<float>(std::sin(t)));
    }
    // Even k lies on the rim line and odd k 30 px above it, giving four teeth. With k = 8 and k =
    // 0 the zigzag meets the two ends of the bowl.
    for (int k = 8; k >= 0; --k) cup.emplace_back(half.x - 108 + k * 27.0f, half.y - (k % 2 == 0 ? 0.0f : 30.0f));
    c.polyline(cup, 10, rim, true);
    c.polygon(cup, shade);
    c.ellipse({half.x, half.y + 12}, {92, 26}, 0, {255, 255, 250, 255});
    c.circle({half.x, half.y + 8}, 32, {255, 184, 28, 255});
    c.circle({half.x - 10, half.y - 2}, 10, {255, 230, 150, 255});
    return c;
}

// A plate seen from the side: a white dish with a blue rim and its own thickness, nothing beside it.
Canvas plate() {
    Canvas c(512, 512);
    const cv::Point2f m{256, 270};
    c.ellipse({m.x, m.y + 40}, {236, 80}, 0, style::kShadow);
    // The same ellipse as the dish, 18 px lower and darker: what sticks out below the dish becomes
    // its thickness.
    c.ellipse({m.x, m.y + 18}, {232, 112}, 0, {176, 190, 212, 255});
    c.ellipse(m, {232, 112}, 0, {236, 240, 248, 255});
    c.ellipse(m, {212, 100}, 0, style::kBlue);
    c.ellipse(m, {182, 84}, 0, style::kWhite);
    c.ellipse({m.x, m.y + 6}, {130, 58}, 0, {232, 236, 244, 255});
    c.ellipse({m.x, m.y + 10}, {122, 52}, 0, style::kWhite);
    for (int i = 0; i < 12; ++i) {
        const double a = 2 * std::numbers::pi * i / 12;
        // The dots sit in the middle of the blue band: 197 is halfway between its half widths 212
        // and 182, and 92 halfway between its half heights 100 and 84.
        c.circle({m.x + 197 * static_cast<float>(std::cos(a)), m.y + 92 * static_cast<float>(std::sin(a))}, 7, style::kWhite);
    }
    c.ellipse({m.x - 90, m.y - 40}, {40, 10}, -8, style::kWhite.withAlpha(200));
    return c;
}

// A kitchen sponge: a soft yellow block full of little pores under a green scrubbing layer, with
// soap bubbles, so it reads as something to wash with and not as cheese.
Canvas sponge() {
    Canvas c(512, 512);
    const Rgba foam{255, 214, 84, 255};
    const Rgba green{64, 168, 92, 255};
    c.ellipse({256, 452}, {210, 24}, 0, style::kShadow);
    // front face and top face of the foam block
    c.roundedRect({70, 250, 340, 196}, 26, darker(foam, 0.88));
    c.polygon({{90, 262}, {160, 202}, {450, 202}, {400, 262}}, foam);
    c.polygon({{400, 262}, {450, 202}, {450, 380}, {400, 440}}, darker(foam, 0.8));
    c.roundedRect({70, 250, 336, 192}, 24, foam);
    // the green scrubbing layer on top
    c.polygon({{84, 214}, {154, 150}, {456, 150}, {404, 214}}, lighter(green, 0.2));
    c.polygon({{404, 214}, {456, 150}, {456, 196}, {404, 262}}, darker(green, 0.75));
    c.roundedRect({76, 212, 330, 52}, 14, green);
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 9; ++col) {
            // Odd rows move half a column to the right, so the pores are staggered. Their sizes
            // follow from row and column instead of chance, which keeps the picture the same on
            // every run: row 1, column 1 lands at (154, 332) with radii 11 and 7.
            const float x = 100.0f + col * 36 + (row % 2) * 18;
            const float y = 294.0f + row * 38;
            c.ellipse({x, y}, {7.0f + (col + row) % 3 * 2, 5.0f + (col * row) % 2 * 2}, 0, darker(foam, 0.82));
        }
    for (const auto& [x, y, r] : {std::tuple{96.0f, 140.0f, 34.0f}, {150.0f, 84.0f, 22.0f}, {440.0f, 108.0f, 28.0f}, {470.0f, 300.0f, 18.0f}}) {
        c.circle({x, y}, r, {220, 240, 255, 110});
        c.ring({x, y}, r, 4, {150, 200, 240, 220});
        c.ellipse({x - r * 0.35f, y - r * 0.4f}, {r * 0.25f, r * 0.14f}, -30, style::kWhite);
    }
    return c;
}

// A mug with a handle, seen a little from above so its empty inside shows: nothing steams in it.
Canvas cup() {
    Canvas c(512, 512);
    const Rgba body = style::kCoral;
    const float left = 120;
    const float right = 360;
    const float top = 150;
    const float bottom = 430;
    c.ellipse({250, bottom + 24}, {170, 22}, 0, style::kShadow);
    // The handle is a full ring painted before the body, which then covers the part of it that
    // lies left of the mug's side.
    c.ring({372, 290}, 66, 30, darker(body, 0.85));
    std::vector<cv::Point2f> side = {{left, top}, {right, top}};
    for (int i = 0; i <= 20; ++i) {
        const double t = std::numbers::pi * i / 20;
        // Continues the outline from the right side to the left: (355, 410), down to (240, 430),
        // then (125, 410). The factor 0.96 makes the base a little narrower than the top, which
        // spans 120 to 360.
        side.emplace_back(240 + 120 * static_cast<float>(std::cos(t)) * 0.96f, bottom - 20 + 20 * static_cast<float>(std::sin(t)));
    }
    c.polygon(side, body);
    // As wide as the top edge of the body, this ellipse turns the straight edge into a round rim.
    // The two paler ones sit lower and lower, so more of the far inner wall shows than of the near
    // one.
    c.ellipse({240, top}, {120, 34}, 0, darker(body, 0.8));
    c.ellipse({240, top + 4}, {106, 26}, 0, {255, 236, 230, 255});
    c.ellipse({240, top + 10}, {100, 20}, 0, {250, 222, 214, 255});
    for (const auto& [x, y] : {std::pair{170.0f, 240.0f}, {240.0f, 300.0f}, {310.0f, 236.0f}, {190.0f, 360.0f}, {290.0f, 372.0f}})
        c.circle({x, y}, 18, style::kWhite.withAlpha(235));
    return c;
}

} // namespace

namespace {

using Drawing = Canvas (*)();

// To add a picture, write its painter above and enter it here; nothing else lists the names.
constexpr std::pair<const char*, Drawing> kDrawings[] = {{"pond", pond}, {"doghouse", doghouse}, {"barn", barn}, {"egg", egg},
                                                         {"plate", plate}, {"sponge", sponge}, {"cup", cup}};

// Matches the whole name, case included, and returns null for an unknown one, which the callers
// turn into false or an exception.
Drawing drawingOf(const std::string& name) {
    for (const auto& [drawn, drawing] : kDrawings)
        if (name == drawn) return drawing;
    return nullptr;
}

} // namespace

bool DrawnPictures::has(const std::string& name) { return drawingOf(name) != nullptr; }

Canvas DrawnPictures::draw(const std::string& name) {
    const Drawing drawing = drawingOf(name);
    if (drawing == nullptr) throw std::invalid_argument("no drawn picture named '" + name + "'");
    return drawing();
}

} // namespace lumora::media
