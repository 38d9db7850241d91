#include "tools/media/DrawnPictures.h"

#include "tools/media/Style.h"

#include <stdexcept>

namespace lumora::media {

namespace {

using style::darker;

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
        c.polygon({{x, y}, {x + 34, y - 8}, {x + 34, y + 10}}, {120, 196, 250, 255});
    }
    c.circle({360, 252}, 12, style::kPink);
    c.circle({360, 252}, 5, style::kSun);
    // reeds at the edge
    for (int i = 0; i < 5; ++i) {
        const float x = 60.0f + i * 14.0f;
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
    for (int y = 270; y < 450; y += 44) c.line({108, static_cast<float>(y)}, {404, static_cast<float>(y)}, 4, darker(wall, 0.88));
    c.polygon({{60, 250}, {256, 70}, {452, 250}, {420, 268}, {256, 118}, {92, 268}}, darker(roof, 0.8));
    c.polygon({{72, 244}, {256, 80}, {440, 244}, {414, 258}, {256, 124}, {98, 258}}, roof);
    // arched door
    c.roundedRect({196, 300, 120, 154}, 58, {80, 56, 48, 255});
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
    c.roundedRect({door.x + 10, door.y + 10, door.width - 20, door.height - 10}, 4, darker(red, 0.9));
    c.line({door.x + 14, door.y + 14}, {door.x + door.width - 14, door.y + door.height - 4}, 12, style::kWhite);
    c.line({door.x + door.width - 14, door.y + 14}, {door.x + 14, door.y + door.height - 4}, 12, style::kWhite);
    c.line({256, door.y + 10}, {256, door.y + door.height}, 8, style::kWhite);
    return c;
}

} // namespace

bool DrawnPictures::has(const std::string& name) { return name == "pond" || name == "doghouse" || name == "barn"; }

Canvas DrawnPictures::draw(const std::string& name) {
    if (name == "pond") return pond();
    if (name == "doghouse") return doghouse();
    if (name == "barn") return barn();
    throw std::invalid_argument("no drawn picture named '" + name + "'");
}

} // namespace lumora::media
