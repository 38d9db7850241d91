/*
 * Fills the picture list once, when the component starts. The two completion strings of the chosen
 * book are read from the store and turned into picture numbers, and each number becomes one button
 * with its texture and its name. Without ContentImgs no button is made, and an error is logged for
 * each unlocked picture.
 */
#include "app/painting/habilitaImgPintura.h"

#include "app/shell/InfosControle.h"
#include "app/shell/CompletionString.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/render/Texture.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RawImage.h"

namespace lumora::app {
std::vector<int> habilitaImgPintura::imagensLiberadas(const std::string& licoesFeitas,
                                                      const std::string& atividadesFeitas) {
    std::vector<int> liberadas;
    // One numbering runs over both strings: n = 9 reads lesson 9, n = 10 reads activity 0, and n =
    // 12 reads activity 12 - 10 = 2, the last one.
    for (int n = 0; n < licoes + atividadesRA; ++n) {
        const bool liberada = n < licoes ? CompletionString::isDone(licoesFeitas, n)
                                         : CompletionString::isDone(atividadesFeitas, n - licoes);
        if (liberada) {
            liberadas.push_back(n);
        }
    }
    return liberadas;
}

void habilitaImgPintura::onStart() {
    InfosControle::VerificaSom(object());
    verificaImgsLiberadas();
}

void habilitaImgPintura::Recarrega() { engine().scenes().reloadActive(); }

void habilitaImgPintura::verificaImgsLiberadas() {
    KeyValueStore& store = InfosControle::store();
    const std::string livro = std::to_string(InfosControle::LivroEscolhido);
    for (const int n : imagensLiberadas(store.getString("AtivComp_" + livro), store.getString("AtivCompRA_" + livro))) {
        instanciaBtn(n);
    }
}

void habilitaImgPintura::instanciaBtn(int num) {
    SceneObject* content = ContentImgs.get();
    if (content == nullptr) {
        Log::error("habilitaImgPintura: ContentImgs is not set on " + object().path());
        return;
    }
    SceneObject* botao = instantiate("Prefabs/BtnImgPintar", content);
    if (botao == nullptr) {
        return;
    }
    // Book 2 and picture 11 give "Imagens/Livro_2/ImgPintar_11"; the button is then named "11".
    const std::string caminho = "Imagens/Livro_" + std::to_string(InfosControle::LivroEscolhido) + "/ImgPintar_" +
                                std::to_string(num);
    if (auto* imagem = botao->getComponentInChildren<RawImage>(true)) {
        imagem->texture = engine().resources().load<Texture>(caminho);
    }
    botao->setLocalScale({1, 1, 1});
    botao->setName(std::to_string(num));
}

} // namespace lumora::app
