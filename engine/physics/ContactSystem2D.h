#pragma once

#include "engine/core/Rect.h"
#include "engine/physics/ContactTracker.h"

#include <vector>

namespace lumora {

class BoxCollider2D;
class Scene;

// Trigger contacts between 2D boxes, found at every physics step (installPhysics runs it).
// A pair counts when the boxes overlap (touching edges do not), they sit on different objects,
// and at least one of them is a trigger. Only enabled colliders on active objects take part;
// one that is switched off, deactivated or destroyed ends its contacts at the next step.
class ContactSystem2D {
public:
    void step(Scene& scene);
    std::size_t contactCount() const { return tracker_.contactCount(); }

private:
    struct Entry {
        BoxCollider2D* collider;
        Rect box;
    };

    ContactTracker tracker_{false};
    std::vector<Entry> entries_; // kept between steps to avoid reallocating
};

} // namespace lumora
