#pragma once

#include "app/lessons/games/InfosDidaticos.h"
#include "app/lessons/games/InfosMarlinGame4.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace lumora::app {

// Lesson 4: a picture with a marked place for each object, the objects beside it. The child
// drags each object onto its place (a touch says its word); a right drop removes the object and
// shows its place in full colour. With every object placed the finished picture shows, and the
// game is won 1.5 s later.
class Marlin_Game4 : public InfosDidaticos {
public:
    // Its direct children are the draggable objects.
    Handle<SceneObject> BoxObjetos;
    // One entry per object; as many right drops win.
    std::vector<InfosMarlinGame4> Lista;
    Handle<SceneObject> ImagemFinal;
    Handle<SceneObject> ImagemJogo;
    // The sheet whose picture becomes ImgFolhaFinal at the end.
    Handle<SceneObject> ImgPapel;
    std::shared_ptr<Texture> ImgFolhaFinal;

    static constexpr double tempoFinal = 1.5;

    void onEnabled() override;
    // The drop handler of every object: right on the place of its name.
    void TestarAcerto();
    // Says the word of the touched object (bound to touches in the template).
    void ChamaTocarAudio(SceneObject* objt);

    static void describe(TypeTable<Marlin_Game4>& t) {
        t.field("BoxObjetos", &Marlin_Game4::BoxObjetos)
            .field("Lista", &Marlin_Game4::Lista)
            .field("ImagemFinal", &Marlin_Game4::ImagemFinal)
            .field("ImagemJogo", &Marlin_Game4::ImagemJogo)
            .field("ImgPapel", &Marlin_Game4::ImgPapel)
            .field("ImgFolhaFinal", &Marlin_Game4::ImgFolhaFinal)
            .call("TestarAcerto", &Marlin_Game4::TestarAcerto)
            .call("ChamaTocarAudio", &Marlin_Game4::ChamaTocarAudio);
    }

private:
    bool dadosCompletos() const;
    Routine tocarAcertoErro(bool acerto);
    Routine mostraImagemFinal();
};

} // namespace lumora::app
