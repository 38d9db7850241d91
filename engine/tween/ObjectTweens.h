#pragma once

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/TweenRunner.h"

#include <functional>
#include <string>
#include <vector>

namespace lumora {

// Provides the engine's TweenRunner and advances it once per frame in the tweens stage.
void installTweens(Engine& engine);

// Tweens a named property of a scene object towards `target` over `seconds` of game time:
// "localScale" (3 values), "anchoredPosition" (2), "localPosition" (3) or "rotation" (world
// orientation as 3 Euler angles in degrees). The start value is the property's value when the
// tween starts; it ends exactly on the target. A second tween of the same property of the same
// object replaces the first where it stands. An object destroyed meanwhile is left alone.
// An unknown property or ease number is logged and the tween is not started.
TweenId tweenProperty(SceneObject& object, const std::string& property, std::vector<float> target, double seconds,
                      int easeKind, std::function<void()> onComplete = {});

} // namespace lumora
