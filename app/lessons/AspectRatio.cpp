#include "app/lessons/AspectRatio.h"

#include <cmath>

namespace lumora::app {

Vec2 AspectRatio::GetAspectRatio(int x, int y) {
    if (x <= 0 || y <= 0) {
        return {0, 0};
    }
    const float f = static_cast<float>(x) / static_cast<float>(y);
    // nearbyint rounds halves to even in the default rounding mode.
    for (int i = 1;; ++i) {
        const double v = static_cast<double>(f * static_cast<float>(i));
        const double duasCasas = std::nearbyint(v * 100.0) / 100.0;
        if (duasCasas == std::nearbyint(v)) {
            return {static_cast<float>(duasCasas), static_cast<float>(i)};
        }
    }
}

} // namespace lumora::app
