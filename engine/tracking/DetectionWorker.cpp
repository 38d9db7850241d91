/*
 * Passes frames to one detector thread through a single waiting slot and hands the newest finding
 * back through a second slot; one mutex guards what the two threads share. In step mode no thread
 * starts and submit fills the result slot itself.
 */
#include "engine/tracking/DetectionWorker.h"

namespace lumora {

DetectionWorker::DetectionWorker(const PageDetector& detector, bool inStep) : detector_(detector), inStep_(inStep) {
    if (!inStep_) {
        thread_ = std::thread([this] { run(); });
    }
}

DetectionWorker::~DetectionWorker() {
    if (thread_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            // Set under the lock, or the worker could test it just before and then sleep through
            // the wake-up.
            quit_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
}

void DetectionWorker::submit(const cv::Mat& grey, std::uint64_t frame) {
    if (inStep_) {
        result_ = Result{frame, detector_.detect(grey)};
        return;
    }
    {
        std::lock_guard lock(mutex_);
        waiting_ = grey;
        waitingFrame_ = frame;
    }
    wake_.notify_one();
}

std::optional<DetectionWorker::Result> DetectionWorker::take() {
    std::lock_guard lock(mutex_);
    auto out = std::move(result_);
    // A moved-from optional still holds a value, so without this the next call would return a
    // result again.
    result_.reset();
    return out;
}

bool DetectionWorker::idle() const {
    std::lock_guard lock(mutex_);
    return !busy_ && waiting_.empty();
}

void DetectionWorker::run() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return quit_ || !waiting_.empty(); });
        if (quit_) {
            return;
        }
        const cv::Mat grey = waiting_;
        const std::uint64_t frame = waitingFrame_;
        waiting_.release();
        // Set before the lock is let go, so idle() cannot report true while the frame is in
        // neither slot.
        busy_ = true;
        lock.unlock();
        auto detection = detector_.detect(grey);
        lock.lock();
        busy_ = false;
        result_ = Result{frame, std::move(detection)};
    }
}

} // namespace lumora
