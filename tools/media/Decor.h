#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/SeededRandom.h"

#include <vector>

namespace lumora::media {

// Decorations shared by the backgrounds, scenes, screen art and printed pages.
class Decor {
public:
    static std::vector<cv::Point2f> starPoints(cv::Point2f centre, float outer, float inner, int tips = 5,
                                               float turnDegrees = -90.0f);
    static void star(Canvas& c, cv::Point2f centre, float radius, Rgba fill, Rgba rim);
    // A four-pointed twinkle.
    static void sparkle(Canvas& c, cv::Point2f centre, float radius, Rgba colour);
    static void cloud(Canvas& c, cv::Point2f centre, float width, Rgba colour);
    // Rolling hills filling the canvas below baseY.
    static void hills(Canvas& c, float baseY, float height, Rgba colour, SeededRandom& random);
    static void waves(Canvas& c, float baseY, float amplitude, float wavelength, Rgba colour, float phase = 0);
    static void confetti(Canvas& c, cv::Rect2f area, int count, double opacity, SeededRandom& random);
    static void polkaDots(Canvas& c, cv::Rect2f area, float spacing, float radius, Rgba colour);
    static void stripes(Canvas& c, cv::Rect2f area, float width, Rgba colour, bool vertical);
    // A picture with a white sticker rim and a soft shadow, turned by angle, fitted into size pixels.
    static void sticker(Canvas& c, const Canvas& picture, cv::Point2f centre, float size, double angleDegrees,
                        double opacity = 1.0);
    // A dashed ring marking where something goes.
    static void dashedRing(Canvas& c, cv::Point2f centre, float radius, float thickness, Rgba colour);
};

} // namespace lumora::media
