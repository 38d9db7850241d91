/*
 * Picks the canvas scaler's match from the screen's proportions; without a scaler it only logs.
 */
#include "app/lessons/ajustaCanvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"

namespace lumora::app {

float ajustaCanvas::matchPara(int largura, int altura) {
    // A 2400 by 1200 screen gives 1 and 2399 by 1200 gives 0; without the height test, a height of
    // 0 would pass as very wide.
    return altura > 0 && largura >= 2 * altura ? 1.0F : 0.0F;
}

void ajustaCanvas::onStart() {
    CanvasGame = object().handle();
    ajusta();
}

void ajustaCanvas::ajusta() {
    auto* scaler = getComponent<CanvasScaler>();
    if (scaler == nullptr) {
        Log::error("ajustaCanvas: " + object().path() + " has no CanvasScaler");
        return;
    }
    const Screen& tela = engine().screen();
    scaler->matchWidthOrHeight = matchPara(tela.width, tela.height);
}

} // namespace lumora::app
