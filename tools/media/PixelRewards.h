#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaContext.h"
#include "tools/media/MediaPlan.h"
#include "tools/media/PixelFigures.h"

namespace lumora::media {

// The pixel-art reward pictures (Imagens/Livro_<book>/Pixel_<i>), each figure of the colouring table
// shown finished, cell by cell.
class PixelRewards {
public:
    static constexpr int kCell = 24;

    static void addTo(MediaPlan& plan, MediaContext& context);
    static Canvas render(const PixelFigure& figure);
};

} // namespace lumora::media
