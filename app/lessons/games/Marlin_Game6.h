#pragma once

#include "app/lessons/games/InfosMarlinGame6.h"
#include "app/lessons/games/JogoSoletrar.h"
#include "engine/data/TypeTable.h"

#include <vector>

namespace lumora::app {

// Lesson 6: a word as a row of shadow letters, its letters shuffled as tiles above them, and three
// pictures. The child drags each tile onto a shadow of the same letter; the finished word is
// spoken, then the child touches its picture. Four words win the game.
class Marlin_Game6 : public JogoSoletrar {
public:
    // The tiles, laid out by a horizontal layout group while a word is built.
    Handle<SceneObject> BoxQuadroLetra;
    // The shadow letters (drop targets).
    Handle<SceneObject> BoxLetraSombra;
    // The picture buttons.
    Handle<SceneObject> BoxImagens;
    // At least four words, three pictures each.
    std::vector<InfosMarlinGame6> Lista;

    static constexpr int palavrasPorJogo = 4;
    static constexpr int figurasPorPalavra = 3;
    static inline const std::string PrefabQuadro = "Didaticos/Livro_76/Lesson 6/Prefab/ImgQuadro";
    static inline const std::string PrefabSombra = "Didaticos/Livro_76/Lesson 6/Prefab/TxtLetraSombra";
    static inline const std::string PrefabImg = "Didaticos/Livro_76/Lesson 6/Prefab/BtnImg";

    void onEnabled() override;
    // The drop handler of every tile: right on a shadow of the same letter.
    void TestarAcerto();

    bool exercicioLiberado() const { return liberarExercicio; }
    bool cliqueLiberado() const { return liberarClique; }

    static void describe(TypeTable<Marlin_Game6>& t) {
        t.field("BoxQuadroLetra", &Marlin_Game6::BoxQuadroLetra)
            .field("BoxLetraSombra", &Marlin_Game6::BoxLetraSombra)
            .field("BoxImagens", &Marlin_Game6::BoxImagens)
            .field("Lista", &Marlin_Game6::Lista)
            .call("TestarAcerto", &Marlin_Game6::TestarAcerto);
    }

private:
    bool dadosCompletos() const;
    const InfosMarlinGame6& palavraAtual() const;
    Routine comeca();
    void instanciaObjetos();
    Routine tocarAcertoErroDragDrop(bool acerto);
    Routine tocarPalavra();
    void cliqueImg(SceneObject& botao);
    Routine tocarAcertoErroClique(bool acerto);

    bool liberarClique = false;
    int contAcerto = 0;
    bool liberarExercicio = false;
};

} // namespace lumora::app
