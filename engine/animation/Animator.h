#pragma once

#include "engine/animation/AnimationStateMachine.h"
#include "engine/animation/ClipBinding.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora {

// Runs an AnimationStateMachine on its object: the current state plays its clip in game time, once
// per frame while the animator is enabled; then the first transition whose conditions hold moves
// it to the start of another state (no blending). Triggers stay set until a transition that
// needs them fires or they are reset. Switching the animator off pauses it where it is; on again,
// it goes on from there. The first frame (or the first parameter change or play) starts the
// state machine's default state with the parameters at their defaults.
class Animator : public Component {
public:
    std::shared_ptr<AnimationStateMachine> stateMachine;
    float speed = 1;

    void setBool(const std::string& name, bool value);
    // False for a name the state machine lacks; for a trigger, whether it is set.
    bool getBool(const std::string& name) const;
    void setTrigger(const std::string& name);
    void resetTrigger(const std::string& name);

    // Jumps to a state at a point of its clip (0 its start, 1 its end) and shows that pose at
    // once, whether the animator is on or off.
    void play(const std::string& state, float normalizedTime);
    void play(const std::string& state) { play(state, 0); }

    // Empty without a state machine.
    std::string currentStateName() const;
    bool isInState(const std::string& name) const { return hasStateMachine() && currentStateName() == name; }
    // Plays of the current state's clip so far: 0.5 half way through the first, 1 at its end.
    double normalizedTime() const;

    // Advances after the frame's input and before routines (the per-frame pass).
    void onFrame() override;

    static void describe(TypeTable<Animator>& t) {
        t.field("stateMachine", &Animator::stateMachine)
            .field("speed", &Animator::speed)
            .call("setTrigger", &Animator::setTrigger)
            .call("resetTrigger", &Animator::resetTrigger)
            .call("play", &Animator::play);
    }

private:
    bool hasStateMachine() const { return stateMachine && !stateMachine->states.empty(); }
    // Takes up a newly set state machine: parameters at their defaults, the default state at its start.
    bool ready();
    std::size_t parameterIndex(const std::string& name, AnimationStateMachine::ParameterType type,
                               const char* operation) const;
    void enter(std::size_t state, double elapsed);
    const AnimationStateMachine::Transition* firstOpenTransition() const;
    // False when the pose shown already is this one.
    bool showPose();
    double stateLength() const;

    const AnimationStateMachine* readyFor_ = nullptr;
    std::vector<bool> values_; // one per parameter: a bool's value or a trigger's being set
    std::size_t state_ = 0;
    double elapsed_ = 0; // seconds into the state
    float shownTime_ = -1;
    ClipBinding binding_;
};

} // namespace lumora
