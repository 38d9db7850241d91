/*
 * Resizes the rectangle to one unit per sprite pixel, and leaves it alone without a sprite.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"

namespace lumora {

void Image::setNativeSize() {
    if (sprite) {
        object().setRectSize({static_cast<float>(sprite->width()), static_cast<float>(sprite->height())});
    }
}

} // namespace lumora
