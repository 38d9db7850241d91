#pragma once

#include "tools/media/Canvas.h"
#include "tools/media/MediaPlan.h"
#include "tools/media/Rgba.h"

#include <array>

namespace lumora::media {

// The painting screen's art in Imagens/Pintar: the tools in every palette colour (pencils,
// watercolour brushes, paint brushes), the eraser, the stamp tool, the arrow cursor, the width
// dot, the brush textures and the transparent picture. Tools stand upright with their tip at the
// bottom centre, where the cursor's pivot is.
class PaintingArt {
public:
    struct Cor {
        const char* nome;
        Rgba rgba;
    };
    static const std::array<Cor, 10>& palette();

    static void addTo(MediaPlan& plan);
    static Canvas pencil(Rgba colour);
    static Canvas watercolourBrush(Rgba colour);
    static Canvas paintBrush(Rgba colour);
};

} // namespace lumora::media
