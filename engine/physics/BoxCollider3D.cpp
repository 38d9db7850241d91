/*
 * Converts the collider's local centre and size into a world-space oriented box using the object's
 * transform.
 */
#include "engine/physics/BoxCollider3D.h"

#include "engine/core/SceneObject.h"

#include <cmath>

namespace lumora {

OrientedBox BoxCollider3D::worldBox() const {
    const SceneObject& o = object();
    const Quat turn = o.rotation();
    const Vec3 extent = size.scaled(o.lossyScale()) * 0.5F;
    // A negative scale would give negative half sizes, so their absolute values are used.
    return {o.transformPoint(center),
            {turn.rotate({1, 0, 0}), turn.rotate({0, 1, 0}), turn.rotate({0, 0, 1})},
            {std::abs(extent.x), std::abs(extent.y), std::abs(extent.z)}};
}

} // namespace lumora
