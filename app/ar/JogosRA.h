#pragma once

#include "app/ar/InfoRA.h"
#include "app/ar/PartidaRA.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora::app {

// The AR drag game: for each spoken prompt, in a shuffled order, the child drags the named 3D
// object onto its target on the page. DragDrop3D does the dragging and calls VerificaAcerto and
// ProxRodada; the last right answer records the activity and shows the reward panel.
class JogosRA : public Component {
public:
    int NumJogo = 0;         // index in the book's AR completion string
    int NumJogoDidatico = 0; // lesson to reopen on leaving
    std::vector<InfoRA> Lista;
    // Dragging is allowed; shared by every draggable object of the scene.
    bool PodeArrastar = false;
    Handle<SceneObject> TelaLoad;
    Handle<SceneObject> CanvasTitulo;
    Handle<SceneObject> CanvasRecompensa;
    Handle<SceneObject> Efeito;
    bool AnimacaoAnimator = false;
    bool AnimacaoAnimation = false;

    static constexpr double esperaPergunta = 1.0;

    void onStart() override;

    bool VerificaAcerto(const std::string& nomeObj, const std::string& nomeColisor);
    void ProxRodada();
    void TocarAudio();
    void Ajuda();
    void Voltar();
    void AtivaObj(bool ativa);
    // The camera could not give a picture: the same activity without a camera, in the scene's twin.
    void ErroCamera();

    int rodadaAtual() const { return partida.rodadaAtual(); }
    const std::vector<int>& ordem() const { return partida.ordem(); }
    bool tocandoPergunta() const { return bloqueiaClique; }
    bool terminou() const { return partida.terminou(); }
    // The clips the host has played since the scene started, by name, in order.
    const std::vector<std::string>& sonsTocados() const { return sons; }
    // The question on screen, or nullptr once every question is done (or there are none).
    const InfoRA* perguntaAtual() const { return partida.perguntaAtual(Lista); }

    static void describe(TypeTable<JogosRA>& t) {
        t.field("NumJogo", &JogosRA::NumJogo)
            .field("NumJogoDidatico", &JogosRA::NumJogoDidatico)
            .field("Lista", &JogosRA::Lista)
            .field("TelaLoad", &JogosRA::TelaLoad)
            .field("CanvasTitulo", &JogosRA::CanvasTitulo)
            .field("CanvasRecompensa", &JogosRA::CanvasRecompensa)
            .field("Efeito", &JogosRA::Efeito)
            .call("TocarAudio", &JogosRA::TocarAudio)
            .call("Ajuda", &JogosRA::Ajuda)
            .call("Voltar", &JogosRA::Voltar)
            .call("ErroCamera", &JogosRA::ErroCamera);
    }

private:
    Routine TocarSom(std::shared_ptr<AudioClip> audio);
    Routine TempoAudio();
    void toca(const std::shared_ptr<AudioClip>& clip);

    PartidaRA partida{*this, "the AR drag game"};
    std::shared_ptr<AudioClip> audioAcerto;
    std::shared_ptr<AudioClip> audioErro;
    bool bloqueiaClique = false;
    std::vector<std::string> sons;
};

} // namespace lumora::app
