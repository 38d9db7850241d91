#pragma once

#include "engine/render/ColorBytes.h"

#include <cstdint>

namespace lumora {

// Blends rows of ARGB8888 pixels onto others with straight alpha, the rule SDL calls "blend":
// colour = src * a + dst * (1 - a), alpha = a + dst alpha * (1 - a), where the source's colour
// and alpha are first multiplied by a tint. The software renderer's own blitters are several
// times slower for the frame's most common draw (an upright picture, often faded), so the
// renderer routes that draw here. Pitches count pixels.
class SoftwareBlitter {
public:
    static void blend(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch,
                      int width, int height, ColorBytes tint, bool sourceOpaque);

    // Lays a plain colour over rows of ARGB8888 pixels by the same rule, in the software
    // renderer's own integer steps (each product cut to whole units), so a translucent panel
    // looks as it did when that renderer filled it, at a fraction of its cost.
    static void fillBlend(std::uint32_t* target, int targetPitch, int width, int height, ColorBytes color);

    // Where a target pixel reads a parallelogram's picture: at the pixel-space point (x, y),
    // s = s0 + sPerX * x + sPerY * y runs 0..1 across the source's columns and t (likewise) down
    // its rows; the parallelogram is where both lie in [0, 1).
    struct UnitMap {
        double s0, sPerX, sPerY;
        double t0, tPerX, tPerY;
    };
    // Blends a picture (source at its top-left texel) onto the target pixels, within the box
    // [left, right) x [top, bottom), whose centres fall inside the parallelogram, each taking the
    // nearest texel as the software renderer's triangles do. `target` is the pixel (0, 0).
    static void blendParallelogram(const std::uint32_t* source, int sourcePitch, int sourceWidth,
                                   int sourceHeight, std::uint32_t* target, int targetPitch,
                                   const UnitMap& map, int left, int top, int right, int bottom,
                                   ColorBytes tint);

    // Resizes ARGB8888 pixels: each axis averages the area a target pixel covers when it
    // shrinks and interpolates linearly when it grows. Colours are weighted by alpha so the
    // transparent (black) border of a shape does not darken its edge. The target has no padding.
    static void resample(const std::uint32_t* source, int sourcePitch, int sourceWidth, int sourceHeight,
                         std::uint32_t* target, int targetWidth, int targetHeight);
};

} // namespace lumora
