#pragma once

#include "engine/core/Component.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// Scene-bound calls for the pointer on a UI object: pressed on it, released after such a press,
// come over it, gone off it. The object takes presses, so widgets under it get none.
class PointerEvents : public Component {
public:
    Event onDown;
    Event onUp;
    Event onEnter;
    Event onLeave;

    bool handlesPointer() const override { return true; }
    void onPointerDown(const PointerEvent& /*event*/) override { onDown.invoke(); }
    void onPointerUp(const PointerEvent& /*event*/) override { onUp.invoke(); }
    void onPointerEnter(const PointerEvent& /*event*/) override { onEnter.invoke(); }
    void onPointerLeave(const PointerEvent& /*event*/) override { onLeave.invoke(); }

    static void describe(TypeTable<PointerEvents>& t) {
        t.field("onDown", &PointerEvents::onDown)
            .field("onUp", &PointerEvents::onUp)
            .field("onEnter", &PointerEvents::onEnter)
            .field("onLeave", &PointerEvents::onLeave);
    }
};

} // namespace lumora
