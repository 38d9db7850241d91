#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// An overlay of the selfie screen follows the finger that drags it, so the child can put the
// crown on their own head: overlays are laid at one place, faces are not.
class ArrastaFiltro : public Component {
public:
    bool handlesDrag() const override { return true; }
    void onDragStep(const PointerEvent& event) override {
        object().setPosition(object().position() + Vec3{event.delta.x, event.delta.y, 0});
    }

    static void describe(TypeTable<ArrastaFiltro>& /*t*/) {}
};

} // namespace lumora::app
