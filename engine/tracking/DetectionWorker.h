#pragma once

#include "engine/tracking/PageDetector.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

namespace lumora {

// Runs the detector off the frame loop. The worker looks at one frame at a time: a frame handed
// in while it is busy replaces the one waiting, so it never falls behind on old frames, and the
// caller never waits for it. In step mode it detects at once in the caller's thread instead, so
// runs on a virtual clock give the same results every time.
class DetectionWorker {
public:
    struct Result {
        std::uint64_t frame = 0; // the number the frame was handed in with
        std::optional<Detection> detection;
    };

    DetectionWorker(const PageDetector& detector, bool inStep);
    ~DetectionWorker();
    DetectionWorker(const DetectionWorker&) = delete;
    DetectionWorker& operator=(const DetectionWorker&) = delete;

    // `grey` must not be written afterwards (the worker reads it while the caller goes on).
    void submit(const cv::Mat& grey, std::uint64_t frame);
    // The newest finished result, once.
    std::optional<Result> take();
    // Nothing waiting and nothing being looked at.
    bool idle() const;

private:
    void run();

    const PageDetector& detector_;
    const bool inStep_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    cv::Mat waiting_;
    std::uint64_t waitingFrame_ = 0;
    bool busy_ = false;
    bool quit_ = false;
    std::optional<Result> result_;
    std::thread thread_;
};

} // namespace lumora
