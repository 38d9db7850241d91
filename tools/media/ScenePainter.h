#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

#include <string>

namespace lumora::media {

// The backgrounds (the lesson scene's and one per lesson, 1920 x 1080) and the scene pictures the
// lesson games play on (1600 x 900), in soft gradients and simple shapes.
class ScenePainter {
public:
    static void addTo(MediaPlan& plan, MediaContext& context);
    static Canvas lessonBackground(MediaContext& context, int lesson);
    static Canvas bookBackground(MediaContext& context);
    // A scene named by a "scene" row of the vocabulary ("bedroom", "desk_done", ...).
    static Canvas scene(MediaContext& context, int lesson, const std::string& name);
};

} // namespace lumora::media
