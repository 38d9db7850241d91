#pragma once

#include <chrono>
#include <cstdint>

namespace lumora {

// Times of the frame being run. Game time and real time are kept apart.
struct FrameTime {
    std::uint64_t frame = 0;
    double gameTime = 0;
    double realTime = 0;
    double deltaTime = 0;
    double realDeltaTime = 0;
    // deltaTime averaged over recent frames, each frame counted at most maxSmoothedStep, so one
    // slow frame or a wake after idling does not make frame-rate-independent motion jump.
    double smoothDeltaTime = 0;
    static constexpr double maxSmoothedStep = 0.1;
    static constexpr double smoothingFactor = 0.2;
};

// Where a frame's time comes from.
class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock started, read once at the start of each frame.
    virtual double now() = 0;
    // Whether the loop should sleep until something is due (a window) or run flat out (headless).
    virtual bool isVirtual() const = 0;
};

class RealClock final : public Clock {
public:
    RealClock() : start_(std::chrono::steady_clock::now()) {}
    double now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    bool isVirtual() const override { return false; }

private:
    std::chrono::steady_clock::time_point start_;
};

// Advances a fixed step per frame and never sleeps, so a long lesson plays in well under a second.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(double step = 1.0 / 60.0) : step_(step) {}
    // Multiplied, not summed, so that frame n is exactly n steps in.
    double now() override { return static_cast<double>(ticks_++) * step_; }
    bool isVirtual() const override { return true; }
    double step() const { return step_; }

private:
    double step_;
    std::uint64_t ticks_ = 0;
};

} // namespace lumora
