#pragma once

#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/InfosMarlinGame9.h"
#include "engine/data/TypeTable.h"

#include <array>
#include <vector>

namespace lumora::app {

// Lesson 9: the pictures of the list, one above the other, slide down the screen (each starts
// again at the top when it reaches the bottom). The child drags each into the fruit basket
// "BoxFrutas" or the vegetable basket "BoxVerduras" (a touch says its word); a sorted picture
// goes and its slot in the basket shows in full colour. Every picture sorted wins.
class Marlin_Game9 : public InfosDidaticos {
public:
    // [0] the fruit basket's slots, [1] the vegetable basket's; each slot is named like its picture.
    std::array<Handle<SceneObject>, 2> BoxFrutaVerdura{};
    std::vector<InfosMarlinGame9> Lista;

    static inline const std::string PrefabImgArrastar = "Didaticos/Livro_76/Lesson 9/Prefab/ImgArrastar";
    static inline const std::string CestaFrutas = "BoxFrutas";
    static inline const std::string CestaVerduras = "BoxVerduras";
    static constexpr float alturaInicial = 682;
    static constexpr float distancia = 145;
    static constexpr double intervalo = 0.1;

    void onEnabled() override;
    void onDestroyed() override;
    // The drop handler of every picture: right in the basket of its kind.
    void TestarAcerto();
    // Says the word of a picture (its DescerObjeto starts it on a touch).
    Routine TocarAudio(SceneObject* obj);

    int criadas() const { return cont; }

    static void describe(TypeTable<Marlin_Game9>& t) {
        t.field("BoxFrutaVerdura", &Marlin_Game9::BoxFrutaVerdura)
            .field("Lista", &Marlin_Game9::Lista)
            .call("TestarAcerto", &Marlin_Game9::TestarAcerto);
    }

private:
    bool dadosCompletos() const;
    Routine instanciaObjts();
    void criaFigura(const InfosMarlinGame9& entrada);
    bool ehFruta(const std::string& nome) const;
    void coloreVagas(SceneObject* cesta, const std::string& nome);
    Routine tocarAcertoErro(bool acerto);

    int cont = 0;
    float diferencaPos = 0;
    // The overlay of the feedback under way, kept above pictures made meanwhile.
    Handle<SceneObject> guardaBloqueio;
};

} // namespace lumora::app
