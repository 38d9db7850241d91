#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/data/TypeTable.h"
#include "engine/render/PolylineRenderer.h"

namespace lumora::app {

// A drip running down from a stroke: a two-point line whose lower end slides towards its target
// and narrows, eased by the smoothed frame time. It stops once there.
class PaintLine : public Component {
public:
    // Closer than this (world units) the drip has arrived.
    static constexpr float chegou = 0.001F;

    Handle<PolylineRenderer> lineRenderer;
    bool isLerping = false;
    float startWidth = 0;
    float endWidth = 0;
    float targetWidth = 0;
    float widthLerpSpeed = 0;
    float moveLerpSpeed = 0;
    Vec3 firstPoint;
    Vec3 secondPoint;
    Vec3 targetPoint;

    // Puts both ends on the first point, both widths at startWidth, and starts sliding.
    void Begin();
    void onFrame() override;

    PolylineRenderer* renderer();

    static void describe(TypeTable<PaintLine>& t) { t.field("lineRenderer", &PaintLine::lineRenderer); }
};

} // namespace lumora::app
