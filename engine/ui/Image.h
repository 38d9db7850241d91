#pragma once

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

#include <memory>

namespace lumora {

// A picture (or, without a sprite, a plain colour) stretched over the rectangle. fillAmount
// below 1 shows only that fraction from the left, cutting the picture rather than squeezing it.
class Image : public Graphic {
public:
    std::shared_ptr<Texture> sprite;
    float fillAmount = 1;

    // Sizes the rectangle to the sprite's pixels.
    void setNativeSize();
    GraphicKind kind() const override { return GraphicKind::Image; }

    static void describe(TypeTable<Image>& t) {
        describeGraphic(t);
        t.field("sprite", &Image::sprite).field("fillAmount", &Image::fillAmount).call("setNativeSize", &Image::setNativeSize);
    }
};

} // namespace lumora
