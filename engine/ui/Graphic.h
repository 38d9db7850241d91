#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/data/TypeTable.h"

namespace lumora {

// The drawer handles each kind its own way.
enum class GraphicKind { Image, RawImage, Text };

// Something the UI draws in its rectangle: an image, a raw image, a text. Graphics whose
// raycastTarget is on are what pointer presses hit.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;

    // Fades the drawn alpha linearly from its current value to `targetAlpha` over `seconds` of game time.
    // The fade multiplies `color`; it does not change it.
    void crossFadeAlpha(float targetAlpha, double seconds);
    float fadeAlpha() const;
    // A multiplier set by the control that owns this graphic (a button's press and disabled looks).
    void setStateTint(Color tint) { stateTint_ = tint; }
    // The colour as drawn: color, the state tint and the cross-fade.
    Color drawColor() const;

    // True when the screen point falls inside the rectangle (rotation and scale included).
    bool containsScreenPoint(Vec2 point) const;

    virtual GraphicKind kind() const = 0;

protected:
    template <typename T>
    static void describeGraphic(TypeTable<T>& t) {
        t.field("color", static_cast<Color T::*>(&Graphic::color))
            .field("raycastTarget", static_cast<bool T::*>(&Graphic::raycastTarget));
    }

private:
    double now() const;

    Color stateTint_ = Color::white();
    float fadeFrom_ = 1;
    float fadeTo_ = 1;
    double fadeStart_ = 0;
    double fadeSeconds_ = 0;
};

} // namespace lumora
