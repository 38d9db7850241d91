/*
 * Turns a screen size into one canvas scale factor, picking the blend itself when fitReference is
 * on.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace lumora {

float CanvasScaler::scaleFor(Vec2 screen, Vec2 reference, float match) {
    if (screen.x <= 0 || screen.y <= 0 || reference.x <= 0 || reference.y <= 0) {
        return 1;
    }
    const float m = std::clamp(match, 0.0F, 1.0F);
    const float logWidth = std::log(screen.x / reference.x);
    const float logHeight = std::log(screen.y / reference.y);
    // Blending logarithms blends the ratios geometrically: 3840x1080 against 1920x1080 at match
    // 0.5 gives 2^0.5, about 1.41.
    return std::exp(logWidth + (logHeight - logWidth) * m);
}

float CanvasScaler::updateScale(const Screen& screen) {
    const Vec2 size{static_cast<float>(screen.width), static_cast<float>(screen.height)};
    float match = matchWidthOrHeight;
    if (fitReference && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // The smaller ratio wins: 960x1080 against 1920x1080 compares 0.5 with 1 and follows the
        // width.
        match = size.x / referenceResolution.x < size.y / referenceResolution.y ? 0.0F : 1.0F;
    }
    scaleFactor_ = scaleFor(size, referenceResolution, match);
    return scaleFactor_;
}

} // namespace lumora
