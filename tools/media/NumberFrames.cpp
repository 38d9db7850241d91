/*
 * Draws the animation frames of the numbers 1 to 10 and plans one PNG per frame. All movement is
 * computed from the frame's place in the loop, so frames can be made in any order and the last
 * leads back into the first.
 */
#include "tools/media/NumberFrames.h"

#include "tools/media/Decor.h"
#include "tools/media/Style.h"

#include <cmath>
#include <numbers>
#include <string>

namespace lumora::media {

Canvas NumberFrames::frame(MediaContext& context, int number, int k) {
    // Runs from 0 up to but not including 1; the frame at 1 would repeat the first.
    const double t = static_cast<double>(k) / kFrames;
    const Rgba colour = style::kCheerful[static_cast<std::size_t>(number - 1) % style::kCheerful.size()];
    Canvas c(kSide, kSide);
    const float centre = kSide / 2.0f;
    // bounce: up and down once per loop, squashed as it lands
    const double lift = std::abs(std::sin(std::numbers::pi * t));
    const float y = centre + 18 - static_cast<float>(lift * 34);
    // On landing, lift 0 gives 1.1: the digit gets 10 % wider and its height is divided by 1.1. At
    // the top of the bounce it is 1, the natural shape.
    const double squash = 1.0 + 0.1 * (1.0 - lift) * (1.0 - lift);
    c.ellipse({centre, kSide - 34.0f}, {static_cast<float>(70 + 20 * (1 - lift)), 12}, 0,
              style::kShadow.withAlpha(static_cast<std::uint8_t>(60 + 40 * (1 - lift))));
    c.glow({centre, y}, 150, style::lighter(colour, 0.4).withAlpha(150));

    Canvas digits = context.text.outlinedText(std::to_string(number), 200, colour, style::kWhite, 10);
    // A deep rim outside the white one keeps the pastel digit readable on a light sky (3:1 and more).
    Canvas rimmed = digits.withBorder(8, style::darker(colour, 0.45));
    rimmed = rimmed.scaled(static_cast<int>(rimmed.width() * squash), static_cast<int>(rimmed.height() / squash));
    c.drawShadow(rimmed, {static_cast<int>(centre - rimmed.width() / 2.0f) + 5, static_cast<int>(y - rimmed.height() / 2.0f) + 8},
                 6, style::kShadow);
    c.drawCentred(rimmed, {centre, y});

    for (int s = 0; s < 5; ++s) {
        const double a = 2 * std::numbers::pi * (t + s / 5.0);
        // The sparkles circle once and twinkle twice per loop. Both must be whole numbers of
        // turns, or the loop would jump at its end.
        const double twinkle = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * (2 * t + s * 0.37));
        const cv::Point2f p(centre + 128 * static_cast<float>(std::cos(a)), centre + 118 * static_cast<float>(std::sin(a)));
        Decor::sparkle(c, p, static_cast<float>(8 + 14 * twinkle),
                       style::kCheerful[static_cast<std::size_t>(s + number) % style::kCheerful.size()]);
    }
    return c;
}

void NumberFrames::addTo(MediaPlan& plan, MediaContext& context) {
    for (int n = 1; n <= 10; ++n) {
        for (int k = 0; k < kFrames; ++k) {
            const std::string name = std::to_string(n);
            // The context is captured by reference and must outlive the plan; n and k are copied
            // because they change with the loops.
            plan.add("resources/Imagens/Marlin_Numeros/" + name + "/" + name + "_" + std::to_string(k) + ".png",
                     [&context, n, k](const std::filesystem::path& file) { frame(context, n, k).savePng(file); });
        }
    }
}

} // namespace lumora::media
