/*
 * Runs a shared AnimationStateMachine for one object. The machine itself is never changed; the
 * parameter values, the current state and the time played in it live in the Animator. Each frame
 * moves the time on, takes at most one transition and applies the clip's pose through the binding.
 * Public calls that change something go through ready() first, which takes up a newly assigned
 * machine, while the const getters answer without taking it up.
 */
#include "engine/animation/Animator.h"

#include "engine/animation/AnimationActivity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace lumora {
namespace {
constexpr auto none = static_cast<std::size_t>(-1);
} // namespace

// Compares the machine last taken up with the one now assigned. A different one resets all
// parameters to their defaults and enters its default state; removing the machine clears the
// binding, so assigning the same one again starts afresh. Entering shows no pose yet: that waits
// for onFrame or play.
bool Animator::ready() {
    if (!hasStateMachine()) {
        readyFor_ = nullptr;
        binding_.clear();
        return false;
    }
    if (readyFor_ == stateMachine.get()) {
        return true;
    }
    readyFor_ = stateMachine.get();
    values_.assign(stateMachine->parameters.size(), false);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] = stateMachine->parameters[i].defaultValue;
    }
    enter(stateMachine->defaultState, 0);
    return true;
}

// Dereferences the machine, so callers check ready() first. An unknown name and a wrong type both
// end in a warning and none, which callers must test before indexing values_.
std::size_t Animator::parameterIndex(const std::string& name, AnimationStateMachine::ParameterType type,
                                     const char* operation) const {
    const auto index = stateMachine->findParameter(name);
    if (!index) {
        Log::warning(std::string("Animator::") + operation + " on " + object().path() + ": no parameter \"" +
                     name + "\"");
        return none;
    }
    if (stateMachine->parameters[*index].type != type) {
        // There are only two types, so a parameter that is not the wanted one must be the other.
        Log::warning(std::string("Animator::") + operation + " on " + object().path() + ": \"" + name +
                     "\" is a " + (type == AnimationStateMachine::ParameterType::Bool ? "trigger" : "bool"));
        return none;
    }
    return *index;
}

// Only stores the value; transitions look at it in the next onFrame.
void Animator::setBool(const std::string& name, bool value) {
    if (!ready()) {
        Log::warning("Animator::setBool on " + object().path() + ": no state machine");
        return;
    }
    if (const std::size_t i = parameterIndex(name, AnimationStateMachine::ParameterType::Bool, "setBool");
        i != none) {
        values_[i] = value;
    }
}

// The type is not checked, so a trigger's name tells whether that trigger is set.
bool Animator::getBool(const std::string& name) const {
    if (!hasStateMachine()) {
        return false;
    }
    const auto index = stateMachine->findParameter(name);
    if (!index) {
        return false;
    }
    // Not taken up yet: what taking it up would give.
    return readyFor_ == stateMachine.get() ? values_[*index] : stateMachine->parameters[*index].defaultValue;
}

void Animator::setTrigger(const std::string& name) {
    if (!ready()) {
        Log::warning("Animator::setTrigger on " + object().path() + ": no state machine");
        return;
    }
    if (const std::size_t i =
            parameterIndex(name, AnimationStateMachine::ParameterType::Trigger, "setTrigger");
        i != none) {
        // Stays set across frames until a transition that lists it fires or resetTrigger clears
        // it.
        values_[i] = true;
    }
}

void Animator::resetTrigger(const std::string& name) {
    if (!ready()) {
        return;
    }
    if (const std::size_t i =
            parameterIndex(name, AnimationStateMachine::ParameterType::Trigger, "resetTrigger");
        i != none) {
        values_[i] = false;
    }
}

void Animator::play(const std::string& state, float normalizedTime) {
    if (!ready()) {
        Log::warning("Animator::play on " + object().path() + ": no state machine");
        return;
    }
    const auto index = stateMachine->findState(state);
    if (!index) {
        Log::warning("Animator::play on " + object().path() + ": no state \"" + state + "\"");
        return;
    }
    const AnimationClip* clip = stateMachine->states[*index].clip.get();
    // The normalised time becomes seconds: 0.5 of a 2-second clip starts at 1. Playing the current
    // state again restarts it, and the pose is shown at once, not on the next frame.
    enter(*index, clip != nullptr ? static_cast<double>(normalizedTime) * clip->length : 0);
    showPose();
}

std::string Animator::currentStateName() const {
    if (!hasStateMachine()) {
        return {};
    }
    return stateMachine->states[readyFor_ == stateMachine.get() ? state_ : stateMachine->defaultState].name;
}

double Animator::stateLength() const {
    const AnimationClip* clip = binding_.clip();
    return clip != nullptr ? clip->length : 0;
}

double Animator::normalizedTime() const {
    if (readyFor_ == nullptr || readyFor_ != stateMachine.get()) {
        return 0;
    }
    const double length = stateLength();
    // A state with nothing to play is over as soon as it starts.
    return length > 0 ? elapsed_ / length : 1;
}

void Animator::enter(std::size_t state, double elapsed) {
    state_ = state;
    elapsed_ = elapsed;
    // Clip times are never negative, so -1 matches none of them and the next showPose is sure to
    // apply the new clip, even at time 0.
    shownTime_ = -1;
    binding_.bind(stateMachine->states[state].clip, object());
}

const AnimationStateMachine::Transition* Animator::firstOpenTransition() const {
    const auto open = [&](const AnimationStateMachine::Transition& t) {
        if (t.exitTime && normalizedTime() < *t.exitTime) {
            return false;
        }
        // With no conditions all_of is true, so the exit time alone decides.
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](const AnimationStateMachine::Condition& c) {
                               const bool isBool = stateMachine->parameters[c.parameter].type ==
                                                   AnimationStateMachine::ParameterType::Bool;
                               return isBool ? values_[c.parameter] == c.equals : values_[c.parameter];
                           });
    };
    for (const auto& t : stateMachine->transitions) {
        // Skipping the current state keeps a bool that stays true from re-entering the target on
        // every frame.
        if (!t.from && t.to != state_ && open(t)) {
            return &t;
        }
    }
    for (const auto& t : stateMachine->transitions) {
        // An empty source never equals a state index, so the any-state transitions are not tried
        // again here. A state's own transition may lead back to itself.
        if (t.from == state_ && open(t)) {
            return &t;
        }
    }
    return nullptr;
}

void Animator::onFrame() {
    if (!ready()) {
        return;
    }
    const double before = elapsed_;
    // Held at zero so that a negative speed cannot run the time below the clip's start.
    elapsed_ =
        std::max(0.0, elapsed_ + engine().time().deltaTime * speed * stateMachine->states[state_].speed);
    bool moved = false;
    if (const AnimationStateMachine::Transition* t = firstOpenTransition()) {
        // Leaving at the exit time: that moment's pose stays on whatever the next state leaves alone.
        if (t->exitTime) {
            const double exitAt = *t->exitTime * stateLength();
            // With a 0.5-second clip and exit time 1, a frame going from 0.49 to 0.51 is set back
            // to 0.5. If the exit time had passed earlier and only a condition was awaited, the
            // current time is kept.
            if (before < exitAt && exitAt <= elapsed_) {
                elapsed_ = exitAt;
            }
        }
        // Must come before enter, which binds the next state's clip.
        moved = showPose();
        for (const AnimationStateMachine::Condition& c : t->conditions) {
            if (stateMachine->parameters[c.parameter].type == AnimationStateMachine::ParameterType::Trigger) {
                // Only the triggers of the transition taken are used up; others stay set for
                // later.
                values_[c.parameter] = false;
            }
        }
        enter(t->to, 0);
    }
    // showPose stands first so that it runs even when moved is already true; swapped, the new
    // state's first pose would be skipped for this frame.
    moved = showPose() || moved;
    if (moved) {
        if (auto* activity = engine().findService<AnimationActivity>()) {
            activity->markFrame(engine().time().frame);
        }
    }
}

bool Animator::showPose() {
    const AnimationClip* clip = binding_.clip();
    if (clip == nullptr) {
        return false;
    }
    const float time = clip->timeAt(elapsed_);
    // A clip held at its end gives the same time on every frame, so nothing is applied and onFrame
    // reports no movement.
    if (time == shownTime_) {
        return false;
    }
    shownTime_ = time;
    binding_.apply(time);
    return true;
}

} // namespace lumora
