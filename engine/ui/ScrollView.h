#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// Lets the pointer drag `content` around inside `viewport` (this object when unset) on the
// enabled axes. Content is kept covering the viewport; content smaller than the viewport
// stays at its top-left. What lies outside the viewport is clipped and takes no presses.
class ScrollView : public Component {
public:
    Handle<SceneObject> content;
    Handle<SceneObject> viewport;
    bool horizontal = true;
    bool vertical = true;

    SceneObject& viewportObject() const;
    // Moves the content by a screen movement on the enabled axes, then clamps it.
    void scrollBy(Vec2 delta);
    void clampContent();

    bool handlesDrag() const override { return true; }
    void onDragStep(const PointerEvent& event) override { scrollBy(event.delta); }

    static void describe(TypeTable<ScrollView>& t) {
        t.field("content", &ScrollView::content)
            .field("viewport", &ScrollView::viewport)
            .field("horizontal", &ScrollView::horizontal)
            .field("vertical", &ScrollView::vertical);
    }
};

} // namespace lumora
