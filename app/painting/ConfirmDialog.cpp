/*
 * Sets the visible flag first and then drives two optional animators, so a missing child or
 * component skips its animation but never the flag.
 */
#include "app/painting/ConfirmDialog.h"

namespace lumora::app {

Animator* ConfirmDialog::whiteArea() const {
    // Searched on each call and not cached.
    SceneObject* area = object().findChild("whiteArea");
    return area != nullptr ? area->getComponent<Animator>() : nullptr;
}

void ConfirmDialog::Show() {
    visible = true;
    if (Animator* area = whiteArea()) {
        area->setTrigger("Running");
    }
}

void ConfirmDialog::Hide() {
    visible = false;
    if (Animator* area = whiteArea()) {
        area->resetTrigger("Running");
    }
    if (Animator* proprio = animator.get()) {
        proprio->setBool("On", false);
        proprio->setTrigger("Off");
    }
}

} // namespace lumora::app
