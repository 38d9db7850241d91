#pragma once

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"
#include "engine/render/Vertex.h"

#include <memory>
#include <span>
#include <vector>

namespace lumora {

class Camera;
class Renderer;

// A stroke through a list of points, drawn as one band of triangles with round joins at sharp
// turns and round ends. Width and colour run from the start values to the end values along the
// stroke's length; widths are in world units. The points are in world space, or with localSpace
// in the object's own space (moving, turning and scaling with it). An optional texture runs along the stroke
// (u) and across it (v). Sprites and polylines are drawn in rising sortingOrder; equal orders keep hierarchy
// order.
class PolylineRenderer : public Component, public ColorTarget {
public:
    float startWidth = 0.1F;
    float endWidth = 0.1F;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int sortingOrder = 0;
    bool localSpace = false;
    std::shared_ptr<Texture> texture;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // Grows with copies of the last point (the origin when empty) or drops points from the end.
    void setPositionCount(int count);
    void setPosition(int index, Vec3 point);
    Vec3 positionAt(int index) const;
    void setPositions(std::span<const Vec3> points);
    const std::vector<Vec3>& positions() const { return positions_; }

    // Both ends at once; reads back the start colour.
    Color currentColor() const override { return startColor; }
    void setColor(Color color) override { startColor = endColor = color; }

    // Draws through `camera`; nothing with fewer than two points or when a point lies outside
    // the camera's near and far planes. Reuses its buffers from frame to frame.
    void draw(Renderer& renderer, const Camera& camera);

    static void describe(TypeTable<PolylineRenderer>& t) {
        t.field("positions", &PolylineRenderer::positions_)
            .field("startWidth", &PolylineRenderer::startWidth)
            .field("endWidth", &PolylineRenderer::endWidth)
            .field("startColor", &PolylineRenderer::startColor)
            .field("endColor", &PolylineRenderer::endColor)
            .field("sortingOrder", &PolylineRenderer::sortingOrder)
            .field("localSpace", &PolylineRenderer::localSpace)
            .field("texture", &PolylineRenderer::texture);
    }

private:
    // One point of the stroke on the screen.
    struct Sample {
        Vec2 at;
        float halfWidth;
        Color color;
        float u;
    };

    void checkIndex(int index, const char* operation) const;
    bool project(const Camera& camera);
    void buildBand();
    void addFan(const Sample& centre, Vec2 from, float sweep);
    int addVertex(Vec2 at, const Sample& sample, float v);
    void addQuad(int a, int b, int c, int d);

    std::vector<Vec3> positions_;
    std::vector<Sample> samples_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace lumora
