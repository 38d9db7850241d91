#pragma once

#include "engine/core/Component.h"

namespace lumora {

// Marks the scene's input event system object. While a scene has one and none of them is
// active and enabled, no widget takes input (games switch it off to block every touch).
class InputEventSystem : public Component {};

} // namespace lumora
