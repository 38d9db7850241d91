#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>

namespace lumora {

// One large buffer kept for its next use at the same size: memory fresh from the system is
// faulted in page by page, which for a frame read back for each screenshot costs more than
// filling it. Taken and given back on any thread.
class SpareBuffer {
public:
    // The kept buffer when it has this size, else a new one (neither is cleared).
    std::unique_ptr<std::uint8_t[]> take(std::size_t bytes) {
        {
            const std::lock_guard lock(mutex_);
            if (buffer_ && bytes_ == bytes) {
                return std::move(buffer_);
            }
        }
        return std::make_unique_for_overwrite<std::uint8_t[]>(bytes);
    }

    // Keeps the buffer unless one is kept already.
    void giveBack(std::unique_ptr<std::uint8_t[]> buffer, std::size_t bytes) {
        const std::lock_guard lock(mutex_);
        if (!buffer_) {
            buffer_ = std::move(buffer);
            bytes_ = bytes;
        }
    }

    void release() {
        std::unique_ptr<std::uint8_t[]> gone;
        const std::lock_guard lock(mutex_);
        gone = std::move(buffer_);
    }

private:
    std::mutex mutex_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t bytes_ = 0;
};

} // namespace lumora
