#pragma once

#include "engine/core/Color.h"

namespace lumora {

// A component whose drawn colour can be driven from outside (animation clips), so that the
// animation module needs no knowledge of the sprite, mesh or UI types that carry a colour.
// Implemented next to Component; found on an object with getComponent<ColorTarget>().
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color currentColor() const = 0;
    virtual void setColor(Color color) = 0;

protected:
    ColorTarget() = default;
    ColorTarget(const ColorTarget&) = default;
    ColorTarget& operator=(const ColorTarget&) = default;
};

} // namespace lumora
