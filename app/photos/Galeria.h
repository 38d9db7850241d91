#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"
#include "engine/ui/Text.h"

#include <cstddef>
#include <string>
#include <vector>

namespace lumora::app {

// The gallery: one thumbnail (the template "Prefabs/BtnFoto") per PNG picture of the storage
// folder, the newest first, made one per frame from a small decoding; a picture shown enlarged
// at full size; deleting it after the confirmation; sharing it with another program.
class Galeria : public Component {
public:
    // Thumbnails are decoded down to this many pixels on their longer side.
    static constexpr int ladoMiniatura = 256;
    // The enlarged picture is never decoded larger than this (a screen's width).
    static constexpr int ladoAmpliada = 2048;

    // Set by the scene.
    Handle<SceneObject> ContentFoto;
    Handle<SceneObject> CanvasFotoAmpliada;
    Handle<SceneObject> CanvasPergunta;
    Handle<SceneObject> CanvasLoad;
    Handle<Text> CampoMensagem;
    Handle<SceneObject> ImgFoto;
    Handle<SceneObject> BtnCompartilhar;

    // State.
    std::string caminhoGaleria;
    std::vector<std::string> listaImagens;
    std::string nomeImagem;
    Handle<SceneObject> guardaFoto;

    void onStart() override;

    void cliqueFoto(SceneObject* foto);
    void FecharFoto();
    void FecharGaleria();
    void DeletarFoto();
    void Pergunta(bool deletar);
    void novoCompartilhar();
    void Compartilhar();

    // Thumbnails made so far (the list may still be building).
    std::size_t miniaturasProntas() const { return prontas_; }
    bool listaPronta() const { return listaPronta_; }

    static void describe(TypeTable<Galeria>& t) {
        t.field("ContentFoto", &Galeria::ContentFoto)
            .field("CanvasFotoAmpliada", &Galeria::CanvasFotoAmpliada)
            .field("CanvasPergunta", &Galeria::CanvasPergunta)
            .field("CanvasLoad", &Galeria::CanvasLoad)
            .field("CampoMensagem", &Galeria::CampoMensagem)
            .field("ImgFoto", &Galeria::ImgFoto)
            .field("BtnCompartilhar", &Galeria::BtnCompartilhar)
            .call("FecharFoto", &Galeria::FecharFoto)
            .call("FecharGaleria", &Galeria::FecharGaleria)
            .call("DeletarFoto", &Galeria::DeletarFoto)
            .call("Pergunta", &Galeria::Pergunta)
            .call("novoCompartilhar", &Galeria::novoCompartilhar)
            .call("Compartilhar", &Galeria::Compartilhar);
    }

private:
    Routine montaMiniaturas();
    Routine compartilha(std::string destino);
    void criaMiniatura(const std::string& nome);
    // The enlarged picture is one of the listed ones (nothing to delete or share otherwise).
    bool fotoEscolhida() const;
    std::string caminhoDe(const std::string& nome) const;

    std::size_t prontas_ = 0;
    bool listaPronta_ = false;
};

} // namespace lumora::app
