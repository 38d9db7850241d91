#pragma once

#include "app/painting/BezierPath.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/data/Template.h"
#include "engine/data/TypeTable.h"
#include "engine/render/PolylineRenderer.h"
#include "engine/render/Texture.h"

#include <memory>
#include <vector>

namespace lumora::app {

// One stroke of the painting screen: the points the finger went through, drawn smoothed by a
// Bezier path on the PolylineRenderer of its object. Strokes of tools that drip spawn a drip
// (PaintLine) at most every 0.25 s.
class Line : public Component {
public:
    static constexpr double tempoEntreGotas = 0.25;
    static constexpr float escalaBezier = 0.15F;

    // The picture drawn across the stroke's width; none: plain colour.
    std::shared_ptr<Texture> material;
    Color color{0, 0, 1, 1};
    Handle<PolylineRenderer> lineRenderer;
    std::shared_ptr<Template> paintLinePrefab;
    float startWidth = 0.2F;
    float endWidth = 0.2F;
    float offsetBetweenPoints = 0.05F;
    float pointZPosition = 0;
    int sortingOrder = 0;
    bool useBezier = true;
    bool createPaintLines = false;
    std::vector<Vec3> points;
    double previousTime = 0;

    void onAwake() override;

    void SetColor(Color value);
    void SetWidth(float start, float end);
    void SetMaterial(std::shared_ptr<Texture> value);
    void SetSortingOrder(int value);
    // Adds a point of the finger's way (z replaced by pointZPosition) unless it lies within
    // offsetBetweenPoints of the last one; the second point is always kept.
    void AddPoint(Vec3 point);

    const std::vector<Vec3>& drawingPoints() const { return drawing_; }

    static void describe(TypeTable<Line>& t) {
        t.field("material", &Line::material)
            .field("color", &Line::color)
            .field("lineRenderer", &Line::lineRenderer)
            .field("paintLinePrefab", &Line::paintLinePrefab)
            .field("startWidth", &Line::startWidth)
            .field("endWidth", &Line::endWidth)
            .field("offsetBetweenPoints", &Line::offsetBetweenPoints)
            .field("pointZPosition", &Line::pointZPosition)
            .field("sortingOrder", &Line::sortingOrder)
            .field("useBezier", &Line::useBezier)
            .field("createPaintLines", &Line::createPaintLines);
    }

private:
    PolylineRenderer* renderer();
    void apply();
    void CreatePaintLine(Vec3 point);
    // Hands the renderer the drawing points from `first` on; those before it are unchanged.
    void showFrom(std::size_t first);

    BezierPath path_;
    std::vector<Vec3> drawing_;
};

} // namespace lumora::app
