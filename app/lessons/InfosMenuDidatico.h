#pragma once

#include "engine/data/TypeTable.h"

#include <string>

namespace lumora::app {

// One lesson of the catalogue, filled in the lesson scene. A record is consistent when, at
// index i of its book's list, ID = i, JogoAtual = i + 1 and the neighbours wrap 10 -> 1.
struct InfosMenuDidatico {
    std::string NomeJogo;
    int ID = 0;
    bool BtnAudio = false;
    bool BtnMenu = false;
    bool BtnRA = false;
    // Lesson numbers 1 to 10.
    int JogoAtual = 0;
    int JogoAnterior = 0;
    int JogoPosterior = 0;
    std::string StrCenaRA;

    static void describe(TypeTable<InfosMenuDidatico>& t) {
        t.field("NomeJogo", &InfosMenuDidatico::NomeJogo)
            .field("ID", &InfosMenuDidatico::ID)
            .field("BtnAudio", &InfosMenuDidatico::BtnAudio)
            .field("BtnMenu", &InfosMenuDidatico::BtnMenu)
            .field("BtnRA", &InfosMenuDidatico::BtnRA)
            .field("JogoAtual", &InfosMenuDidatico::JogoAtual)
            .field("JogoAnterior", &InfosMenuDidatico::JogoAnterior)
            .field("JogoPosterior", &InfosMenuDidatico::JogoPosterior)
            .field("StrCenaRA", &InfosMenuDidatico::StrCenaRA);
    }
};

} // namespace lumora::app
