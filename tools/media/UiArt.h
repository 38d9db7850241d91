#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

namespace lumora::media {

// The screen art in Imagens/UI: buttons, icons, panels, cards, baskets, the logo, loading frames and
// the progress bar, all in one rounded, cheerful style.
class UiArt {
public:
    static void addTo(MediaPlan& plan, MediaContext& context);
};

} // namespace lumora::media
