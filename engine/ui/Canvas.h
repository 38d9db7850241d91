#pragma once

#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// The root of a UI tree drawn over the screen. Canvases are drawn in ascending sortOrder
// (equal orders in scene order), so a higher order lies on top and is hit first. A canvas
// behindWorld is drawn before the world (a picture that world strokes paint over), every other
// one after it; the behind ones are also hit last.
class Canvas : public Component {
public:
    int sortOrder = 0;
    bool behindWorld = false;

    // Covers the screen: the rectangle becomes the screen size divided by the scale of a
    // CanvasScaler on the same object (1 without one), the scale that factor, the centre the
    // screen's centre. Runs every frame before input dispatch and before drawing.
    void fitToScreen(const Screen& screen);
    float scaleFactor() const { return scaleFactor_; }

    static void describe(TypeTable<Canvas>& t) {
        t.field("sortOrder", &Canvas::sortOrder).field("behindWorld", &Canvas::behindWorld);
    }

private:
    float scaleFactor_ = 1;
};

} // namespace lumora
