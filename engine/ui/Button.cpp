/*
 * Turns pointer events into clicks and keeps the tint of the graphic in step with the state; each
 * change of state ends in showState.
 */
#include "engine/ui/Button.h"

#include "engine/ui/Graphic.h"

namespace lumora {

void Button::setInteractable(bool interactable) {
    interactable_ = interactable;
    showState();
}

void Button::onEnabled() { showState(); }

void Button::onDisabled() {
    // A press does not outlast disabling, so the button is not shown as held when enabled again.
    pressed_ = false;
    showState();
}

void Button::onPointerDown(const PointerEvent& /*event*/) {
    pressed_ = true;
    showState();
}

void Button::onPointerUp(const PointerEvent& /*event*/) {
    pressed_ = false;
    showState();
}

void Button::onPointerTap(const PointerEvent& /*event*/) { click(); }

void Button::click() {
    if (interactable_ && isActiveAndEnabled()) {
        onClick.invoke();
    }
}

void Button::showState() {
    auto* graphic = getComponent<Graphic>();
    if (graphic == nullptr) {
        return;
    }
    // Not being interactable wins over being pressed.
    if (!interactable_) {
        graphic->setStateTint(disabledColor);
    } else {
        graphic->setStateTint(pressed_ && isActiveAndEnabled() ? pressedColor : Color::white());
    }
}

} // namespace lumora
