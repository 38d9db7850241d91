/*
 * Turns pointer drags and trigger contacts into drops. Contacts with tagged targets are listed
 * while they last, and the release chooses one of them before the object moves back. The contact
 * end caused by that move, if it comes soon enough, confirms the drop. The pair is then recorded
 * in UteisDidaticos before EventoSoltar runs, so listeners can read it there.
 */
#include "app/lessons/games/ArrastarSoltar.h"

#include "app/lessons/UteisDidaticos.h"
#include "app/lessons/games/InfosDidaticos.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"

#include <algorithm>
#include <optional>

namespace lumora::app {
namespace {
constexpr const char* tagAlvo = "Colisor";

float areaComum(const Rect& a, const Rect& b) {
    const float largura = std::min(a.max().x, b.max().x) - std::max(a.min().x, b.min().x);
    const float altura = std::min(a.max().y, b.max().y) - std::max(a.min().y, b.min().y);
    // Boxes spanning x 0 to 10 and 6 to 16, both 10 high, share 4 * 10 = 40. Both extents are
    // tested because two negative ones would multiply into a positive area.
    return largura > 0 && altura > 0 ? largura * altura : 0;
}

// The union of the enabled boxes of an object, or nothing.
std::optional<Rect> caixaDe(const SceneObject& objeto) {
    std::optional<Rect> caixa;
    for (const auto* colisor : objeto.getComponents<BoxCollider2D>()) {
        if (!colisor->enabled()) {
            continue;
        }
        const Rect r = colisor->worldBox();
        if (!caixa) {
            caixa = r;
            continue;
        }
        const Vec2 lo{std::min(caixa->x, r.x), std::min(caixa->y, r.y)};
        const Vec2 hi{std::max(caixa->max().x, r.max().x), std::max(caixa->max().y, r.max().y)};
        caixa = Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    return caixa;
}
} // namespace

void ArrastarSoltar::onStart() {
    if (!FicaPosicao) {
        Volta = object().handle();
    }
}

void ArrastarSoltar::onDisabled() {
    tocando_.clear();
    alvoSoltura_.reset();
    arrastando_ = false;
}

void ArrastarSoltar::onDragBegin(const PointerEvent& /*event*/) {
    if (goPrincipal && object().parent() != nullptr) {
        object().parent()->setAsLastSibling();
    }
    object().setAsLastSibling();
    // Saved even while dragging is blocked, since the release may still put the object back here.
    posIni_ = object().position();
    alvoSoltura_.reset();
}

void ArrastarSoltar::onDragStep(const PointerEvent& event) {
    if (BloqueiaArrastar) {
        return;
    }
    arrastando_ = true;
    if (GameDescer) {
        InfosDidaticos::BloqueiaDescida = true;
    }
    if (SegueCursor) {
        object().setPosition({event.position.x, event.position.y, 0});
        return;
    }
    const float dx = somenteY ? XFixo : event.delta.x;
    object().setPosition(object().position() + Vec3{dx, event.delta.y, 0});
}

void ArrastarSoltar::onDragEnd(const PointerEvent& event) {
    arrastando_ = false;
    if (GameDescer) {
        InfosDidaticos::BloqueiaDescida = false;
    }
    // Must run before the object moves back, while its boxes still lie where it was released. A
    // cancelled drag leaves no target, so its contact end is no drop.
    alvoSoltura_ = event.cancelled ? Handle<SceneObject>() : alvoMaisSobreposto();
    passoSoltura_ = engine().physicsStepCount();
    if (Volta) {
        object().setPosition(posIni_);
    }
}

Handle<SceneObject> ArrastarSoltar::alvoMaisSobreposto() const {
    const std::optional<Rect> propria = caixaDe(object());
    Handle<SceneObject> melhor;
    // Starting below zero lets a touched target with no measurable overlap still be chosen; on
    // equal areas the target touched first wins.
    float maiorArea = -1;
    for (const auto& alvo : tocando_) {
        const SceneObject* vivo = alvo.get();
        if (vivo == nullptr) {
            continue;
        }
        const std::optional<Rect> caixa = caixaDe(*vivo);
        const float area = propria && caixa ? areaComum(*propria, *caixa) : 0;
        if (area > maiorArea) {
            maiorArea = area;
            melhor = alvo;
        }
    }
    return melhor;
}

void ArrastarSoltar::onContactBegin(const Contact& contact) {
    if (contact.other != nullptr && contact.otherTag == tagAlvo) {
        tocando_.push_back(contact.other->handle());
    }
}

void ArrastarSoltar::onContactEnd(const Contact& contact) {
    if (contact.other == nullptr) {
        return;
    }
    std::erase_if(tocando_, [&](const Handle<SceneObject>& h) { return h.get() == nullptr || h.get() == contact.other; });
    // Only the chosen target's contact end counts, and only in time: after a release at step 100,
    // an end at step 102 is a drop and one at 103 is not.
    if (contact.otherTag != tagAlvo || arrastando_ || alvoSoltura_.get() != contact.other ||
        engine().physicsStepCount() > passoSoltura_ + passosSoltura) {
        return;
    }
    // Cleared before the listeners run, so a further contact end cannot repeat this drop.
    alvoSoltura_.reset();
    UteisDidaticos::Colidiu(contact.other, &object());
    EventoSoltar.invoke();
}

} // namespace lumora::app
