#pragma once

#include "engine/camera/Intrinsics.h"

#include <opencv2/core/mat.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace lumora {

// A camera as the user picks it: a device, a recording or the virtual camera.
struct CameraInfo {
    std::string name;
    bool frontFacing = false; // facing the user (a webcam): the picture is shown mirrored
};

// One picture from a camera.
struct CameraFrame {
    cv::Mat image;             // 8-bit BGR; empty until the first frame arrives
    double time = 0;           // when it was captured, in seconds on the clock passed to latestFrame
    std::uint64_t number = 0;  // 1 for the first frame after open, one more for each new frame; 0: none yet

    bool empty() const { return number == 0; }
};

// Where camera pictures come from. A source is used from the main thread; a device source
// captures on a thread of its own so that asking for the latest frame never waits.
class CameraSource {
public:
    virtual ~CameraSource() = default;

    virtual const CameraInfo& info() const = 0;
    const std::string& name() const { return info().name; }
    bool frontFacing() const { return info().frontFacing; }

    // Starts capturing; false (with the reason logged) when the camera cannot be opened.
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual bool isOpen() const = 0;

    // The newest frame at `now` (seconds on the game clock, which never goes back). Never blocks.
    // A frame's pixels are never written again once handed out, so a caller may keep the image
    // (or pass it to another thread) without copying it. The same number means the same frame.
    virtual CameraFrame latestFrame(double now) = 0;

    // The lens, when the source knows it (the virtual camera does); a tracker assumes one otherwise.
    virtual std::optional<Intrinsics> lens() const { return std::nullopt; }
};

} // namespace lumora
