#pragma once

#include "engine/core/Scene.h"

namespace lumora {

// Calls `visit` for each enabled collider of type T on the objects of the scene that are active
// in the hierarchy and not being destroyed, in hierarchy order.
template <typename T, typename Visit>
void forEachEnabledCollider(const Scene& scene, Visit&& visit) {
    scene.forEachObject(
        [&visit](SceneObject& o) {
            if (o.isDestroyQueued()) {
                return;
            }
            for (T* collider : o.getComponents<T>()) {
                if (collider->enabled()) {
                    visit(*collider);
                }
            }
        },
        false);
}

} // namespace lumora
