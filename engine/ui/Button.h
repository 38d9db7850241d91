#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// A pressable control: a tap invokes onClick while interactable. The graphic on the same
// object shows the state: tinted by pressedColor while held, by disabledColor when not interactable.
class Button : public Component {
public:
    Event onClick;
    Color pressedColor{0.78F, 0.78F, 0.78F, 1};
    Color disabledColor{0.78F, 0.78F, 0.78F, 0.5F};

    bool interactable() const { return interactable_; }
    void setInteractable(bool interactable);
    bool isPressed() const { return pressed_; }
    // What a tap does: invokes onClick while interactable and active (keys use it too).
    void click();

    bool handlesPointer() const override { return true; }
    void onEnabled() override;
    void onDisabled() override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onPointerTap(const PointerEvent& event) override;

    static void describe(TypeTable<Button>& t) {
        t.field("interactable", &Button::interactable_)
            .field("onClick", &Button::onClick)
            .field("pressedColor", &Button::pressedColor)
            .field("disabledColor", &Button::disabledColor)
            .call("setInteractable", &Button::setInteractable);
    }

private:
    void showState();

    bool interactable_ = true;
    bool pressed_ = false;
};

} // namespace lumora
