#include "app/lessons/escalaParaTela.h"

#include "engine/core/Engine.h"

namespace lumora::app {

void escalaParaTela::onStart() {
    xScale = static_cast<float>(engine().screen().width) / larguraReferencia;
    escala(object());
    for (SceneObject* o : object().descendants(false)) {
        escala(*o);
    }
}

void escalaParaTela::escala(SceneObject& alvo) const {
    UiRect* rect = alvo.uiRect();
    if (rect == nullptr) {
        return;
    }
    rect->anchoredPosition = rect->anchoredPosition * xScale;
    rect->sizeDelta = rect->sizeDelta * xScale;
}

} // namespace lumora::app
