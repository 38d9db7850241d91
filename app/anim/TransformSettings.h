#pragma once

#include "engine/core/Vec3.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// The layout the scale, position and rotation records share. Scenes fill it; only the
// retargeting operations and the back-and-forth loop change it at run time.
struct TransformSettings {
    bool ativo = false;
    // True: animate from the property's present value; false: first jump to `inicio`.
    bool doEstadoAtual = true;
    Vec3 inicio;
    Vec3 destino;
    float tempo = 0;  // seconds the tween lasts
    float espera = 0; // seconds before the tween starts
    int tipo = 0;     // ease kind number

protected:
    template <typename T> static void describeLayout(TypeTable<T>& t) {
        t.field("ativo", static_cast<bool T::*>(&TransformSettings::ativo))
            .field("doEstadoAtual", static_cast<bool T::*>(&TransformSettings::doEstadoAtual))
            .field("inicio", static_cast<Vec3 T::*>(&TransformSettings::inicio))
            .field("destino", static_cast<Vec3 T::*>(&TransformSettings::destino))
            .field("tempo", static_cast<float T::*>(&TransformSettings::tempo))
            .field("espera", static_cast<float T::*>(&TransformSettings::espera))
            .field("tipo", static_cast<int T::*>(&TransformSettings::tipo));
    }
};

} // namespace lumora::app
