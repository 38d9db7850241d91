#pragma once

#include "app/lessons/games/ArrastarSoltar.h"
#include "app/lessons/games/InfosDidaticos.h"
#include "engine/core/Log.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace lumora::app {

// Base of the spelling games (lessons 6 and 10): a row of letter tiles the child drags and a row
// of targets, both made from a word's letters.
class JogoSoletrar : public InfosDidaticos {
protected:
    // One piece per letter under `linha`, in the letters' order, from the template at `caminho`:
    // each is named with its letter and shows it (its own text or its first child's).
    std::vector<SceneObject*> criaLinha(const std::string& caminho, SceneObject& linha,
                                        const std::vector<std::string>& letras);
    // The same, each tile's drag component (on itself or a child) raising `soltar` on a drop.
    template <typename Jogo>
    std::vector<SceneObject*> criaLinhaArrastar(const std::string& caminho, SceneObject& linha,
                                                const std::vector<std::string>& letras,
                                                void (Jogo::*soltar)()) {
        std::vector<SceneObject*> pecas = criaLinha(caminho, linha, letras);
        for (SceneObject* peca : pecas) {
            auto* arrastar = peca->getComponentInChildren<ArrastarSoltar>(true);
            if (arrastar == nullptr || !ligaSoltar(arrastar->object(), soltar)) {
                Log::error(peca->path() + ": a letter tile needs an ArrastarSoltar");
            }
        }
        return pecas;
    }

    // letras[ordem[0]], letras[ordem[1]], ...
    static std::vector<std::string> naOrdem(const std::vector<std::string>& letras,
                                            const std::vector<int>& ordem);
    // The piece of `linha` that holds `parte` (the part itself when it is a piece), or nullptr.
    static SceneObject* pecaDaLinha(SceneObject& parte, const SceneObject* linha);
    // The letter a piece shows: its own text or its first child's; empty without one.
    static std::string letraDe(const SceneObject& peca);
    // Destroys every piece of each row.
    static void esvaziaLinhas(std::initializer_list<SceneObject*> linhas);
};

} // namespace lumora::app
