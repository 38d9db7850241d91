/*
 * Sizes and places a canvas so that it covers the screen exactly.
 */
#include "engine/ui/Canvas.h"

#include "engine/ui/CanvasScaler.h"

namespace lumora {

void Canvas::fitToScreen(const Screen& screen) {
    auto* scaler = getComponent<CanvasScaler>();
    scaleFactor_ = scaler != nullptr && scaler->enabled() ? scaler->updateScale(screen) : 1.0F;
    SceneObject& o = object();
    UiRect& rect = o.ensureUiRect();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0.5F, 0.5F};
    const Vec2 screenSize{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    // Size times scale gives the screen again: 1920 x 1080 at scale 2 makes a 960 x 540 rectangle.
    o.setRectSize(screenSize / scaleFactor_);
    o.setLocalScale({scaleFactor_, scaleFactor_, 1});
    // The depth is kept; only x and y are centred.
    o.setPosition({screenSize.x / 2, screenSize.y / 2, o.position().z});
}

} // namespace lumora
