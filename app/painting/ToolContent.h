#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora::app {

// A palette entry: the colour strokes take when it is selected. Stamp entries carry an Image
// whose sprite is the stamp.
class ToolContent : public Component {
public:
    Color value = Color::white();

    static void describe(TypeTable<ToolContent>& t) { t.field("value", &ToolContent::value); }
};

} // namespace lumora::app
