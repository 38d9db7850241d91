#include "engine/animation/Animator.h"

#include "engine/animation/AnimationActivity.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace lumora {
namespace {
constexpr auto none = static_cast<std::size_t>(-1);
} // namespace

bool Animator::ready() {
    if (!hasController()) {
        readyFor_ = nullptr;
        binding_.clear();
        return false;
    }
    if (readyFor_ == controller.get()) {
        return true;
    }
    readyFor_ = controller.get();
    values_.assign(controller->parameters.size(), false);
    for (std::size_t i = 0; i < values_.size(); ++i) {
        values_[i] = controller->parameters[i].defaultValue;
    }
    enter(controller->defaultState, 0);
    return true;
}

std::size_t Animator::parameterIndex(const std::string& name, AnimatorController::ParameterType type,
                                     const char* operation) const {
    const auto index = controller->findParameter(name);
    if (!index) {
        Log::warning(std::string("Animator::") + operation + " on " + object().path() + ": no parameter \"" +
                     name + "\"");
        return none;
    }
    if (controller->parameters[*index].type != type) {
        Log::warning(std::string("Animator::") + operation + " on " + object().path() + ": \"" + name +
                     "\" is a " + (type == AnimatorController::ParameterType::Bool ? "trigger" : "bool"));
        return none;
    }
    return *index;
}

void Animator::setBool(const std::string& name, bool value) {
    if (!ready()) {
        Log::warning("Animator::setBool on " + object().path() + ": no controller");
        return;
    }
    if (const std::size_t i = parameterIndex(name, AnimatorController::ParameterType::Bool, "setBool");
        i != none) {
        values_[i] = value;
    }
}

bool Animator::getBool(const std::string& name) const {
    if (!hasController()) {
        return false;
    }
    const auto index = controller->findParameter(name);
    if (!index) {
        return false;
    }
    // Not taken up yet: what taking it up would give.
    return readyFor_ == controller.get() ? values_[*index] : controller->parameters[*index].defaultValue;
}

void Animator::setTrigger(const std::string& name) {
    if (!ready()) {
        Log::warning("Animator::setTrigger on " + object().path() + ": no controller");
        return;
    }
    if (const std::size_t i = parameterIndex(name, AnimatorController::ParameterType::Trigger, "setTrigger");
        i != none) {
        values_[i] = true;
    }
}

void Animator::resetTrigger(const std::string& name) {
    if (!ready()) {
        return;
    }
    if (const std::size_t i =
            parameterIndex(name, AnimatorController::ParameterType::Trigger, "resetTrigger");
        i != none) {
        values_[i] = false;
    }
}

void Animator::play(const std::string& state, float normalizedTime) {
    if (!ready()) {
        Log::warning("Animator::play on " + object().path() + ": no controller");
        return;
    }
    const auto index = controller->findState(state);
    if (!index) {
        Log::warning("Animator::play on " + object().path() + ": no state \"" + state + "\"");
        return;
    }
    const AnimationClip* clip = controller->states[*index].clip.get();
    enter(*index, clip != nullptr ? static_cast<double>(normalizedTime) * clip->length : 0);
    showPose();
}

std::string Animator::currentStateName() const {
    if (!hasController()) {
        return {};
    }
    return controller->states[readyFor_ == controller.get() ? state_ : controller->defaultState].name;
}

double Animator::stateLength() const {
    const AnimationClip* clip = binding_.clip();
    return clip != nullptr ? clip->length : 0;
}

double Animator::normalizedTime() const {
    if (readyFor_ == nullptr || readyFor_ != controller.get()) {
        return 0;
    }
    const double length = stateLength();
    // A state with nothing to play is over as soon as it starts.
    return length > 0 ? elapsed_ / length : 1;
}

void Animator::enter(std::size_t state, double elapsed) {
    state_ = state;
    elapsed_ = elapsed;
    shownTime_ = -1;
    binding_.bind(controller->states[state].clip, object());
}

const AnimatorController::Transition* Animator::firstOpenTransition() const {
    const auto open = [&](const AnimatorController::Transition& t) {
        if (t.exitTime && normalizedTime() < *t.exitTime) {
            return false;
        }
        return std::all_of(t.conditions.begin(), t.conditions.end(),
                           [&](const AnimatorController::Condition& c) {
                               const bool isBool = controller->parameters[c.parameter].type ==
                                                   AnimatorController::ParameterType::Bool;
                               return isBool ? values_[c.parameter] == c.equals : values_[c.parameter];
                           });
    };
    for (const auto& t : controller->transitions) {
        if (!t.from && t.to != state_ && open(t)) {
            return &t;
        }
    }
    for (const auto& t : controller->transitions) {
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
    elapsed_ = std::max(0.0, elapsed_ + engine().time().deltaTime * speed * controller->states[state_].speed);
    bool moved = false;
    if (const AnimatorController::Transition* t = firstOpenTransition()) {
        // Leaving at the exit time: that moment's pose stays on whatever the next state leaves alone.
        if (t->exitTime) {
            const double exitAt = *t->exitTime * stateLength();
            if (before < exitAt && exitAt <= elapsed_) {
                elapsed_ = exitAt;
            }
        }
        moved = showPose();
        for (const AnimatorController::Condition& c : t->conditions) {
            if (controller->parameters[c.parameter].type == AnimatorController::ParameterType::Trigger) {
                values_[c.parameter] = false;
            }
        }
        enter(t->to, 0);
    }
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
    if (time == shownTime_) {
        return false;
    }
    shownTime_ = time;
    binding_.apply(time);
    return true;
}

} // namespace lumora
