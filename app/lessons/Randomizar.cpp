/*
 * Shuffles values in place with embaralha, or moves scene objects among their own positions with
 * trocaPosicoes. The second builds on the first: it shuffles a list of indexes and uses it to deal
 * out the saved positions.
 */
#include "app/lessons/Randomizar.h"

#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"

#include <numeric>
#include <stdexcept>
#include <utility>

namespace lumora::app {

template <typename T> void Randomizar::embaralha(std::span<T> itens) {
    const int tamanho = static_cast<int>(itens.size());
    for (int i = 0; i < tamanho; ++i) {
        // The draw includes i itself, so an item may stay where it is. With 4, 7, 9 and draws 2,
        // 1, 2 the result is 9, 7, 4.
        const int j = Random::range(i, tamanho);
        std::swap(itens[static_cast<std::size_t>(i)], itens[static_cast<std::size_t>(j)]);
    }
}

void Randomizar::randomizaNumero(std::span<int> numeros) {
    embaralha(numeros);
}

void Randomizar::randomizaTexto(std::span<std::string> textos) {
    embaralha(textos);
}

void Randomizar::randomizaNumeroList(std::vector<int>& numeros) {
    embaralha(std::span<int>(numeros));
}

void Randomizar::randomizaGO(std::span<SceneObject* const> objetos) {
    trocaPosicoes(objetos, false);
}

void Randomizar::randomizaList(const std::vector<SceneObject*>& objetos) {
    trocaPosicoes(objetos, false);
}

void Randomizar::randomizaListGoSoX(const std::vector<SceneObject*>& objetos) {
    trocaPosicoes(objetos, true);
}

void Randomizar::trocaPosicoes(std::span<SceneObject* const> objetos, bool soX) {
    std::vector<Vec3> posicoes;
    posicoes.reserve(objetos.size());
    for (SceneObject* o : objetos) {
        if (o == nullptr) {
            // Thrown while positions are still being collected, so a null entry leaves every
            // object unmoved.
            throw std::invalid_argument("Randomizar: a position shuffle got an empty object");
        }
        posicoes.push_back(o->position());
    }
    std::vector<int> ordem(objetos.size());
    std::iota(ordem.begin(), ordem.end(), 0);
    randomizaNumero(ordem);
    // Positions were saved above because each move overwrites one. With ordem 2, 0, 1, object 0
    // takes the old place of object 2, object 1 that of object 0, and object 2 that of object 1.
    for (std::size_t k = 0; k < objetos.size(); ++k) {
        const Vec3 destino = posicoes[static_cast<std::size_t>(ordem[k])];
        Vec3 nova = objetos[k]->position();
        if (soX) {
            nova.x = destino.x;
        } else {
            nova = destino;
        }
        objetos[k]->setPosition(nova);
    }
}

} // namespace lumora::app
