#pragma once

#include "app/anim/Animacoes.h"

namespace lumora::app {

// A type of its own for the scenes, with the records, operations and behaviour of Animacoes.
class AnimacoesPixel : public Animacoes {
public:
    static void describe(TypeTable<AnimacoesPixel>& t) { describeAnimacoes(t); }
};

} // namespace lumora::app
