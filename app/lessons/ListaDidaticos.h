#pragma once

#include "app/lessons/InfosMenuDidatico.h"

#include <vector>

namespace lumora::app {

// The lessons of one book, indexed by lesson index 0 to 9.
struct ListaDidaticos {
    int NumLivro = 0;
    std::vector<InfosMenuDidatico> Lista;

    static void describe(TypeTable<ListaDidaticos>& t) {
        t.field("NumLivro", &ListaDidaticos::NumLivro).field("Lista", &ListaDidaticos::Lista);
    }
};

} // namespace lumora::app
