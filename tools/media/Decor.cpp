/*
 * Draws decorations by computing points and sizes and passing them to Canvas shapes, back to
 * front. No state is kept between calls. hills and confetti advance the random source they are
 * given, so a change in how many numbers they draw also changes what later users of that source
 * get. sticker starts from a finished picture instead and runs it through the Canvas
 * transformations.
 */
#include "tools/media/Decor.h"

#include "tools/media/Style.h"

#include <cmath>
#include <numbers>

namespace lumora::media {

// Alternates between the outer and inner radius, so a star has 2 * tips points spaced 180 / tips
// degrees apart: 5 tips give 10 points, 36 degrees apart. turnDegrees is the direction of the
// first tip.
std::vector<cv::Point2f> Decor::starPoints(cv::Point2f centre, float outer, float inner, int tips, float turnDegrees) {
    std::vector<cv::Point2f> points;
    for (int i = 0; i < 2 * tips; ++i) {
        const double angle = (turnDegrees + 180.0 * i / tips) * std::numbers::pi / 180.0;
        const float r = i % 2 == 0 ? outer : inner;
        points.emplace_back(centre.x + r * static_cast<float>(std::cos(angle)),
                            centre.y + r * static_cast<float>(std::sin(angle)));
    }
    return points;
}

// Three layers that must stay in this order: the rim at full size, the body at 84% so the rim
// shows around it, and a pale highlight moved up and left.
void Decor::star(Canvas& c, cv::Point2f centre, float radius, Rgba fill, Rgba rim) {
    c.polygon(starPoints(centre, radius, radius * 0.5f), rim);
    c.polygon(starPoints(centre, radius * 0.84f, radius * 0.42f), fill);
    c.polygon(starPoints({centre.x - radius * 0.12f, centre.y - radius * 0.14f}, radius * 0.36f, radius * 0.2f),
              style::lighter(fill, 0.55).withAlpha(150));
}

void Decor::sparkle(Canvas& c, cv::Point2f centre, float radius, Rgba colour) {
    c.polygon(starPoints(centre, radius, radius * 0.22f, 4), colour);
    // The core takes the alpha of colour, so a faded sparkle fades as a whole.
    c.circle(centre, radius * 0.18f, style::kWhite.withAlpha(colour.a));
}

// A flat base and three puffs, blended one after another, so a translucent colour builds up where
// they overlap.
void Decor::cloud(Canvas& c, cv::Point2f centre, float width, Rgba colour) {
    const float h = width * 0.32f;
    c.roundedRect({centre.x - width / 2, centre.y - h / 4, width, h * 0.62f}, h * 0.31f, colour);
    c.circle({centre.x - width * 0.2f, centre.y - h * 0.05f}, h * 0.42f, colour);
    c.circle({centre.x + width * 0.08f, centre.y - h * 0.25f}, h * 0.55f, colour);
    c.circle({centre.x + width * 0.3f, centre.y}, h * 0.36f, colour);
}

void Decor::hills(Canvas& c, float baseY, float height, Rgba colour, SeededRandom& random) {
    std::vector<cv::Point2f> points{{0, static_cast<float>(c.height())}};
    const double phase = random.between(0, 6.28);
    const double waves = random.between(1.2, 2.2);
    for (int x = 0; x <= c.width(); x += 8) {
        const double t = static_cast<double>(x) / c.width();
        // The ridge stays between baseY - height, where the sine is 1, and baseY, where it is -1.
        // The bottom corners before and after the loop close the shape.
        const double y = baseY - height * (0.5 + 0.5 * std::sin(phase + t * waves * 2 * std::numbers::pi));
        points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    points.emplace_back(static_cast<float>(c.width()), static_cast<float>(c.height()));
    c.polygon(points, colour);
}

// Built like hills, but the caller sets the phase, so shifting it moves the waves sideways.
void Decor::waves(Canvas& c, float baseY, float amplitude, float wavelength, Rgba colour, float phase) {
    std::vector<cv::Point2f> points{{0, static_cast<float>(c.height())}};
    for (int x = 0; x <= c.width(); x += 6) {
        const double y = baseY + amplitude * std::sin(phase + 2 * std::numbers::pi * x / wavelength);
        points.emplace_back(static_cast<float>(x), static_cast<float>(y));
    }
    points.emplace_back(static_cast<float>(c.width()), static_cast<float>(c.height()));
    c.polygon(points, colour);
}

void Decor::confetti(Canvas& c, cv::Rect2f area, int count, double opacity, SeededRandom& random) {
    const auto alpha = static_cast<std::uint8_t>(255 * opacity);
    for (int i = 0; i < count; ++i) {
        const cv::Point2f p(static_cast<float>(random.between(area.x, area.x + area.width)),
                            static_cast<float>(random.between(area.y, area.y + area.height)));
        // kCheerful needs at least 8 entries for this index.
        const Rgba colour = style::kCheerful[static_cast<std::size_t>(random.below(8))].withAlpha(alpha);
        const float size = static_cast<float>(random.between(6, 16));
        switch (random.below(3)) {
        case 0:
            c.circle(p, size / 2, colour);
            break;
        case 1:
            c.ellipse(p, {size, size / 3}, static_cast<float>(random.between(0, 180)), colour);
            break;
        default:
            sparkle(c, p, size, colour);
            break;
        }
    }
}

// Odd rows move by half the spacing. Both loops run up to one spacing past the area so its far
// edges are covered, which means dots can lie outside it. spacing must be above 0 for the loops to
// end.
void Decor::polkaDots(Canvas& c, cv::Rect2f area, float spacing, float radius, Rgba colour) {
    int row = 0;
    for (float y = area.y; y < area.y + area.height + spacing; y += spacing, ++row) {
        const float shift = row % 2 == 0 ? 0.0f : spacing / 2;
        for (float x = area.x + shift; x < area.x + area.width + spacing; x += spacing) c.circle({x, y}, radius, colour);
    }
}

void Decor::stripes(Canvas& c, cv::Rect2f area, float width, Rgba colour, bool vertical) {
    const float extent = vertical ? area.width : area.height;
    // Stripe and gap are equally wide: width 20 over 100 gives stripes at 0, 40 and 80. The width
    // must be above 0 for the loop to end.
    for (float s = 0; s < extent; s += 2 * width) {
        if (vertical) {
            c.roundedRect({area.x + s, area.y, width, area.height}, 0, colour);
        } else {
            c.roundedRect({area.x, area.y + s, area.width, width}, 0, colour);
        }
    }
}

void Decor::sticker(Canvas& c, const Canvas& picture, cv::Point2f centre, float size, double angleDegrees,
                    double opacity) {
    const int side = std::max(8, static_cast<int>(size));
    // Trimming first makes size apply to the visible part, and adding the border after scaling
    // keeps its width independent of the source's resolution. Size 280 gives a border of 10, so
    // the longer side ends at 300 before any rotation.
    Canvas fitted = picture.trimmed().scaledToFit(side, side).withBorder(std::max(3, side / 28), style::kWhite);
    if (angleDegrees != 0.0) fitted = fitted.rotated(angleDegrees);
    const cv::Point topLeft(static_cast<int>(centre.x - fitted.width() / 2.0f),
                            static_cast<int>(centre.y - fitted.height() / 2.0f));
    // The shadow goes under the picture, so it is drawn first, a little to the right and below: 11
    // and 14 pixels for side 280.
    c.drawShadow(fitted, topLeft + cv::Point(side / 30 + 2, side / 24 + 3), std::max(2, side / 24),
                 style::kShadow.withAlpha(static_cast<std::uint8_t>(80 * opacity)));
    c.draw(fitted, topLeft, opacity);
}

// Each of the 16 slots spans 22.5 degrees, half dash and half gap. Six short segments approximate
// the curve of a dash.
void Decor::dashedRing(Canvas& c, cv::Point2f centre, float radius, float thickness, Rgba colour) {
    constexpr int kDashes = 16;
    for (int i = 0; i < kDashes; ++i) {
        const double a0 = 2 * std::numbers::pi * i / kDashes;
        const double a1 = a0 + std::numbers::pi / kDashes;
        std::vector<cv::Point2f> arc;
        for (int k = 0; k <= 6; ++k) {
            const double a = a0 + (a1 - a0) * k / 6;
            arc.emplace_back(centre.x + radius * static_cast<float>(std::cos(a)),
                             centre.y + radius * static_cast<float>(std::sin(a)));
        }
        c.polyline(arc, thickness, colour);
    }
}

} // namespace lumora::media
