#pragma once

#include "engine/ui/LayoutGroup.h"

namespace lumora {

// Puts the active children side by side, left to right in child order, at their own sizes,
// `spacing` apart; the row and each child sit in the free space by childAlignment.
class HorizontalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;

    void arrange() override;

    static void describe(TypeTable<HorizontalLayoutGroup>& t) {
        describeLayout(t);
        t.field("spacing", &HorizontalLayoutGroup::spacing);
    }
};

} // namespace lumora
