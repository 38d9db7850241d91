/*
 * Moves scroll content and then corrects it against the viewport, comparing world bounds so that
 * both are measured in the same space.
 */
#include "engine/ui/ScrollView.h"

#include "engine/ui/WorldBounds.h"

namespace lumora {
namespace {
// How far to move content [lo, hi] so that it covers the view [viewLo, viewHi]; `keepHigh`
// chooses which edge a smaller content keeps.
float coverShift(float lo, float hi, float viewLo, float viewHi, bool keepHigh) {
    if (hi - lo < viewHi - viewLo) {
        // World y points up, so the vertical axis passes keepHigh to hold the top edge, while the
        // horizontal one holds the left.
        return keepHigh ? viewHi - hi : viewLo - lo;
    }
    // An edge inside the view leaves a gap: content [20, 220] in view [0, 100] shifts by -20.
    if (lo > viewLo) {
        return viewLo - lo;
    }
    if (hi < viewHi) {
        return viewHi - hi;
    }
    return 0;
}
} // namespace

SceneObject& ScrollView::viewportObject() const {
    SceneObject* v = viewport.get();
    return v != nullptr ? *v : object();
}

void ScrollView::scrollBy(Vec2 delta) {
    SceneObject* c = content.get();
    if (c == nullptr) {
        return;
    }
    const Vec3 move{horizontal ? delta.x : 0.0F, vertical ? delta.y : 0.0F, 0};
    if (move.x == 0 && move.y == 0) {
        return;
    }
    c->setPosition(c->position() + move);
    clampContent();
}

void ScrollView::clampContent() {
    SceneObject* c = content.get();
    if (c == nullptr) {
        return;
    }
    const Rect box = worldBounds(*c);
    const Rect view = worldBounds(viewportObject());
    // A disabled axis gets no shift, so clamping leaves the content where it was along that axis.
    const Vec3 shift{horizontal ? coverShift(box.x, box.x + box.width, view.x, view.x + view.width, false) : 0.0F,
                     vertical ? coverShift(box.y, box.y + box.height, view.y, view.y + view.height, true) : 0.0F, 0};
    if (shift.x != 0 || shift.y != 0) {
        c->setPosition(c->position() + shift);
    }
}

} // namespace lumora
