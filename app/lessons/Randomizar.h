#pragma once

#include <span>
#include <string>
#include <vector>

namespace lumora {
class SceneObject;
}

namespace lumora::app {

// The shuffles of the lessons and AR activities, all on the app's one shared generator.
// Each shuffle walks i from the first place to the last and swaps place i with a place drawn
// uniformly from i up to the end.
class Randomizar {
public:
    Randomizar() = delete;

    static void randomizaNumero(std::span<int> numeros);
    static void randomizaTexto(std::span<std::string> textos);
    static void randomizaNumeroList(std::vector<int>& numeros);
    // Shuffles the world positions among the objects; the objects keep their places in the list.
    static void randomizaGO(std::span<SceneObject* const> objetos);
    static void randomizaList(const std::vector<SceneObject*>& objetos);
    // The same with the x of the world positions alone; each object keeps its y and z.
    static void randomizaListGoSoX(const std::vector<SceneObject*>& objetos);

private:
    template <typename T> static void embaralha(std::span<T> itens);
    static void trocaPosicoes(std::span<SceneObject* const> objetos, bool soX);
};

} // namespace lumora::app
