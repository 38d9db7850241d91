/*
 * Hosts the drag game: it plays each prompt, judges the drops that DragDrop3D reports and moves
 * the rounds on. A round runs from TempoAudio through TocarSom, which opens dragging, to
 * VerificaAcerto; after a right answer DragDrop3D places the object and then calls ProxRodada.
 * PodeArrastar is shared with DragDrop3D, which also writes it, while bloqueiaClique guards only
 * the repeat button.
 */
#include "app/ar/JogosRA.h"

#include "app/lessons/games/InfosDidaticos.h"
#include "app/progress/Progresso.h"
#include "app/shell/LoadingDidatico.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Routine.h"

namespace lumora::app {

void JogosRA::onStart() {
    audioAcerto = engine().resources().load<AudioClip>(InfosDidaticos::SomAcerto);
    audioErro = engine().resources().load<AudioClip>(InfosDidaticos::SomErro);
    if (partida.Sorteia(Lista.size())) {
        startRoutine(TempoAudio());
    }
}

void JogosRA::toca(const std::shared_ptr<AudioClip>& clip) {
    if (auto* player = getComponent<AudioPlayer>(); player != nullptr && clip) {
        player->playOneShot(clip);
        sons.push_back(clip->name());
    }
}

// Closes both dragging and the repeat button for the length of the clip; a null clip opens them
// again without a real wait. On a new question this comes after the 1 second of esperaPergunta, so
// a 3 second prompt allows dragging after 4 seconds.
Routine JogosRA::TocarSom(std::shared_ptr<AudioClip> audio) {
    bloqueiaClique = true;
    PodeArrastar = false;
    toca(audio);
    co_await wait(audio ? audio->lengthSeconds() : 0.0);
    PodeArrastar = true;
    bloqueiaClique = false;
}

Routine JogosRA::TempoAudio() {
    co_await wait(esperaPergunta);
    if (partida.rodadaAtual() == 0) {
        // Counted here, not at the start: a scene that hands over to its twin at once is one start.
        Progresso::IniciaRA(NumJogo);
    }
    if (const InfoRA* pergunta = perguntaAtual()) {
        Log::info("AR prompt: " + pergunta->NomeObjeto);
        co_await TocarSom(pergunta->Audio);
    }
}

void JogosRA::TocarAudio() {
    const InfoRA* pergunta = perguntaAtual();
    if (bloqueiaClique || pergunta == nullptr) {
        return;
    }
    bloqueiaClique = true;
    startRoutine(TocarSom(pergunta->Audio));
}

bool JogosRA::VerificaAcerto(const std::string& nomeObj, const std::string& nomeColisor) {
    const InfoRA* pergunta = perguntaAtual();
    const SceneObject* alvo = pergunta != nullptr ? pergunta->ColisorObjeto.get() : nullptr;
    // The null test comes first because it also covers a missing question, which the later tests
    // would dereference. Both names must match, so the right object on another target counts as an
    // error.
    if (alvo == nullptr || nomeObj != pergunta->NomeObjeto || nomeColisor != alvo->name()) {
        toca(audioErro);
        if (pergunta != nullptr) {
            Progresso::RespostaRA(NumJogo, false, pergunta->NomeObjeto);
        }
        return false;
    }
    toca(audioAcerto);
    Progresso::RespostaRA(NumJogo, true, pergunta->NomeObjeto);
    pergunta->ColisorObjeto->destroy();
    if (SceneObject* objeto = pergunta->Objeto.get()) {
        // DragDrop3D grabs only objects tagged "ObjetosArrastar", so losing the tag keeps the
        // placed object from being picked up again.
        objeto->setTag("Untagged");
    }
    // At most one flag is true: a question with both set uses the Animator alone.
    // DragDrop3D::acerto reads them right after this returns.
    AnimacaoAnimator = pergunta->Animator;
    AnimacaoAnimation = !pergunta->Animator && pergunta->Animation;
    if (SceneObject* efeito = Efeito.get()) {
        efeito->setActive(true);
    }
    return true;
}

void JogosRA::ProxRodada() {
    if (partida.terminou()) {
        return;
    }
    if (SceneObject* efeito = Efeito.get()) {
        efeito->setActive(false);
    }
    partida.ProxRodada();
    if (perguntaAtual() != nullptr) {
        startRoutine(TempoAudio());
        return;
    }
    PodeArrastar = false;
    partida.Conclui(CanvasRecompensa, NumJogo);
}

void JogosRA::Ajuda() {
    PartidaRA::Ajuda(CanvasTitulo);
}

void JogosRA::Voltar() {
    PodeArrastar = false;
    LoadingDidatico::Menu = false;
    partida.VoltaAoDidatico(TelaLoad, NumJogoDidatico);
}

// Covers the objects of the whole list, not just the current question's.
void JogosRA::AtivaObj(bool ativa) {
    for (const InfoRA& pergunta : Lista) {
        if (SceneObject* objeto = pergunta.Objeto.get()) {
            objeto->setActive(ativa);
        }
    }
}

void JogosRA::ErroCamera() {
    // Dragging is closed only if the change of scene was accepted; otherwise the flag stays as it
    // was.
    if (partida.TrocaPorGemea(getComponent<AudioPlayer>(), TelaLoad, NumJogoDidatico)) {
        PodeArrastar = false;
    }
}

} // namespace lumora::app
