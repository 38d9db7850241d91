#pragma once

#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/InfosMarlinGame2.h"
#include "engine/data/TypeTable.h"

#include <vector>

namespace lumora::app {

// Lesson 2: two rooms full of objects, one shown at a time. A voice names an object and the
// child touches it; two objects per room, then the other room; four right touches win. Which
// room comes first is drawn at random.
class Marlin_Game2 : public InfosDidaticos {
public:
    // Exactly the two rooms, each with at least `porSala` prompts.
    std::vector<InfosMarlinGame2> Lista;

    static constexpr int porSala = 2;

    void onEnabled() override;
    // The click handler of every object of both rooms.
    void testarAcerto(SceneObject& tocado);

    bool naSegundaRodada() const { return segundaRodada; }
    // The room being played, 0 or 1.
    int salaAtual() const;

    static void describe(TypeTable<Marlin_Game2>& t) { t.field("Lista", &Marlin_Game2::Lista); }

private:
    bool dadosCompletos() const;
    Routine comeca();
    Routine tocarAudio();
    Routine tocarAcertoErro(bool acerto);

    bool segundaRodada = false;
    int salaInicial_ = 0;
    bool ligado = false;
    Handle<SceneObject> guardaObj;
};

} // namespace lumora::app
