/*
 * Fills the screen with a texture. With crop set, visibleSource picks the centred part that has
 * the screen's shape, so nothing is distorted; otherwise draw stretches the whole texture.
 */
#include "engine/render/CameraBackground.h"

#include "engine/render/Renderer.h"

namespace lumora {

Rect CameraBackground::visibleSource(float screenWidth, float screenHeight) const {
    if (!texture) {
        return {};
    }
    const Rect whole = texture->bounds();
    if (!crop || !(screenWidth > 0 && screenHeight > 0)) {
        return whole;
    }
    const float screenAspect = screenWidth / screenHeight;
    // The texture is wider than the screen, so its sides are cut: 1600 x 900 on an 800 x 600
    // screen keeps a width of 1200, starting at x = 200.
    if (whole.width / whole.height > screenAspect) {
        const float width = whole.height * screenAspect;
        return {(whole.width - width) * 0.5F, 0, width, whole.height};
    }
    const float height = whole.width / screenAspect;
    return {0, (whole.height - height) * 0.5F, whole.width, height};
}

void CameraBackground::draw(Renderer& renderer) const {
    if (!texture) {
        return;
    }
    const auto width = static_cast<float>(renderer.width());
    const auto height = static_cast<float>(renderer.height());
    renderer.drawTexture(*texture, visibleSource(width, height), Quad::fromRect({0, 0, width, height}),
                         color);
}

} // namespace lumora
