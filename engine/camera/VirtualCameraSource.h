#pragma once

#include "engine/camera/CameraSource.h"
#include "engine/camera/VirtualCamera.h"

#include <memory>
#include <optional>
#include <string>

namespace lumora {

// The virtual camera as the app's camera: frame n is the virtual camera's picture at n / fps
// seconds after the first call since open, so a headless run on a virtual clock sees the same
// frames every time. With the NoCamera script it opens but never sends.
class VirtualCameraSource final : public CameraSource {
public:
    VirtualCameraSource(std::string name, cv::Mat page, VirtualCameraSettings settings, double fps = 30);

    const CameraInfo& info() const override { return info_; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return camera_ != nullptr; }
    CameraFrame latestFrame(double now) override;
    std::optional<Intrinsics> lens() const override;

    // The virtual frame behind the latest picture, with the page's true corners.
    const std::optional<VirtualFrame>& truth() const { return truth_; }

private:
    CameraInfo info_;
    cv::Mat page_;
    VirtualCameraSettings settings_;
    double fps_;
    std::unique_ptr<VirtualCamera> camera_;
    std::optional<double> start_;
    std::optional<std::uint64_t> shownStep_;
    CameraFrame frame_;
    std::optional<VirtualFrame> truth_;
};

// The scripted motion of a name: still, slide, orbit, covered, page-free, no-camera.
std::optional<CameraScript> cameraScriptNamed(const std::string& name);

} // namespace lumora
