#pragma once

#include "engine/core/Component.h"
#include "engine/data/Template.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora::app {

// The album: the reward picture of every finished lesson and AR activity of the chosen book,
// lesson i followed by AR activity i, as the completion strings say; its object plays the
// book's theme when the sound is on.
class Album : public Component {
public:
    static constexpr int licoes = 10;

    // Set by the scene.
    std::shared_ptr<Template> PrefabImg;
    Handle<SceneObject> BoxAlbum;
    Handle<SceneObject> CanvasLoad;
    // Pictures 0 to 9 for lessons 1 to 10, 10 to 12 for AR activities 1 to 3.
    std::vector<std::shared_ptr<Texture>> ListaImg;

    void onStart() override;
    void VoltarMenu();

    // The numbers of the pictures shown, in order, for the two completion strings: lesson i, then
    // AR activity i (picture 10 + i), each only on an explicit "S".
    static std::vector<int> imagensDoAlbum(const std::string& licoesFeitas, const std::string& atividadesFeitas);

    static void describe(TypeTable<Album>& t) {
        t.field("PrefabImg", &Album::PrefabImg)
            .field("BoxAlbum", &Album::BoxAlbum)
            .field("CanvasLoad", &Album::CanvasLoad)
            .field("ListaImg", &Album::ListaImg)
            .call("VoltarMenu", &Album::VoltarMenu);
    }

private:
    void verificaImgsLiberadas();
    void adicionaImagem(int k);
};

} // namespace lumora::app
