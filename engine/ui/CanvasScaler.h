#pragma once

#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/core/Vec2.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// Scales a canvas so that a layout made for `referenceResolution` fits the screen, following
// its width (match 0), its height (match 1) or a blend of both in log space.
class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;

    // exp(lerp(log(w / refW), log(h / refH), match)); 1 for an empty screen or reference.
    static float scaleFor(Vec2 screen, Vec2 reference, float match);

    // Computes the scale for the screen and keeps it as scaleFactor().
    float updateScale(const Screen& screen);
    float scaleFactor() const { return scaleFactor_; }

    static void describe(TypeTable<CanvasScaler>& t) {
        t.field("referenceResolution", &CanvasScaler::referenceResolution)
            .field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

private:
    float scaleFactor_ = 1;
};

} // namespace lumora
