/*
 * Plays the scripted virtual camera at a fixed frame rate: latestFrame turns the caller's clock
 * into a step number, renders a new step once, and returns the stored frame until the step
 * changes. The first call after open sets the time origin. Closing drops the origin, the step and
 * the pictures along with the camera, so a reopened source plays its script from the beginning.
 */
#include "engine/camera/VirtualCameraSource.h"

#include <algorithm>
#include <cmath>

namespace lumora {

VirtualCameraSource::VirtualCameraSource(std::string name, cv::Mat page, VirtualCameraSettings settings, double fps)
    : info_{std::move(name), false}, page_(std::move(page)), settings_(std::move(settings)), fps_(fps > 0 ? fps : 30) {}

bool VirtualCameraSource::open() {
    close();
    camera_ = std::make_unique<VirtualCamera>(page_, settings_);
    return true;
}

void VirtualCameraSource::close() {
    camera_.reset();
    start_.reset();
    shownStep_.reset();
    frame_ = {};
    truth_.reset();
}

CameraFrame VirtualCameraSource::latestFrame(double now) {
    if (!camera_) {
        return {};
    }
    if (!start_) {
        start_ = now;
    }
    // The small addition keeps a time that rounding left just under a step from falling back one:
    // at 30 fps, 0.1 s gives step 3 even if the product is 2.9999999.
    const auto step = static_cast<std::uint64_t>(std::floor(std::max(0.0, now - *start_) * fps_ + 1e-6));
    if (shownStep_ == step) {
        return frame_;
    }
    shownStep_ = step;
    const double time = static_cast<double>(step) / fps_;
    VirtualFrame shot = camera_->frame(time);
    if (shot.image.empty()) {
        return frame_;
    }
    frame_ = {shot.image, *start_ + time, frame_.number + 1};
    truth_ = std::move(shot);
    return frame_;
}

std::optional<Intrinsics> VirtualCameraSource::lens() const {
    return Intrinsics::fromVerticalFov(settings_.frameSize, settings_.verticalFov);
}

std::optional<CameraScript> cameraScriptNamed(const std::string& name) {
    static const std::pair<const char*, CameraScript> kNames[] = {
        {"still", CameraScript::Still},     {"slide", CameraScript::Slide},
        {"orbit", CameraScript::Orbit},     {"covered", CameraScript::Covered},
        {"page-free", CameraScript::PageFree}, {"no-camera", CameraScript::NoCamera},
    };
    for (const auto& [text, script] : kNames) {
        if (name == text) {
            return script;
        }
    }
    return std::nullopt;
}

} // namespace lumora
