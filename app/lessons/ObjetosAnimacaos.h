#pragma once

#include "app/lessons/InfoAnimacaoTitulos.h"
#include "engine/data/Template.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora::app {

// One help script: the game to copy under the panel while it runs, and its steps in order.
struct ObjetosAnimacaos {
    std::string NomeJogo;
    std::shared_ptr<Template> Jogo;
    std::vector<InfoAnimacaoTitulos> Animacaoes;

    static void describe(TypeTable<ObjetosAnimacaos>& t) {
        t.field("NomeJogo", &ObjetosAnimacaos::NomeJogo)
            .field("Jogo", &ObjetosAnimacaos::Jogo)
            .field("Animacaoes", &ObjetosAnimacaos::Animacaoes);
    }
};

} // namespace lumora::app
