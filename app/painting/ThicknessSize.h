#pragma once

#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// A width button: the stroke width in world units it selects.
class ThicknessSize : public Component {
public:
    float value = 0.2F;

    static void describe(TypeTable<ThicknessSize>& t) { t.field("value", &ThicknessSize::value); }
};

} // namespace lumora::app
