/*
 * Moves the scale, position, rotation, alpha and fill of one target, each through its own
 * coroutine: set the start value unless doEstadoAtual is true, wait the delay, then hand over to a
 * tween or fade, or step the fill tick by tick. Enabling gives an empty `go` a target and starts
 * the routines whose record is active; the fun_ methods start one each. Virtual hooks choose
 * anchored or local position and decide whether position and rotation swap their ends and start
 * again. The routines share the records and `go`, so two running on one record affect each other.
 */
#include "app/anim/PropertyAnimation.h"

#include "engine/core/Log.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace lumora::app {
namespace {

// Turns a missing component into an error naming the object and `what`, so callers can use the
// reference without a null check.
template <typename C> C& required(SceneObject& object, const char* what) {
    C* found = object.getComponent<C>();
    if (found == nullptr) {
        throw std::runtime_error(object.path() + " has no " + what);
    }
    return *found;
}

void requireRect(const SceneObject& object) {
    if (!object.hasUiRect()) {
        throw std::runtime_error(object.path() + " has no UI rectangle");
    }
}

std::vector<float> values(Vec3 v) {
    return {v.x, v.y, v.z};
}

} // namespace

SceneObject& PropertyAnimation::target() const {
    SceneObject* o = go.get();
    if (o == nullptr) {
        throw std::runtime_error("the target object (go) of " + object().path() + " is empty");
    }
    return *o;
}

void PropertyAnimation::onEnabled() {
    if (!go) {
        go = object().handle();
    }
    if (escala.ativo) {
        fun_escala();
    }
    if (posicao.ativo) {
        fun_posicao();
    }
    if (rotacao.ativo) {
        fun_rotacao();
    }
    if (varAlpha.ativo) {
        // The enable fade never hides the target; only a direct call can ask for that.
        fun_alpha(false);
    }
}

void PropertyAnimation::fun_escala() {
    startRoutine(scaleRoutine());
}
void PropertyAnimation::fun_posicao() {
    startRoutine(positionRoutine());
}
void PropertyAnimation::fun_rotacao() {
    startRoutine(rotationRoutine());
}
void PropertyAnimation::fun_alpha(bool ocultarObj) {
    startRoutine(alphaRoutine(ocultarObj));
}
void PropertyAnimation::fun_fill() {
    startRoutine(fillRoutine());
}

Routine PropertyAnimation::scaleRoutine() {
    if (!escala.doEstadoAtual) {
        target().setLocalScale(escala.inicio);
    }
    co_await wait(escala.espera);
    scaleTweenStarting();
    tweenProperty(target(), "localScale", values(escala.destino), escala.tempo, escala.tipo);
}

Routine PropertyAnimation::positionRoutine() {
    if (!posicao.doEstadoAtual) {
        SceneObject& o = target();
        if (positionIsAnchored()) {
            requireRect(o);
            o.setAnchoredPosition(posicao.inicio.xy());
        } else {
            o.setLocalPosition(posicao.inicio);
        }
    }
    co_await wait(posicao.espera);
    SceneObject& o = target();
    // Kept in a local so the wait below matches the tween even if posicao.tempo changes while it
    // runs.
    const float leg = posicao.tempo;
    if (positionIsAnchored()) {
        requireRect(o);
        tweenProperty(o, "anchoredPosition", {posicao.destino.x, posicao.destino.y}, leg, posicao.tipo);
    } else {
        tweenProperty(o, "localPosition", values(posicao.destino), leg, posicao.tipo);
    }
    if (!hasReturnLegs()) {
        co_return;
    }
    co_await wait(leg);
    // Asked only after the leg has ended, so turning looping off midway lets the object finish its
    // way and stop there.
    if (!looping()) {
        co_return;
    }
    Log::info("posicao Loop");
    // With inicio 0 and destino 5 the next leg runs to 0, the one after to 5. The way back ends at
    // the record's inicio, even if doEstadoAtual let the first leg start elsewhere.
    std::swap(posicao.inicio, posicao.destino);
    fun_posicao();
}

Routine PropertyAnimation::rotationRoutine() {
    if (!rotacao.doEstadoAtual) {
        target().setEulerAngles(rotacao.inicio);
    }
    co_await wait(rotacao.espera);
    const float leg = rotacao.tempo;
    tweenProperty(target(), "rotation", values(rotacao.destino), leg, rotacao.tipo);
    if (!hasReturnLegs()) {
        co_return;
    }
    co_await wait(leg);
    if (!looping()) {
        co_return;
    }
    Log::info("rotacao Loop");
    std::swap(rotacao.inicio, rotacao.destino);
    fun_rotacao();
}

Routine PropertyAnimation::alphaRoutine(bool ocultarObj) {
    if (!varAlpha.doEstadoAtual) {
        // A fade of no length sets the drawn alpha at once.
        required<Graphic>(target(), "UI widget").crossFadeAlpha(varAlpha.inicio, 0);
    }
    co_await wait(varAlpha.espera);
    SceneObject& o = target();
    // A target hidden by an earlier fade has to be active again before its alpha moves.
    o.setActive(true);
    Graphic& widget = varAlpha.imagemRaw ? static_cast<Graphic&>(required<RawImage>(o, "raw image"))
                                         : static_cast<Graphic&>(required<Image>(o, "image"));
    widget.crossFadeAlpha(varAlpha.destino, varAlpha.tempo);
    if (!ocultarObj) {
        co_return;
    }
    co_await wait(varAlpha.tempo);
    target().setActive(false);
}

Routine PropertyAnimation::fillRoutine() {
    if (!preencherFill.doEstadoAtual) {
        required<Image>(target(), "image").fillAmount = std::clamp(preencherFill.inicio, 0.0F, 1.0F);
    }
    co_await wait(preencherFill.espera);
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones.
    if (!(preencherFill.tempo > 0)) {
        // A step of zero would tick every frame forever and add nothing.
        Log::warning("fill of " + object().path() + " not run: its step (tempo) must be above 0");
        co_return;
    }
    // As many ticks as there are whole numbers below 1 / tempo, counted in single precision.
    const float ticks = 1.0F / preencherFill.tempo;
    // A step of 0.25 gives 4 ticks; 0.4 gives 2.5, so i runs 0, 1, 2 and from empty the fill goes
    // 0.4, 0.8, 1, the last cut by the clamp. The count is fixed before the loop, while step and
    // spacing follow later changes of tempo.
    for (long i = 0; static_cast<float>(i) < ticks; ++i) {
        co_await wait(preencherFill.tempo / 100.0F);
        Image& image = required<Image>(target(), "image");
        image.fillAmount = std::clamp(image.fillAmount + preencherFill.tempo, 0.0F, 1.0F);
    }
}

} // namespace lumora::app
