#pragma once

#include "engine/camera/CameraSource.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace lumora {

// A video capture device of this machine (/dev/videoN), as the camera list shows it.
struct WebcamDevice {
    CameraInfo info; // a webcam faces the user
    int index = 0;   // N of /dev/videoN
};

// The capture devices present now, in device order; empty when there are none (or no V4L2).
// Nodes that only carry metadata are left out.
std::vector<WebcamDevice> listWebcams();

// A webcam through V4L2. Capture runs on a thread of its own, each picture in a buffer of its
// own, so latestFrame only copies a reference under a lock.
class Webcam final : public CameraSource {
public:
    explicit Webcam(WebcamDevice device);
    ~Webcam() override;
    Webcam(const Webcam&) = delete;
    Webcam& operator=(const Webcam&) = delete;

    const CameraInfo& info() const override { return device_.info; }
    bool open() override;
    void close() override;
    bool isOpen() const override { return thread_.joinable(); }
    CameraFrame latestFrame(double now) override;

private:
    using Instant = std::chrono::steady_clock::time_point;
    struct Shot {
        cv::Mat image;
        Instant taken;
        std::uint64_t number = 0;
    };

    WebcamDevice device_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::mutex mutex_;
    Shot latest_;
};

} // namespace lumora
