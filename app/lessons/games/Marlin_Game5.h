#pragma once

#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/InfosMarlinGame5.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <optional>
#include <vector>

namespace lumora::app {

// Lesson 5: a grid of face-down cards, a picture card and a word card per pair. The child turns
// two cards; each says its word. A pair stays open for good, two cards of different pairs turn
// back. The game is won when every pair is found.
class Marlin_Game5 : public InfosDidaticos {
public:
    // The grid the cards are made in.
    Handle<SceneObject> BoxCard;
    std::shared_ptr<Texture> ImgCardCostas;
    std::shared_ptr<Texture> ImgCardFrente;
    // One entry per card; each ID on exactly two entries.
    std::vector<InfosMarlinGame5> Lista;

    static inline const std::string PrefabCard = "Didaticos/Livro_76/Lesson 5/Prefab/BtnCard";
    // The face changes half way through the flip; the flip has ended well before fimVirada.
    static constexpr double meiaVirada = 0.25;
    static constexpr double fimVirada = 1.0;

    void onEnabled() override;

    // The entry of a card: its name read back as an index of Lista; none, with a log line, for a
    // name that is not one.
    std::optional<std::size_t> entradaDaCarta(const SceneObject& carta) const;

    static void describe(TypeTable<Marlin_Game5>& t) {
        t.field("BoxCard", &Marlin_Game5::BoxCard)
            .field("ImgCardCostas", &Marlin_Game5::ImgCardCostas)
            .field("ImgCardFrente", &Marlin_Game5::ImgCardFrente)
            .field("Lista", &Marlin_Game5::Lista);
    }

private:
    void cliqueCard(SceneObject& carta);
    Routine viraCarta(Handle<SceneObject> carta, bool primeira);
    void testarAcerto();
    Routine voltaCard();
    Routine tocarAcertoErro(bool par);
    // The card's sprite and the colour of its face (picture or text), face up or down.
    void mostraFace(SceneObject& carta, bool paraCima) const;

    Handle<SceneObject> guardaCard;
    Handle<SceneObject> guardaCard2;
    // The overlay of the second card's turn, removed by whichever routine ends the attempt.
    Bloqueio guardaBloqueio;
};

} // namespace lumora::app
