/*
 * Shows the chosen book's reward pictures, built once when the component starts. The completion
 * strings in the store become a list of picture numbers, and each number is both the index into
 * ListaImg and the name of the object made from PrefabImg. Leaving only activates CanvasLoad.
 */
#include "app/photos/Album.h"

#include "app/shell/InfosControle.h"
#include "app/shell/CompletionString.h"
#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/RawImage.h"

namespace lumora::app {
std::vector<int> Album::imagensDoAlbum(const std::string& licoesFeitas, const std::string& atividadesFeitas) {
    std::vector<int> imagens;
    // Lessons and activities alternate, so the numbers do not ascend: with lessons 0 and 1 and
    // activity 0 done, the result is 0, 10, 1.
    for (int i = 0; i < licoes; ++i) {
        if (CompletionString::isDone(licoesFeitas, i)) {
            imagens.push_back(i);
        }
        // A longer AR string names no picture beyond the three activities.
        if (i < InfosControle::NumAtividadesRA && CompletionString::isDone(atividadesFeitas, i)) {
            imagens.push_back(licoes + i);
        }
    }
    return imagens;
}

void Album::onStart() {
    verificaImgsLiberadas();
    InfosControle::VerificaSom(object());
}

void Album::verificaImgsLiberadas() {
    KeyValueStore& store = InfosControle::store();
    const std::string livro = std::to_string(InfosControle::LivroEscolhido);
    for (const int k : imagensDoAlbum(store.getString("AtivComp_" + livro), store.getString("AtivCompRA_" + livro))) {
        adicionaImagem(k);
    }
}

void Album::adicionaImagem(int k) {
    SceneObject* caixa = BoxAlbum.get();
    const auto indice = static_cast<std::size_t>(k);
    // ListaImg must reach the highest number used: activity 2 needs index 12, so 13 entries. A
    // shorter list skips that picture with an error, and the others still appear.
    if (caixa == nullptr || !PrefabImg || indice >= ListaImg.size()) {
        Log::error("Album: picture " + std::to_string(k) + " has no place (BoxAlbum, PrefabImg or ListaImg) on " +
                   object().path());
        return;
    }
    SceneObject* imagem = instantiate(*PrefabImg, caixa);
    if (imagem == nullptr) {
        return;
    }
    imagem->setName(std::to_string(k));
    if (auto* raw = imagem->getComponentInChildren<RawImage>(true)) {
        raw->texture = ListaImg[indice];
        // Comes after the texture is assigned, because the native size is taken from it.
        raw->setNativeSize();
    }
    imagem->setLocalPosition({0, 0, 0});
}

void Album::VoltarMenu() {
    if (SceneObject* load = CanvasLoad.get()) {
        load->setActive(true);
    } else {
        Log::error("Album.VoltarMenu: CanvasLoad is not set on " + object().path());
    }
}

} // namespace lumora::app
