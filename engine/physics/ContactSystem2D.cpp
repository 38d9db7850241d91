/*
 * Finds the pairs of 2D boxes that touch at this step and hands them to the tracker, which works
 * out what began or ended. Boxes are gathered afresh, sorted by left edge and swept, so distant
 * pairs are skipped cheaply.
 */
#include "engine/physics/ContactSystem2D.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EnabledColliders.h"

#include <algorithm>
#include <cmath>

namespace lumora {
void ContactSystem2D::step(Scene& scene) {
    entries_.clear();
    forEachEnabledCollider<BoxCollider2D>(scene, [this](BoxCollider2D& c) {
        // An empty box touches nothing; one that is not a number would break the sort.
        const Rect box = c.worldBox();
        if (box.width > 0 && box.height > 0 && std::isfinite(box.x) && std::isfinite(box.y)) {
            entries_.push_back({&c, box});
        }
    });

    // Sweep along x: only boxes whose x ranges overlap are compared.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.box.x < b.box.x; });
    std::vector<ContactPair> touching;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& a = entries_[i];
        const float right = a.box.x + a.box.width;
        // The sort lets the first box starting at or past the right edge end the search. If a
        // spans 0 to 2, a box starting at 1 is compared and one starting at 2 stops the loop.
        for (std::size_t j = i + 1; j < entries_.size() && entries_[j].box.x < right; ++j) {
            const Entry& b = entries_[j];
            if (&a.collider->object() == &b.collider->object() ||
                (!a.collider->isTrigger && !b.collider->isTrigger) || !a.box.overlaps(b.box)) {
                continue;
            }
            touching.push_back({tracker_.sideOf(a.collider->object(), a.collider->serial()),
                                tracker_.sideOf(b.collider->object(), b.collider->serial())});
        }
    }
    // Runs even with no pairs, since that is how the last contacts get reported as ended.
    tracker_.update(std::move(touching));
}

} // namespace lumora
