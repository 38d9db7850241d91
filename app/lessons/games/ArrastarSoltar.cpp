#include "app/lessons/games/ArrastarSoltar.h"

#include "app/lessons/UteisDidaticos.h"
#include "app/lessons/games/InfosDidaticos.h"

namespace lumora::app {

void ArrastarSoltar::onStart() {
    if (!FicaPosicao) {
        Volta = object().handle();
    }
}

void ArrastarSoltar::onDragBegin(const PointerEvent& /*event*/) {
    if (goPrincipal && object().parent() != nullptr) {
        object().parent()->setAsLastSibling();
    }
    object().setAsLastSibling();
    posIni_ = object().position();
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

void ArrastarSoltar::onDragEnd(const PointerEvent& /*event*/) {
    arrastando_ = false;
    if (GameDescer) {
        InfosDidaticos::BloqueiaDescida = false;
    }
    if (Volta) {
        object().setPosition(posIni_);
    }
}

void ArrastarSoltar::onContactEnd(const Contact& contact) {
    if (contact.other == nullptr || contact.otherTag != "Colisor" || arrastando_) {
        return;
    }
    UteisDidaticos::Colidiu(contact.other, &object());
    EventoSoltar.invoke();
}

} // namespace lumora::app
