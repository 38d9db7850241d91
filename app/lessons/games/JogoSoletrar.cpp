/*
 * Turns a word's letters into rows of pieces and reads them back for the spelling games. criaLinha
 * writes each letter twice, as the piece's name and as its text, and letraDe returns the text.
 * pecaDaLinha goes from a part up to its piece, and esvaziaLinhas clears the rows.
 */
#include "app/lessons/games/JogoSoletrar.h"

#include "engine/ui/Text.h"

namespace lumora::app {

std::vector<SceneObject*> JogoSoletrar::criaLinha(const std::string& caminho, SceneObject& linha,
                                                  const std::vector<std::string>& letras) {
    std::vector<SceneObject*> pecas;
    for (const std::string& letra : letras) {
        SceneObject* peca = criaFilho(caminho, linha);
        if (peca == nullptr) {
            // A piece that cannot be made is left out, so the result can be shorter than letras.
            continue;
        }
        peca->setName(letra);
        if (auto* texto = peca->getComponentInChildren<Text>(true)) {
            texto->text = letra;
        }
        pecas.push_back(peca);
    }
    return pecas;
}

std::vector<std::string> JogoSoletrar::naOrdem(const std::vector<std::string>& letras,
                                               const std::vector<int>& ordem) {
    std::vector<std::string> saida;
    saida.reserve(ordem.size());
    for (const int i : ordem) {
        // With letras c, a, t and ordem 2, 0, 1 the result is t, c, a; at() throws on an index out
        // of range.
        saida.push_back(letras.at(static_cast<std::size_t>(i)));
    }
    return saida;
}

SceneObject* JogoSoletrar::pecaDaLinha(SceneObject& parte, const SceneObject* linha) {
    for (SceneObject* o = &parte; o != nullptr; o = o->parent()) {
        if (o->parent() == linha) {
            return o;
        }
    }
    return nullptr;
}

std::string JogoSoletrar::letraDe(const SceneObject& peca) {
    const auto* texto = peca.getComponentInChildren<Text>(true);
    return texto != nullptr ? texto->text : std::string();
}

void JogoSoletrar::esvaziaLinhas(std::initializer_list<SceneObject*> linhas) {
    for (SceneObject* linha : linhas) {
        paraCadaFilho(linha, [](SceneObject& peca) { peca.destroy(); });
    }
}

} // namespace lumora::app
