#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"

#include <string>

namespace lumora::media {

// The pictures to paint (Imagens/Livro_<book>/ImgPintar_<i>): colouring-book line art traced from a
// word picture's silhouette and colour regions, black lines on white paper, transparent around.
class OutlinePictures {
public:
    static constexpr int kSize = 512;

    static void addTo(MediaPlan& plan, MediaContext& context);
    static Canvas trace(const Canvas& picture);
};

} // namespace lumora::media
