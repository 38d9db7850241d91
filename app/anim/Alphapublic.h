#pragma once

#include "engine/data/TypeTable.h"

namespace lumora::app {

// Fade settings for the UI widget of the target.
struct Alphapublic {
    bool ativo = false;
    bool doEstadoAtual = true;
    float inicio = 0;
    float destino = 0;
    // Seconds the fade lasts, and the wait before hiding the object when hiding is asked.
    float tempo = 0;
    float espera = 0;
    // True: the widget is a raw image; false: an image.
    bool imagemRaw = false;

    static void describe(TypeTable<Alphapublic>& t) {
        t.field("ativo", &Alphapublic::ativo)
            .field("doEstadoAtual", &Alphapublic::doEstadoAtual)
            .field("inicio", &Alphapublic::inicio)
            .field("destino", &Alphapublic::destino)
            .field("tempo", &Alphapublic::tempo)
            .field("espera", &Alphapublic::espera)
            .field("imagemRaw", &Alphapublic::imagemRaw);
    }
};

} // namespace lumora::app
