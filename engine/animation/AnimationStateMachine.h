#pragma once

#include "engine/animation/AnimationClip.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace lumora {

// The state machine an Animator runs, shared by every animator that uses it. A resource
// "<path>.states.json" of this form:
//   {
//     "parameters": [{"name": "Action", "type": "bool", "default": false},
//                    {"name": "Off", "type": "trigger"}],
//     "defaultState": "Idle",
//     "states": [{"name": "Idle", "clip": "Anim/Frog/Idle"},
//                {"name": "Action", "clip": "Anim/Frog/Jump", "speed": 1}],
//     "transitions": [
//       {"from": "Idle", "to": "Action", "conditions": [{"parameter": "Action", "equals": true}]},
//       {"from": "Action", "to": "Idle", "exitTime": 1},
//       {"from": "*", "to": "Hidden", "conditions": [{"parameter": "Off"}]}
//     ]
//   }
// A transition fires when all its conditions hold (a bool equal to "equals", a trigger set) and,
// with "exitTime", once the state has played that many times its clip's length. "from": "*" is
// any state but the target itself; those are checked before the current state's own, each group
// in file order. A transition with neither conditions nor exit time is refused, as it would fire
// on every frame. "defaultState" may be left out: the first state.
struct AnimationStateMachine {
    enum class ParameterType { Bool, Trigger };
    struct Parameter {
        std::string name;
        ParameterType type = ParameterType::Bool;
        bool defaultValue = false;
    };
    struct State {
        std::string name;
        std::shared_ptr<const AnimationClip> clip; // none: the state holds still
        float speed = 1;
    };
    struct Condition {
        std::size_t parameter = 0;
        bool equals = true; // bools only
    };
    struct Transition {
        std::optional<std::size_t> from; // none: any state
        std::size_t to = 0;
        std::vector<Condition> conditions;
        std::optional<float> exitTime; // in plays of the state's clip (normalised time)
    };

    std::vector<Parameter> parameters;
    std::vector<State> states;
    std::vector<Transition> transitions;
    std::size_t defaultState = 0;

    std::optional<std::size_t> findState(const std::string& name) const;
    std::optional<std::size_t> findParameter(const std::string& name) const;

    // Clips are looked up by resource path through `loadClip` (a missing clip is an empty state).
    // Throws DataError naming the file and the place of the first problem.
    using ClipLoader = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;
    static AnimationStateMachine fromJson(const nlohmann::json& document, const std::string& file,
                                          const ClipLoader& loadClip);
};

} // namespace lumora
