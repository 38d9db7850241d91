#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// Draws the graphics of its object a second time underneath, moved by effectDistance (canvas
// units, y up) and in effectColor: a drop shadow. Its alpha multiplies the graphic's own.
// Switching the component off removes the shadow.
class Shadow : public Component {
public:
    Color effectColor{0, 0, 0, 0.5F};
    Vec2 effectDistance{1, -1};

    static void describe(TypeTable<Shadow>& t) {
        t.field("effectColor", &Shadow::effectColor).field("effectDistance", &Shadow::effectDistance);
    }
};

} // namespace lumora
