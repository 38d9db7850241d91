#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

#include <vector>

namespace lumora::app {

// On start, scales the rectangles of its object and of every active descendant to the screen
// width: positions and sizes times width / 2208, both axes by the width's factor. When the
// screen changes size, the same rectangles go from the old factor to the new one.
class escalaParaTela : public Component {
public:
    float xScale = 1;

    static constexpr float larguraReferencia = 2208;

    void onStart() override;
    void onScreenChanged() override;

    static void describe(TypeTable<escalaParaTela>& t) { t.field("xScale", &escalaParaTela::xScale); }

private:
    static void escala(SceneObject& alvo, float fator);

    std::vector<Handle<SceneObject>> escalados_;
};

} // namespace lumora::app
