#pragma once

#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"

namespace lumora {

// The placement of a UI object inside its parent's rectangle. The anchors are fractions of
// the parent's rectangle; with both anchors equal the object keeps its size, otherwise it
// stretches with the parent by (anchorMax - anchorMin) plus sizeDelta.
struct UiRect {
    Vec2 anchorMin{0.5F, 0.5F};
    Vec2 anchorMax{0.5F, 0.5F};
    Vec2 pivot{0.5F, 0.5F};
    Vec2 anchoredPosition;
    Vec2 sizeDelta{100, 100};

    Vec2 size(Vec2 parentSize) const {
        return {parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x,
                parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
    }
    // Where the anchors put the pivot, in the parent's local space, before anchoredPosition.
    Vec2 anchorReference(const Rect& parentRect) const {
        const Vec2 lo{parentRect.x + parentRect.width * anchorMin.x, parentRect.y + parentRect.height * anchorMin.y};
        const Vec2 hi{parentRect.x + parentRect.width * anchorMax.x, parentRect.y + parentRect.height * anchorMax.y};
        return {lo.x + (hi.x - lo.x) * pivot.x, lo.y + (hi.y - lo.y) * pivot.y};
    }
    // The object's own rectangle in its local space (the pivot is the origin).
    Rect localRect(Vec2 parentSize) const {
        const Vec2 s = size(parentSize);
        return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
    }
};

} // namespace lumora
