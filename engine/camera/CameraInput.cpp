/*
 * Holds the CameraFeed while the component is enabled, and each frame passes its texture on before
 * checking for failure.
 */
#include "engine/camera/CameraInput.h"

#include "engine/camera/CameraFeed.h"
#include "engine/core/Engine.h"
#include "engine/render/CameraBackground.h"

namespace lumora {

void CameraInput::onEnabled() {
    if (auto* feed = engine().findService<CameraFeed>()) {
        feed->hold();
        holding_ = true;
    }
}

void CameraInput::onDisabled() {
    // Only a hold that was really taken is given back, which keeps the feed's count balanced.
    if (holding_) {
        holding_ = false;
        if (auto* feed = engine().findService<CameraFeed>()) {
            feed->release();
        }
    }
}

void CameraInput::onFrame() {
    auto* feed = engine().findService<CameraFeed>();
    if (feed != nullptr) {
        if (auto* background = getComponent<CameraBackground>()) {
            background->texture = feed->texture();
        }
    }
    if (!errorRaised_ && (feed == nullptr || feed->failed())) {
        // Set before the event, so a handler that leads back here cannot raise it twice.
        errorRaised_ = true;
        onCameraError.invoke();
    }
}

} // namespace lumora
