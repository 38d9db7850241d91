#pragma once

#include <gtest/gtest.h>
#include <initializer_list>
#include <string>
#include <vector>

namespace lumora::app::testing {

// The pictures a pair of completion strings (lessons, AR activities) unlocks, numbered 0 to 9
// for the lessons and 10 to 12 for the AR activities.
struct CasoImagens {
    const char* nome;
    std::string licoes;
    std::string ra;
    std::vector<int> imagens;
};

// Each case's pictures as `imagens(licoes, ra)` gives them, in order.
template <typename Funcao> void verificaImagens(Funcao imagens, std::initializer_list<CasoImagens> casos) {
    for (const CasoImagens& c : casos) {
        EXPECT_EQ(imagens(c.licoes, c.ra), c.imagens) << c.nome;
    }
}

} // namespace lumora::app::testing
