#pragma once

#include "app/anim/TransformSettings.h"

namespace lumora::app {

// Scale settings: `inicio` and `destino` are scale factors.
struct Escala : TransformSettings {
    static void describe(TypeTable<Escala>& t) { describeLayout(t); }
};

} // namespace lumora::app
