#pragma once

#include "app/anim/TransformSettings.h"

namespace lumora::app {

// Rotation settings: `inicio` and `destino` are world Euler angles in degrees.
struct Rotacao : TransformSettings {
    static void describe(TypeTable<Rotacao>& t) { describeLayout(t); }
};

} // namespace lumora::app
