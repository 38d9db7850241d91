#pragma once

#include "engine/render/ColorBytes.h"

#include <cstdint>

namespace lumora {

// Blends rows of ARGB8888 pixels onto others with straight alpha, the rule SDL calls "blend":
// colour = src * a + dst * (1 - a), alpha = a + dst alpha * (1 - a), where the source's colour
// and alpha are first multiplied by a tint. The software renderer's own blitters are several
// times slower for the frame's most common draw (an upright picture at its own size, often
// faded), so the renderer routes that draw here. Pitches count pixels.
class SoftwareBlitter {
public:
    static void blend(const std::uint32_t* source, int sourcePitch, std::uint32_t* target, int targetPitch,
                      int width, int height, ColorBytes tint, bool sourceOpaque);
};

} // namespace lumora
