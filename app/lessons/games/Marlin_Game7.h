#pragma once

#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/InfosMarlinGame7.h"
#include "engine/data/TypeTable.h"

#include <array>
#include <vector>

namespace lumora::app {

// Lesson 7: two rooms, one shown at a time. A voice asks for an object and the child drags it
// onto its own place (the place of the same name); three per room, then the other room; six
// right drops win. The three prompts come in one shuffled order for both rooms.
class Marlin_Game7 : public InfosDidaticos {
public:
    // The containers whose direct children are the draggable objects of each room.
    std::array<Handle<SceneObject>, 2> BoxImgs{};
    // Exactly the two rooms, each with at least `porSala` prompts.
    std::vector<InfosMarlinGame7> Lista;

    static constexpr int porSala = 3;

    void onEnabled() override;
    // The drop handler of every draggable of both rooms.
    void TestarAcerto();

    int salaAtual() const { return numRodada; }
    int acertosNaSala() const { return contAcerto; }

    static void describe(TypeTable<Marlin_Game7>& t) {
        t.field("BoxImgs", &Marlin_Game7::BoxImgs)
            .field("Lista", &Marlin_Game7::Lista)
            .call("TestarAcerto", &Marlin_Game7::TestarAcerto);
    }

private:
    bool dadosCompletos() const;
    // The prompt being asked, or nullptr past the end of a list.
    const InfosMarlinGame7_Rodada* atual() const;
    Routine comeca();
    Routine tocarAudio();
    Routine tocarAcertoErro(bool acerto);

    bool rodadaPar = false;
    int numRodada = 0;
    int contAcerto = 0;
    bool ligado = false;
};

} // namespace lumora::app
