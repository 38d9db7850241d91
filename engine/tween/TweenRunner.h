#pragma once

#include "engine/tween/TweenSpec.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace lumora {

enum class TweenId : std::uint64_t { none = 0 };

// Runs every tween once per frame, on the main thread, in game time.
//
// Timing: the first advance after start() reads the start value through `get` and already
// moves the tween by that advance's time, so a tween started by a routine moves in that same
// frame and has landed by the frame on which a wait of its duration, begun with it, resumes.
// The last step sets `target` exactly, then onComplete runs and the tween is gone.
//
// Replacement: starting a tween of the same owner and property as a running one stops the
// running one where it is (no more writes, no onComplete); the new one starts from the value
// the property then has.
class TweenRunner {
public:
    TweenRunner() = default;
    TweenRunner(const TweenRunner&) = delete;
    TweenRunner& operator=(const TweenRunner&) = delete;

    // Callable from inside callbacks; a tween started during advance() first moves on the next one.
    TweenId start(TweenSpec request);
    // Moves every tween by `dtGameSeconds` (the frame's game time step).
    void advance(double dtGameSeconds);
    // For an object about to go away: its tweens stop without another call to their setters.
    void cancelOwner(const void* owner);

    bool isRunning(TweenId id) const;
    std::size_t count() const { return running_; }

private:
    static constexpr std::size_t maxValues = 4;
    using Values = std::array<float, maxValues>;

    struct Tween {
        TweenId id = TweenId::none;
        TweenSpec request;
        Values to{};
        Values from{};
        Values change{};
        double elapsed = 0;
        bool begun = false;
        bool stopped = false;
    };

    bool begin(Tween& tween);
    void step(Tween& tween, double dt);
    void stop(Tween& tween);
    void removeStopped();

    std::vector<std::unique_ptr<Tween>> tweens_; // stable addresses: callbacks may start tweens
    std::size_t running_ = 0;
    std::uint64_t nextId_ = 1;
    bool advancing_ = false;
};

} // namespace lumora
