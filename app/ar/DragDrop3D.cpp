/*
 * Lets pointer 0 pick up a tagged object and carry it, then settles a right answer in its final
 * place. Samples flow from UiInput through onFrame to press, move and release, and a contact that
 * ends after the release goes to JogosRA::VerificaAcerto for the verdict. Each enabled component
 * reads the same samples, so several may hold the same hit in getTarget, but on release each one
 * moves only its own object home. JogosRA::PodeArrastar gates the pointer handling, and the
 * routines here close it while an error pause or a placement runs.
 */
#include "app/ar/DragDrop3D.h"

#include "app/anim/MBRTween.h"
#include "app/ar/JogosRA.h"
#include "engine/animation/Animator.h"
#include "engine/animation/SimpleAnimation.h"
#include "engine/core/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/Physics3D.h"
#include "engine/ui/UiInput.h"

namespace lumora::app {

void DragDrop3D::onStart() { posInicial = object().localPosition(); }

JogosRA* DragDrop3D::jogo() const {
    Scene* cena = object().scene();
    return cena != nullptr ? cena->findComponent<JogosRA>() : nullptr;
}

// While PodeArrastar is false the samples of the frame are passed over, not kept for later. Other
// fingers are skipped, so a second touch can neither grab nor drop anything.
void DragDrop3D::onFrame() {
    JogosRA* host = jogo();
    auto* ui = engine().findService<UiInput>();
    Camera* camera = Camera::main(engine().activeScene());
    if (host == nullptr || !host->PodeArrastar || ui == nullptr || camera == nullptr) {
        return;
    }
    for (const PointerSample& s : ui->frameSamples()) {
        if (s.pointerId != 0) {
            continue;
        }
        switch (s.phase) {
        case PointerSample::Phase::Down:
            // A press on a button is the button's, not a grab of what lies behind it.
            if (ui->hitTest(s.position) == nullptr) {
                pressiona(s.position, *camera);
            }
            break;
        case PointerSample::Phase::Move:
            arrasta(s.position, *camera);
            break;
        case PointerSample::Phase::Up:
            solta();
            break;
        }
    }
}

void DragDrop3D::pressiona(Vec2 ponto, const Camera& camera) {
    auto* fisica = engine().findService<Physics3D>();
    const auto hit = fisica != nullptr ? fisica->raycastFromScreen(ponto) : std::nullopt;
    if (!hit) {
        return;
    }
    getTarget = hit->object->handle();
    if (hit->object->tag() != "ObjetosArrastar") {
        return;
    }
    isMouseDragging = true;
    // The screen z is the depth that every later move reuses. The offset keeps the grabbed spot
    // under the finger: with the object at x 2.0 and the press at 1.7 it is 0.3, so a finger at
    // 2.5 puts the object at 2.8.
    positionOfScreen = camera.worldToScreen(hit->object->position());
    offsetValue = hit->object->position() - camera.screenToWorld({ponto.x, ponto.y, positionOfScreen.z});
}

void DragDrop3D::arrasta(Vec2 ponto, const Camera& camera) {
    if (!isMouseDragging) {
        return;
    }
    if (SceneObject* alvo = getTarget.get()) {
        alvo->setPosition(camera.screenToWorld({ponto.x, ponto.y, positionOfScreen.z}) + offsetValue);
    }
}

void DragDrop3D::solta() {
    // Cleared before the move home, because onContactEnd ignores contacts that end during a drag,
    // and the move home is what ends the contact to be judged.
    isMouseDragging = false;
    getTarget.reset();
    object().setLocalPosition(posInicial);
}

void DragDrop3D::onEnabled() {
    if (acertou) {
        return;
    }
    // The page came back: whatever was carried when it went is home again.
    if (SceneObject* alvo = getTarget.get(); alvo != nullptr && alvo->name() == object().name()) {
        object().setLocalPosition(posInicial);
    }
    isMouseDragging = false;
    getTarget.reset();
}

void DragDrop3D::onContactEnd(const Contact& contact) {
    if (isMouseDragging || contact.otherTag != "Colisor" || !ObjetoCerto || contact.other == nullptr) {
        return;
    }
    JogosRA* host = jogo();
    if (host == nullptr) {
        return;
    }
    if (!host->VerificaAcerto(object().name(), contact.other->name())) {
        // Started on the host, so the routine that reopens dragging does not hang on this object
        // staying active.
        host->startRoutine(pausaDeErro(host));
        return;
    }
    acerto(*host);
}

Routine DragDrop3D::pausaDeErro(JogosRA* host) {
    host->PodeArrastar = false;
    co_await wait(pausaErro);
    host->PodeArrastar = true;
}

void DragDrop3D::acerto(JogosRA& host) {
    // Set before anything else so that a later onEnabled returns early and leaves the placed
    // object alone.
    acertou = true;
    setEnabled(false);
    if (auto* caixa = getComponent<BoxCollider3D>()) {
        caixa->setEnabled(false);
    }
    // VerificaAcerto has just set these two flags for this question. The tween is tried only when
    // both are false, not when the chosen animator is absent.
    if (host.AnimacaoAnimator) {
        if (auto* animator = getComponent<Animator>()) {
            animator->setEnabled(true);
            animator->setBool("Action", true);
        }
    } else if (host.AnimacaoAnimation) {
        if (auto* animacao = getComponent<SimpleAnimation>()) {
            animacao->setEnabled(true);
            animacao->play();
        }
    } else if (auto* tween = getComponent<MBRTween>()) {
        tween->setEnabled(true);
    }
    if (SceneObject* lugar = PosCerto.get()) {
        object().setLocalPosition(lugar->localPosition());
    }
    guardaObj = object().handle();
    // On the host, which stays active: a page lost meanwhile must not leave the game stuck.
    host.startRoutine(posiciona(&host));
}

// Keeps its own handles, so either object may vanish during the wait and the round still moves on.
// Dragging stays closed for 0.5 + 0.5 = 1 second and is not reopened here: the next prompt does
// that in JogosRA::TocarSom.
Routine DragDrop3D::posiciona(JogosRA* host) {
    Handle<SceneObject> objeto = object().handle();
    Handle<SceneObject> lugar = PosCerto;
    host->PodeArrastar = false;
    co_await wait(meioPosicionamento);
    if (objeto && lugar) {
        objeto->setLocalPosition(lugar->localPosition());
        objeto->setLocalRotation(lugar->localRotation());
        objeto->setLocalScale(lugar->localScale());
    }
    co_await wait(meioPosicionamento);
    host->ProxRodada();
}

} // namespace lumora::app
