#pragma once

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Vec2.h"
#include "engine/physics/CreationSerial.h"

namespace lumora {

// A 2D box in the object's x-y plane that takes part in trigger contacts. On a UI object the box
// is centred on the rectangle; with useRectSize and no size given it is the rectangle's size and
// follows it when the layout changes it.
class BoxCollider2D : public Component {
public:
    Vec2 size;   // (0, 0): not given
    Vec2 offset; // from the rectangle's centre (the pivot on plain objects), local units
    bool isTrigger = true;
    bool useRectSize = true;

    // The size in local units that the box has now.
    Vec2 effectiveSize() const;
    // The axis-aligned bounds of the box's world corners (canvas space on UI objects).
    Rect worldBox() const;
    std::uint64_t serial() const { return serial_.value; }

    template <typename Table>
    static void describe(Table& t) {
        t.field("size", &BoxCollider2D::size)
            .field("offset", &BoxCollider2D::offset)
            .field("isTrigger", &BoxCollider2D::isTrigger)
            .field("useRectSize", &BoxCollider2D::useRectSize);
    }

private:
    CreationSerial serial_;
};

} // namespace lumora
