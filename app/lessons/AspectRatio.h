#pragma once

#include "engine/core/Vec2.h"

namespace lumora::app {

class AspectRatio {
public:
    AspectRatio() = delete;

    // A width and height as a small whole-number ratio (first term, multiplier): the first i for
    // which (x / y) * i, in single precision, rounds to the same value at two decimals and at
    // none (halves to even). 1280 x 800 gives (8, 5), 1366 x 768 gives (233, 131).
    // A size that is not positive has no ratio and gives (0, 0).
    static Vec2 GetAspectRatio(int x, int y);
};

} // namespace lumora::app
