#pragma once

#include "engine/core/Color.h"
#include "engine/core/ColorTarget.h"
#include "engine/core/Component.h"
#include "engine/core/Vec2.h"
#include "engine/data/TypeTable.h"
#include "engine/render/Texture.h"

#include <memory>

namespace lumora {

class Camera;
class Renderer;

// A picture in world space in the object's x-y plane, its pivot on the object: (0.5, 0.5), the
// default, centres it; (0, 0) puts its lower-left corner there (a pencil's tip under the pointer).
// Its size in world units is the picture's pixels divided by pixelsPerUnit. Sprites and polylines are drawn in
// rising sortingOrder; equal orders keep hierarchy order.
class SpriteRenderer : public Component, public ColorTarget {
public:
    std::shared_ptr<Texture> sprite;
    Color color = Color::white();
    int sortingOrder = 0;
    bool flipX = false;
    bool flipY = false;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5F, 0.5F};

    // Width and height in the object's local units; zero without a sprite.
    Vec2 size() const;
    // Draws through `camera`; nothing when a corner lies outside its near and far planes.
    void draw(Renderer& renderer, const Camera& camera) const;

    Color currentColor() const override { return color; }
    void setColor(Color c) override { color = c; }

    static void describe(TypeTable<SpriteRenderer>& t) {
        t.field("sprite", &SpriteRenderer::sprite)
            .field("color", &SpriteRenderer::color)
            .field("sortingOrder", &SpriteRenderer::sortingOrder)
            .field("flipX", &SpriteRenderer::flipX)
            .field("flipY", &SpriteRenderer::flipY)
            .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit)
            .field("pivot", &SpriteRenderer::pivot);
    }
};

} // namespace lumora
