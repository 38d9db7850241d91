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

    // Resizes ARGB8888 pixels: each axis averages the area a target pixel covers when it
    // shrinks and interpolates linearly when it grows. Colours are weighted by alpha so the
    // transparent (black) border of a shape does not darken its edge. The target has no padding.
    static void resample(const std::uint32_t* source, int sourcePitch, int sourceWidth, int sourceHeight,
                         std::uint32_t* target, int targetWidth, int targetHeight);
};

} // namespace lumora
