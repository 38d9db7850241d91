#pragma once

#include "engine/data/TypeTable.h"

namespace lumora::app {

// Fill settings for the image widget of the target. The enable sequence never starts the fill.
struct Fill {
    bool doEstadoAtual = true;
    float inicio = 0;
    // Added to the fill amount at each tick; the ticks are tempo / 100 seconds apart.
    float tempo = 0;
    float espera = 0;

    static void describe(TypeTable<Fill>& t) {
        t.field("doEstadoAtual", &Fill::doEstadoAtual)
            .field("inicio", &Fill::inicio)
            .field("tempo", &Fill::tempo)
            .field("espera", &Fill::espera);
    }
};

} // namespace lumora::app
