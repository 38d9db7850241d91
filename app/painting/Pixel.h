#pragma once

#include "app/painting/PixelData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/data/Template.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora {
class ScrollView;
}

namespace lumora::app {

// The colouring screen: the child picks an unlocked figure, then paints it cell by cell, a cell
// taking its colour only when the selected palette number is the cell's number. A finished
// figure is recorded under "atvPixelCompletas" and marked on the choice panel. The sounds play on
// the AudioPlayer of the same object.
class Pixel : public Component {
public:
    static inline const std::string chavePixel = "atvPixelCompletas";
    static constexpr float escalaMinima = 1.0F;
    static constexpr float escalaMaxima = 3.0F;
    static constexpr float passoEscala = 0.5F;

    // Set by the scene.
    Handle<SceneObject> EvntSystem;
    Handle<SceneObject> BoxEscolheJogo;
    // The colouring area the choice panel covers: shown only once a figure opens.
    Handle<SceneObject> AreaPintura;
    Handle<SceneObject> BoxDesenhosRA;
    // Each figure button: a Button; child 0 the figure picture (darkened when locked), child 1
    // the padlock, child 2 the finished mark.
    std::vector<Handle<SceneObject>> BtsEscolhaJogo;
    std::vector<Handle<SceneObject>> BtsEscolhaJogoRA;
    // Lays out the cells in rows of 11; its grandparent is the scroll view.
    Handle<SceneObject> ContentPixel;
    std::shared_ptr<Template> PrefabPixel;
    Handle<SceneObject> ContentCores;
    std::shared_ptr<Template> PrefabCor;
    Handle<SceneObject> Selecao;
    // Visible when a figure opens; child 0 shows the frames of ImagensLoad.
    Handle<SceneObject> Loading;
    std::vector<std::shared_ptr<Texture>> ImagensLoad;
    Handle<SceneObject> Load;
    Handle<SceneObject> BoxScore;
    std::shared_ptr<AudioClip> SomFinal;
    std::shared_ptr<AudioClip> SomDeErro;

    // State.
    Handle<PixelData> DataPixel;
    bool ApareceBoxRA = true;
    bool PodeClicarRA = true;
    std::string RecebePlayerPrefJogosDisponiveis;
    std::string RecebePlayerPrefJogosDisponiveisRA;
    std::string RecebePlayerPrefJogosCompletos;
    std::vector<std::string> JogosDisponiveis;
    std::vector<std::string> JogosDisponiveisRA;
    std::vector<std::string> JogosCompletos;
    int NumJogo = 0;
    int TotalPixelsDesenho = 0;
    int PixelsPintados = 0;
    int CorSelecionada = 0;
    int NumImagemLoad = 0;
    bool TiraLoad = false;
    Handle<SceneObject> PrimeiroBt;

    void onStart() override;

    // Opens figure Id (0 to 12) unless the AR sub-panel is moving.
    void EscolheJogo(int Id);
    // Shows or hides the AR sub-panel with a 0.6 s scale tween; presses meanwhile do nothing.
    void GerenciaBoxRA();
    // Zooms the cell grid in or out by 0.5 between 1 and 3; scrolling is on exactly while zoomed in.
    void GerenciaEscala(bool Aumenta);
    // Back to the figure choice (the screen reloads, showing the new mark).
    void FinalizaOuVolta();
    // Leaves the activity through the loading overlay.
    void SairJogoPixel();
    // A press on a cell: right when the selected colour number is the cell's number.
    void PintaPixel(SceneObject* PixelClicado);
    // A press on a palette button.
    void SelecionaCor(SceneObject* CorClicada);

    static void describe(TypeTable<Pixel>& t) {
        t.field("EvntSystem", &Pixel::EvntSystem)
            .field("BoxEscolheJogo", &Pixel::BoxEscolheJogo)
            .field("AreaPintura", &Pixel::AreaPintura)
            .field("BoxDesenhosRA", &Pixel::BoxDesenhosRA)
            .field("BtsEscolhaJogo", &Pixel::BtsEscolhaJogo)
            .field("BtsEscolhaJogoRA", &Pixel::BtsEscolhaJogoRA)
            .field("ContentPixel", &Pixel::ContentPixel)
            .field("PrefabPixel", &Pixel::PrefabPixel)
            .field("ContentCores", &Pixel::ContentCores)
            .field("PrefabCor", &Pixel::PrefabCor)
            .field("Selecao", &Pixel::Selecao)
            .field("Loading", &Pixel::Loading)
            .field("ImagensLoad", &Pixel::ImagensLoad)
            .field("Load", &Pixel::Load)
            .field("BoxScore", &Pixel::BoxScore)
            .field("SomFinal", &Pixel::SomFinal)
            .field("SomDeErro", &Pixel::SomDeErro)
            .call("EscolheJogo", &Pixel::EscolheJogo)
            .call("GerenciaBoxRA", &Pixel::GerenciaBoxRA)
            .call("GerenciaEscala", &Pixel::GerenciaEscala)
            .call("FinalizaOuVolta", &Pixel::FinalizaOuVolta)
            .call("SairJogoPixel", &Pixel::SairJogoPixel);
    }

private:
    void mostraFigura(SceneObject* botao, bool liberada, bool completa);
    void CarregaJogo();
    void InstanciaPixels();
    void InstanciaCores();
    const Figura& figuraAberta() const;
    Routine TempoPrimeiraSelecaoCor();
    Routine AnimaLoad();
    Routine TocaSomEChecaFim(bool acertou);
    Routine TempoDesligaSCroll(bool Liga);
    void marcaSelecao(SceneObject& botao);
    ScrollView* scrollView() const;
    void bloqueiaToques(bool bloqueia);
    // Plays the clip once and gives its length, the time touches stay blocked.
    double tocaSom(const std::shared_ptr<AudioClip>& som);
};

} // namespace lumora::app
