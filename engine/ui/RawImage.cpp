/*
 * Resizes the rectangle to one unit per texture pixel; without a texture the size stays as it is.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"

namespace lumora {

void RawImage::setNativeSize() {
    if (texture) {
        object().setRectSize({static_cast<float>(texture->width()), static_cast<float>(texture->height())});
    }
}

} // namespace lumora
