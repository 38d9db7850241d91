#pragma once

#include "app/anim/TransformSettings.h"

namespace lumora::app {

// Position settings in the parent's units. For an anchored position only x and y count.
struct Posicao : TransformSettings {
    // Read by MBRTween only (Animacoes always moves the anchored position): true moves the
    // anchored position of the UI rectangle, false the local 3D position.
    bool eRect = false;

    static void describe(TypeTable<Posicao>& t) {
        describeLayout(t);
        t.field("eRect", &Posicao::eRect);
    }
};

} // namespace lumora::app
