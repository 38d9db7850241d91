#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

namespace lumora::media {

// The animated lesson numbers: Imagens/Marlin_Numeros/<n>/<n>_<k>, k = 0 .. kFrames - 1, one loop
// of a number that bounces with a little squash while sparkles circle and twinkle around it.
class NumberFrames {
public:
    static constexpr int kFrames = 12;
    static constexpr int kSide = 320;

    static void addTo(MediaPlan& plan, MediaContext& context);
    static Canvas frame(MediaContext& context, int number, int k);
};

} // namespace lumora::media
