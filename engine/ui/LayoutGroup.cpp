/*
 * Gives layouts their shared steps: the padded area, the list of children to place, and the
 * conversion from a wanted corner to a child's pivot position.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/SceneObject.h"

namespace lumora {

Rect LayoutGroup::innerRect() const {
    const Rect r = object().localRect();
    return {r.x + padding.left, r.y + padding.bottom, r.width - padding.left - padding.right,
            r.height - padding.bottom - padding.top};
}

const std::vector<SceneObject*>& LayoutGroup::activeChildren() {
    // The same buffer is refilled, so a later call overwrites the list an earlier one returned.
    children_.clear();
    SceneObject& o = object();
    for (std::size_t i = 0; i < o.childCount(); ++i) {
        SceneObject* c = o.child(i);
        if (c->activeSelf() && c->hasUiRect() && !c->isDestroyQueued()) {
            children_.push_back(c);
        }
    }
    return children_;
}

void LayoutGroup::placeChild(SceneObject& child, Vec2 lowerLeft) {
    // A 100-wide child with a centred pivot has r.x = -50; at scale 2 its position lands 100 right
    // of lowerLeft.x.
    const Rect r = child.localRect();
    const Vec3 scale = child.localScale();
    // The pivot sits at -r.x, -r.y from the lower-left corner, scaled as the child is.
    child.setLocalPosition({lowerLeft.x - r.x * scale.x, lowerLeft.y - r.y * scale.y, child.localPosition().z});
}

} // namespace lumora
