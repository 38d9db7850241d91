#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec3.h"
#include "engine/physics/CreationSerial.h"
#include "engine/physics/OrientedBox.h"

namespace lumora {

// A 3D box in the object's local space, placed and turned with the object. Ray casts hit it;
// as a trigger (a volume) it reports contacts with the boxes that enter and leave it.
class BoxCollider3D : public Component {
public:
    Vec3 center;
    Vec3 size{1, 1, 1};
    bool isTrigger = false;

    // The box in world space. A parent scaled unevenly under a rotation would shear the box;
    // it is taken with the object's world scale instead.
    OrientedBox worldBox() const;
    std::uint64_t serial() const { return serial_.value; }

    template <typename Table>
    static void describe(Table& t) {
        t.field("center", &BoxCollider3D::center)
            .field("size", &BoxCollider3D::size)
            .field("isTrigger", &BoxCollider3D::isTrigger);
    }

private:
    CreationSerial serial_;
};

} // namespace lumora
