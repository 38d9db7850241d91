/*
 * Keeps the list of tweens and moves them on with game time. start checks a request, stops a
 * running tween of the same owner and property, and appends the new one; advance steps those that
 * were there when the pass began. Getters, setters and onComplete may call back into start and
 * cancelOwner, so a tween is first only marked as stopped, and it is erased when no pass is using
 * the list. The running count changes together with that mark.
 */
#include "engine/tween/TweenRunner.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace lumora {
namespace {

// Durations arrive as floats (0.3f is 0.30000001 s) and frame steps are summed; without this
// slack a tween could need one frame more than its duration.
constexpr double timeSlack = 1e-6;


} // namespace

TweenId TweenRunner::start(TweenSpec request) {
    const std::string name = "TweenRunner::start(" + request.property + ")";
    if (!request.get || !request.set) {
        throw std::invalid_argument(name + ": a getter and a setter are required");
    }
    // The values are copied into fixed arrays of maxValues floats, so a longer target would write
    // past their end.
    if (request.target.empty() || request.target.size() > maxValues) {
        throw std::invalid_argument(name + ": the target must hold 1 to 4 values, not " +
                                    std::to_string(request.target.size()));
    }
    if (request.owner == nullptr || request.property.empty()) {
        throw std::invalid_argument(name + ": an owner and a property name are required");
    }
    if (!std::isfinite(request.duration)) {
        throw std::invalid_argument(name + ": the duration must be a finite number of seconds");
    }
    if (!Ease::isKnown(static_cast<int>(request.ease))) {
        Log::warning("tween " + request.property + ": unknown ease kind " +
                     std::to_string(static_cast<int>(request.ease)) + ", easing linearly");
    }

    // Done before the new tween is appended, or it would stop itself.
    for (auto& tween : tweens_) {
        if (!tween->stopped && tween->request.owner == request.owner &&
            tween->request.property == request.property) {
            stop(*tween);
        }
    }
    // During a pass advance still walks the list by index and holds a reference to a tween;
    // erasing here would invalidate both.
    if (!advancing_) {
        removeStopped();
    }

    auto tween = std::make_unique<Tween>();
    // Ids count up from 1, so TweenId::none is not handed out.
    tween->id = static_cast<TweenId>(nextId_++);
    std::copy(request.target.begin(), request.target.end(), tween->to.begin());
    tween->request = std::move(request);
    const TweenId id = tween->id;
    tweens_.push_back(std::move(tween));
    ++running_;
    return id;
}

void TweenRunner::advance(double dtGameSeconds) {
    if (!std::isfinite(dtGameSeconds) || dtGameSeconds < 0) {
        throw std::invalid_argument(
            "TweenRunner::advance: the time step must be finite and not negative, not " +
            std::to_string(dtGameSeconds));
    }
    // Must come before the guard below: otherwise the rejected inner call would clear the flag of
    // the pass still running.
    if (advancing_) {
        throw std::logic_error("TweenRunner::advance called from inside a tween callback");
    }
    // Clears the flag even when a callback throws. Stopped tweens then stay in the list until the
    // next sweep, but isRunning and count already leave them out.
    struct Reset {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{advancing_};
    advancing_ = true;

    // Tweens started by callbacks during this pass are appended; they wait for the next advance.
    const std::size_t due = tweens_.size();
    for (std::size_t i = 0; i < due; ++i) {
        // The reference survives a callback that appends, since growing the vector moves only the
        // pointers, not the tweens.
        Tween& tween = *tweens_[i];
        if (!tween.stopped) {
            step(tween, dtGameSeconds);
        }
    }
    removeStopped();
}

// Does not call onComplete. If called from a getter or setter during a pass, begin and step notice
// the mark right after that callback returns.
void TweenRunner::cancelOwner(const void* owner) {
    for (auto& tween : tweens_) {
        if (!tween->stopped && tween->request.owner == owner) {
            stop(*tween);
        }
    }
    if (!advancing_) {
        removeStopped();
    }
}

bool TweenRunner::isRunning(TweenId id) const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [id](const auto& tween) { return tween->id == id && !tween->stopped; });
}

// Returns false when the tween must not go on: its getter led to it being stopped, or the
// property's size does not fit the target.
bool TweenRunner::begin(Tween& tween) {
    tween.begun = true;
    if (tween.request.duration <= 0) {
        return true; // lands on the end value in this step; its start does not matter
    }
    const std::vector<float> current = tween.request.get();
    if (tween.stopped) {
        return false;
    }
    const std::size_t size = tween.request.target.size();
    if (current.size() != size) {
        Log::error("tween " + tween.request.property + ": the property has " +
                   std::to_string(current.size()) + " values but the target " + std::to_string(size) +
                   "; tween dropped");
        stop(tween);
        return false;
    }
    for (std::size_t i = 0; i < size; ++i) {
        tween.from[i] = current[i];
        tween.change[i] = tween.to[i] - current[i];
    }
    return true;
}

void TweenRunner::step(Tween& tween, double dt) {
    if (!tween.begun && !begin(tween)) {
        return;
    }
    tween.elapsed += dt;
    // With a duration of 0.3f and steps of 0.1, the sum after three steps falls about 1e-8 short;
    // the slack ends the tween there instead of on a fourth step.
    if (tween.elapsed + timeSlack >= tween.request.duration) {
        // The end is written from the stored target, never from the eased sum, so it is exact.
        tween.request.set(tween.to.data());
        if (tween.stopped) {
            return; // the setter replaced or cancelled it: it did not complete
        }
        // Stopped before the callback runs, so onComplete sees this tween as finished and may
        // start another on the same property.
        stop(tween);
        // Moved to a local so that whatever the callback captured is released on return, not when
        // the list is swept.
        if (const auto done = std::move(tween.request.onComplete)) {
            done();
        }
        return;
    }
    // The duration is above timeSlack here, as elapsed is not negative, so the division cannot
    // meet zero.
    const float eased =
        Ease::apply(tween.request.ease, static_cast<float>(tween.elapsed / tween.request.duration));
    Values now{};
    for (std::size_t i = 0; i < tween.request.target.size(); ++i) {
        // From 10 to 20 with quadIn at half time: eased is 0.25, so the value is 10 + 10 * 0.25 =
        // 12.5.
        now[i] = tween.from[i] + tween.change[i] * eased;
    }
    tween.request.set(now.data());
}

void TweenRunner::stop(Tween& tween) {
    // Keeps the unsigned count from being lowered twice for one tween.
    if (tween.stopped) {
        return;
    }
    tween.stopped = true;
    --running_;
}

void TweenRunner::removeStopped() {
    std::erase_if(tweens_, [](const auto& tween) { return tween->stopped; });
}

} // namespace lumora
