/*
 * Runs the rounds of the tap game as a chain of routines: a prompt plays, a tap is judged, and the
 * answer either repeats the prompt or leads to the next question. The static LiberaClique is the
 * lock between them: a tap, a repeat or a new prompt closes it, and the routine that ends the
 * sound opens it again. PartidaRA holds the order and the round, so perguntaAtual changes as soon
 * as partida.ProxRodada runs. What daVida switches on for a right answer, acalma later winds down
 * with the help of guardaObj and posInicial.
 */
#include "app/ar/GameRAClick.h"

#include "app/anim/MBRTween.h"
#include "app/progress/Progresso.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/device/CameraPermission.h"
#include "engine/render/MeshRenderer.h"

namespace lumora::app {
namespace {
// A missing clip lasts 0 seconds, so the routines that wait on it still go on to release the lock.
double duracao(const std::shared_ptr<AudioClip>& clip) { return clip ? clip->lengthSeconds() : 0.0; }

// Does nothing when the object is null or lacks the component, so callers can pass on a failed
// lookup.
template <typename C>
void liga(SceneObject* objeto, bool ligado) {
    if (auto* c = objeto != nullptr ? objeto->getComponent<C>() : nullptr) {
        c->setEnabled(ligado);
    }
}
} // namespace

void GameRAClick::onAwake() {
    // Whatever an earlier visit left (a scene closed mid-answer), a new scene starts as the app does.
    LiberaClique = true;
}

void GameRAClick::onStart() {
    if (auto* permissao = engine().findService<CameraPermission>()) {
        permissao->request(); // the answer is not waited for: the tracker reports a camera that gives nothing
    }
    if (partida.Sorteia(Lista.size())) {
        startRoutine(tocarAudio(perguntaAtual()->Audio));
    }
}

void GameRAClick::toca(const std::shared_ptr<AudioClip>& clip) {
    // Without a player or a clip nothing plays and nothing is added to sons, which lists only what
    // was really started.
    if (auto* player = getComponent<AudioPlayer>(); player != nullptr && clip) {
        player->setClip(clip);
        player->play();
        sons.push_back(clip->name());
    }
}

// The clip comes by value so that the routine shares ownership of it across the waits. With a 3
// second clip, taps open 0.5 + 3 = 3.5 seconds after the start.
Routine GameRAClick::tocarAudio(std::shared_ptr<AudioClip> audio) {
    // Prompting: no tap is judged until the child has heard the whole prompt.
    LiberaClique = false;
    co_await wait(esperaPergunta);
    if (partida.rodadaAtual() == 0) {
        // Counted here, not at the start: a scene that hands over to its twin at once is one start.
        Progresso::IniciaRA(NumDidaticoRA);
    }
    if (const ListaRA* pergunta = perguntaAtual()) {
        Log::info("AR prompt: " + pergunta->StrObj);
    }
    toca(audio);
    co_await wait(duracao(audio));
    LiberaClique = true;
}

void GameRAClick::RepeteSom() {
    const ListaRA* pergunta = perguntaAtual();
    if (!LiberaClique || pergunta == nullptr) {
        return;
    }
    // Closed before the routine starts, so a second press during the repeat is refused by the
    // check above.
    LiberaClique = false;
    startRoutine(repeteSom(pergunta->Audio));
}

Routine GameRAClick::repeteSom(std::shared_ptr<AudioClip> audio) {
    toca(audio);
    co_await wait(duracao(audio));
    LiberaClique = true;
}

// Records the texture name of the object's first MeshRenderer, even a hidden one. StrObj stands in
// when the object, the renderer or the texture is missing.
std::string GameRAClick::palavra(const ListaRA& pergunta) const {
    const SceneObject* pedido = scene() != nullptr ? scene()->findIncludingInactive(pergunta.StrObj) : nullptr;
    const auto* figura = pedido != nullptr ? pedido->getComponentInChildren<MeshRenderer>(true) : nullptr;
    return figura != nullptr && figura->texture ? figura->texture->name() : pergunta.StrObj;
}

// The answer is right when the tapped object's name equals StrObj exactly. The lock stays closed
// on both paths: after an error until tocarSomErro ends, after a right answer until the next
// prompt has been heard.
void GameRAClick::VerificaAcerto(SceneObject* obj) {
    LiberaClique = false;
    const ListaRA* pergunta = perguntaAtual();
    if (obj == nullptr || pergunta == nullptr) {
        return;
    }
    // Kept before daVida can set the object moving, since acalma may put it back here.
    posInicial = obj->localPosition();
    Log::info("OBJ > " + obj->name() + " RESP: " + pergunta->StrObj);
    const bool acerto = obj->name() == pergunta->StrObj;
    Progresso::RespostaRA(NumDidaticoRA, acerto, palavra(*pergunta));
    if (!acerto) {
        startRoutine(tocarSomErro());
        return;
    }
    guardaObj = obj->handle();
    toca(SomAcerto);
    daVida(*pergunta, *obj);
    startRoutine(tempoProxRodada());
}

// The switches are independent, so one question may use several of them at once.
void GameRAClick::daVida(const ListaRA& pergunta, SceneObject& obj) {
    auto* animator = obj.getComponent<Animator>();
    if (pergunta.Animator && animator != nullptr) {
        animator->setEnabled(true);
    }
    if (Animator* outro = pergunta.ObjAnim.get()) {
        outro->setBool("Action", true);
    }
    if (!pergunta.StrAnimacao.empty() && animator != nullptr) {
        animator->setBool(pergunta.StrAnimacao, true);
        animator->setEnabled(true);
    }
    if (pergunta.AudioObj) {
        liga<AudioPlayer>(&obj, true);
    }
    if (SceneObject* extra = pergunta.Obj.get()) {
        extra->setActive(true);
    }
    if (pergunta.AtivarScript) {
        SceneObject* alvo = scene() != nullptr ? scene()->find(pergunta.StrObj) : nullptr;
        if (alvo == nullptr || alvo->getComponent<MBRTween>() == nullptr) {
            Log::warning(object().path() + ": no active " + pergunta.StrObj + " with an MBRTween to switch on");
        }
        liga<MBRTween>(alvo, true);
    }
    if (SceneObject* efeito = Efeito.get()) {
        efeito->setActive(true);
    }
}

// The round does not change: the same prompt follows the error sound. With 1 second of error sound
// and a 3 second prompt, taps open again after 4 seconds.
Routine GameRAClick::tocarSomErro() {
    toca(SomErro);
    co_await wait(duracao(SomErro));
    if (const ListaRA* pergunta = perguntaAtual()) {
        toca(pergunta->Audio);
        co_await wait(duracao(pergunta->Audio));
    }
    LiberaClique = true;
}

// The order matters: acalma needs the old question and guardaObj, so it runs before the handle is
// reset and the round advances. With Tempo at 2, the next prompt sounds 2 + 0.5 = 2.5 seconds
// after the right tap. After the last question no routine starts, so the lock stays closed.
Routine GameRAClick::tempoProxRodada() {
    co_await wait(Tempo);
    if (const ListaRA* pergunta = perguntaAtual()) {
        acalma(*pergunta);
    }
    guardaObj.reset();
    partida.ProxRodada();
    if (const ListaRA* proxima = perguntaAtual()) {
        startRoutine(tocarAudio(proxima->Audio));
        co_return;
    }
    partida.Conclui(CanvasRecompensa, NumDidaticoRA);
}

void GameRAClick::acalma(const ListaRA& pergunta) {
    SceneObject* obj = guardaObj.get();
    auto* animator = obj != nullptr ? obj->getComponent<Animator>() : nullptr;
    // The position is restored only for questions that also name an extra object in Obj.
    if (pergunta.Obj && obj != nullptr) {
        obj->setLocalPosition(posInicial);
    }
    if (!pergunta.StrAnimacao.empty() && animator != nullptr) {
        // Either the animator is switched off, or its flag is cleared and it is sent to Idle.
        if (pergunta.NaoVoltarIdle) {
            animator->setEnabled(false);
            animator->play(pergunta.StrAnimacao, 1);
        } else {
            animator->setBool(pergunta.StrAnimacao, false);
            animator->setBool("Idle", true);
        }
    }
    if (Animator* outro = pergunta.ObjAnim.get()) {
        outro->setBool("Action", false);
    }
    if (pergunta.AudioObj) {
        liga<AudioPlayer>(obj, false);
    }
    if (pergunta.AtivarScript) {
        liga<MBRTween>(obj, false);
    }
    if (SceneObject* efeito = Efeito.get()) {
        efeito->setActive(false);
    }
}

void GameRAClick::Ajuda() {
    PartidaRA::Ajuda(CanvasTitulo);
}

void GameRAClick::Fechar() {
    partida.VoltaAoDidatico(CanvasLoading, NumDidatico);
}

void GameRAClick::MsgErroCamera() {
    // The player is looked up on the object named "Controle", not on this one; if either is
    // missing, null is passed on.
    SceneObject* controle = scene() != nullptr ? scene()->find("Controle") : nullptr;
    partida.TrocaPorGemea(controle != nullptr ? controle->getComponent<AudioPlayer>() : nullptr,
                          CanvasLoading, NumDidatico);
}

} // namespace lumora::app
