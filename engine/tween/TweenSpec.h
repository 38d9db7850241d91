#pragma once

#include "engine/tween/Ease.h"

#include <functional>
#include <string>
#include <vector>

namespace lumora {

// What to tween: a value of one to four floats reached through a getter and a setter.
struct TweenSpec {
    std::function<std::vector<float>()> get; // read once, when the tween starts running
    std::function<void(const float*)> set;   // receives as many floats as `target` holds
    std::vector<float> target;               // end values, 1 to 4 of them
    double duration = 0;                     // seconds of game time; 0 or less jumps to the end
    EaseKind ease = EaseKind::linear;
    const void* owner = nullptr; // identity of the object whose property this is
    std::string property;        // with `owner`, names the property for replacement
    std::function<void()> onComplete; // called once, after the end value is set
};

} // namespace lumora
