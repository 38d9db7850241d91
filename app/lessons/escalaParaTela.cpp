/*
 * Collects the UI rectangles once at start and scales them by screen width; later size changes
 * apply only the ratio between factors, so xScale must hold the factor last applied.
 */
#include "app/lessons/escalaParaTela.h"

#include "engine/core/Engine.h"

namespace lumora::app {

void escalaParaTela::onStart() {
    xScale = static_cast<float>(engine().screen().width) / larguraReferencia;
    escalados_.push_back(object().handle());
    for (SceneObject* o : object().descendants(false)) {
        escalados_.push_back(o->handle());
    }
    for (const auto& alvo : escalados_) {
        escala(*alvo.get(), xScale);
    }
}

void escalaParaTela::onScreenChanged() {
    const float novo = static_cast<float>(engine().screen().width) / larguraReferencia;
    // A factor of 0 would flatten the rectangles beyond recovery by any later ratio.
    if (novo <= 0 || xScale <= 0) {
        return;
    }
    for (const auto& alvo : escalados_) {
        if (SceneObject* o = alvo.get()) {
            // From width 1104 to 2208 the factor goes from 0.5 to 1, so rectangles double.
            escala(*o, novo / xScale);
        }
    }
    xScale = novo;
}

void escalaParaTela::escala(SceneObject& alvo, float fator) {
    UiRect* rect = alvo.uiRect();
    if (rect == nullptr) {
        return;
    }
    rect->anchoredPosition = rect->anchoredPosition * fator;
    rect->sizeDelta = rect->sizeDelta * fator;
}

} // namespace lumora::app
