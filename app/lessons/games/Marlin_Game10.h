#pragma once

#include "app/lessons/games/InfosMarlinGame10.h"
#include "app/lessons/games/JogoSoletrar.h"
#include "engine/data/TypeTable.h"

#include <optional>
#include <string>
#include <vector>

namespace lumora::app {

// Lesson 10: a picture, a board with one blank per letter of its word and twelve letter tiles
// (the word's letters and fillers). A voice says the next letter; the child drags a tile with it
// onto the next blank, left to right. A finished word is spoken and the next comes; after the
// last one the game is won.
class Marlin_Game10 : public JogoSoletrar {
public:
    // The board: the row of blanks (drop targets).
    Handle<SceneObject> BoxLetrasLousa;
    // The tiles, laid out by a grid layout group while a word is built.
    Handle<SceneObject> BoxLetrasArrastar;
    // Shows the word's picture (a raw image).
    Handle<SceneObject> Imagem;
    std::vector<InfosMarlinGame10> Lista;

    static constexpr int totalLetras = 12;
    static inline const std::string alfabeto = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static inline const std::string PrefabLetra = "Didaticos/Livro_76/Lesson 10/Prefab/LetraArrastar";
    static inline const std::string PrefabLousa = "Didaticos/Livro_76/Lesson 10/Prefab/LetraLousa";

    // A blank's name: its letter, "_" and its position.
    struct Lugar {
        std::string letra;
        int posicao = 0;
    };
    // The name split at its last "_"; none when there is no "_" or no whole number after it.
    static std::optional<Lugar> lugarNaLousa(const std::string& nome);

    void onEnabled() override;
    // The drop handler of every tile: right only with the next letter on the next blank.
    void TestarAcerto();

    bool exercicioLiberadoAgora() const { return exercicioLiberado; }
    int letrasColocadas() const { return contAcerto; }

    static void describe(TypeTable<Marlin_Game10>& t) {
        t.field("BoxLetrasLousa", &Marlin_Game10::BoxLetrasLousa)
            .field("BoxLetrasArrastar", &Marlin_Game10::BoxLetrasArrastar)
            .field("Imagem", &Marlin_Game10::Imagem)
            .field("Lista", &Marlin_Game10::Lista)
            .call("TestarAcerto", &Marlin_Game10::TestarAcerto);
    }

private:
    static bool cabeNoQuadro(const InfosMarlinGame10& palavra);
    bool dadosCompletos() const;
    const InfosMarlinGame10& palavraAtual() const;
    // Moves Rodada past words that cannot be played, each logged.
    void pulaPalavrasQueNaoCabem();
    Routine comeca();
    void colocaRodada();
    // The word's letters, then fillers up to twelve.
    std::vector<std::string> letrasDoQuadro(const std::vector<std::string>& palavra);
    Routine tocarLetra();
    Routine tocarAcertoErroRodada(bool acerto);
    Routine tocarProxRodada();

    int contAcerto = 0;
    std::vector<std::string> listaAlfabeto;
    // The overlay of the round being built, removed once its first letter has been said.
    Bloqueio guardaBloqueio;
    bool exercicioLiberado = false;
};

} // namespace lumora::app
