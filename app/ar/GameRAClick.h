#pragma once

#include "app/ar/ListaRA.h"
#include "app/ar/PartidaRA.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/data/TypeTable.h"

#include <memory>
#include <string>
#include <vector>

namespace lumora::app {

// The AR click game: for each spoken prompt, in a shuffled order, the child taps the named 3D
// object on the page (InteracaoObjt on each object hands the tap over). A right tap brings the
// object to life for Tempo seconds, then the next prompt follows; after the last one the reward
// panel shows and the activity is recorded. Without a camera the scene hands over to its twin.
class GameRAClick : public Component {
public:
    int NumDidatico = 0;   // lesson to reopen on leaving
    int NumDidaticoRA = 0; // index in the book's AR completion string
    Handle<SceneObject> CanvasRecompensa;
    Handle<SceneObject> CanvasLoading;
    std::shared_ptr<AudioClip> SomErro;
    std::shared_ptr<AudioClip> SomAcerto;
    float Tempo = 2; // seconds a right answer plays before the next question
    Handle<SceneObject> CanvasTitulo;
    // Shown from a right answer until its question ends.
    Handle<SceneObject> Efeito;
    std::vector<ListaRA> Lista;
    Vec3 posInicial;
    Handle<SceneObject> guardaObj;

    // A tap (or the repeat button) is accepted; shared by every click scene.
    static inline bool LiberaClique = true;

    static constexpr double esperaPergunta = 0.5;

    void onAwake() override;
    void onStart() override;

    void VerificaAcerto(SceneObject* obj);
    void Fechar();
    void Ajuda();
    void RepeteSom();
    // The camera gives no picture: the same activity without a camera, in the scene's twin. Once.
    void MsgErroCamera();

    int rodadaAtual() const { return partida.rodadaAtual(); }
    const std::vector<int>& ordem() const { return partida.ordem(); }
    bool terminou() const { return partida.terminou(); }
    // The clips the game has played since the scene started, by name, in order.
    const std::vector<std::string>& sonsTocados() const { return sons; }
    // The question on screen, or nullptr once every question is done (or there are none).
    const ListaRA* perguntaAtual() const { return partida.perguntaAtual(Lista); }

    static void describe(TypeTable<GameRAClick>& t) {
        t.field("NumDidatico", &GameRAClick::NumDidatico)
            .field("NumDidaticoRA", &GameRAClick::NumDidaticoRA)
            .field("CanvasRecompensa", &GameRAClick::CanvasRecompensa)
            .field("CanvasLoading", &GameRAClick::CanvasLoading)
            .field("SomErro", &GameRAClick::SomErro)
            .field("SomAcerto", &GameRAClick::SomAcerto)
            .field("Tempo", &GameRAClick::Tempo)
            .field("CanvasTitulo", &GameRAClick::CanvasTitulo)
            .field("Efeito", &GameRAClick::Efeito)
            .field("Lista", &GameRAClick::Lista)
            .call("Fechar", &GameRAClick::Fechar)
            .call("Ajuda", &GameRAClick::Ajuda)
            .call("RepeteSom", &GameRAClick::RepeteSom)
            .call("MsgErroCamera", &GameRAClick::MsgErroCamera);
    }

private:
    Routine tocarAudio(std::shared_ptr<AudioClip> audio);
    Routine tocarSomErro();
    Routine repeteSom(std::shared_ptr<AudioClip> audio);
    Routine tempoProxRodada();
    void toca(const std::shared_ptr<AudioClip>& clip);
    void daVida(const ListaRA& pergunta, SceneObject& obj);
    void acalma(const ListaRA& pergunta);
    // The word the asked object shows, for the grown-ups' record.
    std::string palavra(const ListaRA& pergunta) const;

    PartidaRA partida{*this, "the AR click game"};
    std::vector<std::string> sons;
};

} // namespace lumora::app
