#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// On start and whenever the screen changes size, makes the canvas scaler on its own object follow
// the screen's height on very wide screens (width at least twice the height) and its width otherwise.
class ajustaCanvas : public Component {
public:
    Handle<SceneObject> CanvasGame;

    // The width-or-height match for a screen: 1 (height) or 0 (width); 0 for a height of 0.
    static float matchPara(int largura, int altura);

    void onStart() override;
    void onScreenChanged() override { ajusta(); }

    static void describe(TypeTable<ajustaCanvas>& t) { t.field("CanvasGame", &ajustaCanvas::CanvasGame); }

private:
    void ajusta();
};

} // namespace lumora::app
