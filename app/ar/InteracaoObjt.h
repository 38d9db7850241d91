#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// On each tappable object of the AR click game (beside its 3D collider): hands a tap to the
// scene's GameRAClick, unless a tap or a prompt is already under way.
class InteracaoObjt : public Component {
public:
    void onPointerTap(const PointerEvent& event) override;

    static void describe(TypeTable<InteracaoObjt>& /*t*/) {}
};

} // namespace lumora::app
