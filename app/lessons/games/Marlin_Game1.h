#pragma once

#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/InfosMarlinGame1.h"
#include "engine/core/Color.h"
#include "engine/data/TypeTable.h"

#include <array>
#include <vector>

namespace lumora::app {

// Lesson 1: a row of five pictures, a row of five empty cards under them and a row of five
// coloured letters. The child drags each letter onto the card of its picture; a right drop puts
// the letter on the card and the word is spoken. After five right drops the board is rebuilt with
// five other words; after ten the game is won.
class Marlin_Game1 : public InfosDidaticos {
public:
    // 0: the row of pictures, 1: the row of cards (drop targets), 2: the row of letters (with a
    // horizontal layout group, switched off once they are laid out).
    std::array<Handle<SceneObject>, 3> Boxes{};
    // At least five; each word of a board keeps the colour of its place in that board.
    std::vector<Color> CoresLetras;
    // At least ten words.
    std::vector<InfosMarlinGame1> Lista;

    static constexpr int porTabuleiro = 5;
    static constexpr int total = 10;
    static inline const std::string PrefabImg = "Didaticos/Livro_76/Lesson 1/Prefab/PrefabImg";
    static inline const std::string PrefabCard = "Didaticos/Livro_76/Lesson 1/Prefab/Card";
    static inline const std::string PrefabLetra = "Didaticos/Livro_76/Lesson 1/Prefab/TxtLetra";

    void onEnabled() override;
    // The drop handler of every letter: right when the card has the letter's name.
    void TestarAcerto();

    bool exercicioLiberado() const { return liberaExercicio; }
    bool naSegundaRodada() const { return segundaRodada; }

    static void describe(TypeTable<Marlin_Game1>& t) {
        t.field("Boxes", &Marlin_Game1::Boxes)
            .field("CoresLetras", &Marlin_Game1::CoresLetras)
            .field("Lista", &Marlin_Game1::Lista)
            .call("TestarAcerto", &Marlin_Game1::TestarAcerto);
    }

private:
    bool dadosCompletos() const;
    void instanciarObjts();
    Routine liberaTabuleiro();
    Routine tocarSom(bool acerto, std::string nomeAlvo);
    void destroiBloqueio();

    bool liberaExercicio = false;
    // The overlay handed from one routine to another: the start's and the rebuild's, which
    // liberaTabuleiro removes once the board is laid out.
    Handle<SceneObject> guardaBloqueio;
    bool segundaRodada = false;
};

} // namespace lumora::app
