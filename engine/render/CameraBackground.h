#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>

namespace lumora {

class Renderer;

// A picture over the whole screen behind everything else: the live camera image of the AR
// screens, whose texture the camera module refreshes every frame. With crop on, the picture
// keeps its proportions and its edges are cut to the screen's shape (centred); with crop off
// it is stretched to the screen.
class CameraBackground : public Component {
public:
    std::shared_ptr<Texture> texture;
    Color color = Color::white();
    bool crop = true;

    // The part of the texture that fills a screen of this size, in texture pixels (origin bottom-left).
    Rect visibleSource(float screenWidth, float screenHeight) const;
    void draw(Renderer& renderer) const;

    static void describe(TypeTable<CameraBackground>& t) {
        t.field("texture", &CameraBackground::texture)
            .field("color", &CameraBackground::color)
            .field("crop", &CameraBackground::crop);
    }
};

} // namespace lumora
