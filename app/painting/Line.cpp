/*
 * Builds a stroke as points arrive. The setters store a value and push the whole style to the
 * renderer through apply, while AddPoint filters a point, keeps it in points, extends drawing_
 * through path_ or directly, and sends the renderer only the tail from the first index to refresh.
 */
#include "app/painting/Line.h"

#include "app/painting/PaintLine.h"
#include "app/painting/componenteProprio.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/Instantiate.h"

namespace lumora::app {

PolylineRenderer* Line::renderer() { return componenteProprio(lineRenderer, *this); }

void Line::onAwake() {
    // Starts the drip clock at creation, so the first drip comes no sooner than 0.25 s into the
    // stroke.
    previousTime = engine().time().gameTime;
    apply();
}

void Line::apply() {
    PolylineRenderer* line = renderer();
    if (line == nullptr) {
        return;
    }
    line->texture = material;
    line->startWidth = startWidth;
    line->endWidth = endWidth;
    line->setColor(color);
    line->sortingOrder = sortingOrder;
}

void Line::SetColor(Color value) {
    color = value;
    apply();
}

void Line::SetWidth(float start, float end) {
    startWidth = start;
    endWidth = end;
    apply();
}

void Line::SetMaterial(std::shared_ptr<Texture> value) {
    material = std::move(value);
    apply();
}

void Line::SetSortingOrder(int value) {
    sortingOrder = value;
    apply();
}

void Line::AddPoint(Vec3 point) {
    PolylineRenderer* line = renderer();
    if (line == nullptr) {
        return;
    }
    point.z = pointZPosition;
    if (points.size() >= 2 && (point - points.back()).length() < offsetBetweenPoints) {
        return;
    }
    points.push_back(point);
    const double now = engine().time().gameTime;
    if (createPaintLines && now - previousTime >= tempoEntreGotas) {
        previousTime = now;
        CreatePaintLine(point);
    }
    if (useBezier) {
        showFrom(path_.AppendPoint(points, escalaBezier, drawing_));
    } else {
        drawing_.push_back(point);
        showFrom(drawing_.size() - 1);
    }
}

void Line::showFrom(std::size_t first) {
    // Not tested for null because AddPoint, the only caller, has already done so.
    PolylineRenderer* line = renderer();
    line->setPositionCount(static_cast<int>(drawing_.size()));
    for (std::size_t i = first; i < drawing_.size(); ++i) {
        line->setPosition(static_cast<int>(i), drawing_[i]);
    }
}

void Line::CreatePaintLine(Vec3 point) {
    if (!paintLinePrefab) {
        return;
    }
    SceneObject* gota = instantiate(*paintLinePrefab, &object());
    if (gota == nullptr) {
        return;
    }
    gota->setName("PaintLine");
    auto* drip = gota->getComponent<PaintLine>();
    if (drip == nullptr) {
        return;
    }
    if (PolylineRenderer* line = drip->renderer()) {
        line->texture = material;
        line->setColor(color);
        line->sortingOrder = sortingOrder;
    }
    const float w = startWidth;
    const float queda = Random::range(0.2F, 1.3F);
    // For a stroke 0.2 wide, the drip starts between 0.04 and 0.14 wide and heads for 0.02 to
    // 0.08.
    drip->startWidth = Random::range(0.2F * w, 0.7F * w);
    drip->targetWidth = Random::range(0.1F * w, 0.4F * w);
    const float velocidade = Random::range(0.1F, 6.0F);
    drip->moveLerpSpeed = drip->widthLerpSpeed = velocidade;
    // Both ends begin at the stroke's point, so the drip has no length until it moves towards
    // targetPoint, 0.2 to 1.3 lower.
    drip->firstPoint = drip->secondPoint = point;
    drip->targetPoint = {point.x, point.y - queda, point.z};
    // Called last, once every field of the drip is set.
    drip->Begin();
}

} // namespace lumora::app
