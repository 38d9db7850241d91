#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// On start, scales the rectangles of its object and of every active descendant to the screen
// width: positions and sizes times width / 2208, both axes by the width's factor.
class escalaParaTela : public Component {
public:
    float xScale = 1;

    static constexpr float larguraReferencia = 2208;

    void onStart() override;

    static void describe(TypeTable<escalaParaTela>& t) { t.field("xScale", &escalaParaTela::xScale); }

private:
    void escala(SceneObject& alvo) const;
};

} // namespace lumora::app
