#pragma once

#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/InfosMarlinGame8.h"
#include "engine/data/TypeTable.h"

#include <array>
#include <vector>

namespace lumora::app {

// Lesson 8: two scenes of three figures each, the first drawn at random. The child drags each
// figure onto its place in the scene shown (a touch says its word); after three right drops the
// other scene shows, after three more the game is won.
class Marlin_Game8 : public InfosDidaticos {
public:
    std::array<Handle<SceneObject>, 2> BoxRodada{};
    // For each scene, the container whose direct children are its draggable figures.
    std::array<Handle<SceneObject>, 2> BoxFiguras{};
    std::vector<InfosMarlinGame8> Lista;

    static constexpr int figurasPorSala = 3;
    static constexpr int salas = 2;

    void onEnabled() override;
    // The drop handler of every figure: right on the place of its name.
    void TestarAcerto();
    // Says the word of the touched figure (bound to touches in the template).
    void ChamaTocarSom(SceneObject* obj);

    int acertosNaSala() const { return contAcerto; }
    // True when scene 0 is played first.
    bool salaZeroPrimeiro() const { return numPar; }

    static void describe(TypeTable<Marlin_Game8>& t) {
        t.field("BoxRodada", &Marlin_Game8::BoxRodada)
            .field("BoxFiguras", &Marlin_Game8::BoxFiguras)
            .field("Lista", &Marlin_Game8::Lista)
            .call("TestarAcerto", &Marlin_Game8::TestarAcerto)
            .call("ChamaTocarSom", &Marlin_Game8::ChamaTocarSom);
    }

private:
    bool dadosCompletos() const;
    Routine tocarAcertoErro(bool acerto);

    int contAcerto = 0;
    bool numPar = false;
};

} // namespace lumora::app
