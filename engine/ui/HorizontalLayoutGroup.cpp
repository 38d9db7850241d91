/*
 * Lines children up from left to right by first summing their scaled widths and gaps, then walking
 * a cursor across the aligned row.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

#include "engine/core/SceneObject.h"

namespace lumora {

void HorizontalLayoutGroup::arrange() {
    const auto& children = activeChildren();
    if (children.empty()) {
        return;
    }
    const Rect area = innerRect();
    // The early return above matters here: size() is unsigned, so 0 - 1 would wrap to a huge
    // count.
    float total = spacing * static_cast<float>(children.size() - 1);
    for (SceneObject* c : children) {
        total += c->rectSize().x * c->localScale().x;
    }
    const Vec2 align = alignmentFactors(childAlignment);
    float x = area.x + (area.width - total) * align.x;
    for (SceneObject* c : children) {
        const Vec2 size{c->rectSize().x * c->localScale().x, c->rectSize().y * c->localScale().y};
        placeChild(*c, {x, area.y + (area.height - size.y) * align.y});
        x += size.x + spacing;
    }
}

} // namespace lumora
