#pragma once

#include "engine/core/Component.h"
#include "engine/data/Event.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// Runs the camera while its object is active: feeds this frame's picture to a CameraBackground
// on the same object, and raises onCameraError the first time the camera fails (none chosen, it
// cannot be opened, or it has been silent too long), once for the life of the component, so
// once per scene that holds it.
class CameraInput : public Component {
public:
    Event onCameraError;

    bool errorRaised() const { return errorRaised_; }

    void onEnabled() override;
    void onDisabled() override;
    void onFrame() override;

    static void describe(TypeTable<CameraInput>& t) { t.field("onCameraError", &CameraInput::onCameraError); }

private:
    bool holding_ = false;
    bool errorRaised_ = false;
};

} // namespace lumora
