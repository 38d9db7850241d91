/*
 * Eases the far end and width of a two-point line towards their targets, frame by frame. Begin
 * copies the points already in the fields to the renderer and raises isLerping; onFrame works only
 * while that flag is up and lowers it on arrival.
 */
#include "app/painting/PaintLine.h"

#include "app/painting/componenteProprio.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <cmath>

namespace lumora::app {

PolylineRenderer* PaintLine::renderer() { return componenteProprio(lineRenderer, *this); }

void PaintLine::Begin() {
    PolylineRenderer* line = renderer();
    if (line == nullptr) {
        return;
    }
    line->setPositionCount(2);
    line->setPosition(0, firstPoint);
    line->setPosition(1, secondPoint);
    line->startWidth = line->endWidth = startWidth;
    endWidth = startWidth;
    isLerping = true;
}

void PaintLine::onFrame() {
    PolylineRenderer* line = renderer();
    if (!isLerping || line == nullptr) {
        return;
    }
    const auto d = static_cast<float>(engine().time().smoothDeltaTime);
    // Held to 1 so a long frame cannot overshoot: speed 5 over 0.1 s closes half the gap, while
    // 0.3 s would give 1.5 and instead lands exactly on the target.
    const float move = std::clamp(moveLerpSpeed * d, 0.0F, 1.0F);
    const float widen = std::clamp(widthLerpSpeed * d, 0.0F, 1.0F);
    secondPoint.x += (targetPoint.x - secondPoint.x) * move;
    secondPoint.y += (targetPoint.y - secondPoint.y) * move;
    endWidth += (targetWidth - endWidth) * widen;
    // Easing only ever closes part of the gap: settle once it is too small to see.
    const float gap = std::hypot(targetPoint.x - secondPoint.x, targetPoint.y - secondPoint.y);
    if (gap < chegou && std::abs(targetWidth - endWidth) < chegou) {
        secondPoint.x = targetPoint.x;
        secondPoint.y = targetPoint.y;
        endWidth = targetWidth;
        isLerping = false;
    }
    line->setPosition(1, secondPoint);
    line->startWidth = startWidth;
    line->endWidth = endWidth;
}

} // namespace lumora::app
