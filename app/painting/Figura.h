#pragma once

#include "app/painting/Linha.h"
#include "engine/core/Color.h"

#include <utility>
#include <vector>

namespace lumora::app {

// One pixel-art figure: its rows top to bottom and the palette offered for it.
class Figura {
public:
    Figura(std::vector<Linha> LinhasP, std::vector<Color> CoresParaEscolherP)
        : Linhas(std::move(LinhasP)), CoresParaEscolher(std::move(CoresParaEscolherP)) {}

    std::vector<Linha> Linhas;
    std::vector<Color> CoresParaEscolher;
};

} // namespace lumora::app
