#pragma once

#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/core/Vec2.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// Scales a canvas so that a layout made for `referenceResolution` fits the screen, following
// its width (match 0), its height (match 1) or a blend of both in log space. With fitReference
// the whole reference area stays on screen whatever its shape (portrait, very wide): the scale
// follows whichever side is shorter relative to the reference, and the canvas grows on the other.
class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;
    bool fitReference = false;

    // exp(lerp(log(w / refW), log(h / refH), match)); 1 for an empty screen or reference.
    static float scaleFor(Vec2 screen, Vec2 reference, float match);

    // Computes the scale for the screen and keeps it as scaleFactor().
    float updateScale(const Screen& screen);
    float scaleFactor() const { return scaleFactor_; }

    static void describe(TypeTable<CanvasScaler>& t) {
        t.field("referenceResolution", &CanvasScaler::referenceResolution)
            .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
            .field("fitReference", &CanvasScaler::fitReference);
    }

private:
    float scaleFactor_ = 1;
};

} // namespace lumora
