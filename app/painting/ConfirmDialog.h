#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// The trash's "are you sure?" box. Showing it fires the trigger "Running" of the animator of
// its child "whiteArea" (when there is one); hiding it clears that flag and plays the box's own
// "Off" (flag "On" false), where the box has those animators.
class ConfirmDialog : public Component {
public:
    Handle<Animator> animator;
    bool visible = false;

    void Show();
    void Hide();

    static void describe(TypeTable<ConfirmDialog>& t) { t.field("animator", &ConfirmDialog::animator); }

private:
    Animator* whiteArea() const;
};

} // namespace lumora::app
