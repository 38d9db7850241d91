/*
 * Answers ray casts and finds trigger contacts among the enabled 3D boxes. Casts read the
 * colliders' world boxes afresh on each call and leave alone the entries that step builds. step
 * collects the boxes with their bounds, sorts them along x, narrows the pairs by bounds, runs the
 * exact box test last and hands the touching pairs to tracker_, which contactCount reads.
 */
#include "engine/physics/Physics3D.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider3D.h"
#include "engine/physics/EnabledColliders.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace lumora {
namespace {
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

std::optional<RayHit> Physics3D::raycast(const Ray& ray, float maxDistance) const {
    if (!finite(ray.origin) || !finite(ray.direction) || ray.direction.length() == 0) {
        throw std::invalid_argument("raycast: the ray needs a finite origin and a non-zero direction");
    }
    // Written as a negated test so that NaN is refused along with negative values; infinity
    // passes.
    if (!(maxDistance >= 0)) {
        throw std::invalid_argument("raycast: maxDistance must be 0 or more, got " +
                                    std::to_string(maxDistance));
    }
    // Unit length makes enterDistance give a world distance that can be compared with maxDistance:
    // directions (0, 0, 5) and (0, 0, 1) give the same hit.
    const Ray unit{ray.origin, ray.direction.normalized()};
    std::optional<RayHit> nearest;
    forEachEnabledCollider<BoxCollider3D>(engine_.activeScene(), [&](BoxCollider3D& c) {
        const auto distance = c.worldBox().enterDistance(unit);
        // On equal distances the strict comparison keeps the box visited first.
        if (distance && *distance <= maxDistance && (!nearest || *distance < nearest->distance)) {
            nearest = RayHit{&c.object(), &c, unit.at(*distance), *distance};
        }
    });
    return nearest;
}

std::optional<RayHit> Physics3D::raycastFromScreen(Vec2 screenPoint) const {
    const Camera* camera = Camera::main(engine_.activeScene());
    if (camera == nullptr) {
        return std::nullopt;
    }
    return raycast(camera->screenRay(screenPoint));
}

void Physics3D::step(Scene& scene) {
    entries_.clear();
    forEachEnabledCollider<BoxCollider3D>(scene, [this](BoxCollider3D& c) {
        const OrientedBox box = c.worldBox();
        const Vec3 reach = box.boundsHalf();
        // A box that is not a number would break the sort.
        if (finite(box.center) && finite(reach)) {
            entries_.push_back({&c, box, box.center - reach, box.center + reach});
        }
    });

    // Sweep along x over the bounds, then the exact test on what is left.
    std::sort(entries_.begin(), entries_.end(),
              [](const Entry& a, const Entry& b) { return a.low.x < b.low.x; });
    std::vector<ContactPair> touching;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& a = entries_[i];
        // Later entries start no further left, so the first one beyond a.high.x ends the scan.
        // With a spanning 0 to 2 and later lows of 1, 2 and 3, the first two are tested and the
        // third stops it.
        for (std::size_t j = i + 1; j < entries_.size() && entries_[j].low.x <= a.high.x; ++j) {
            const Entry& b = entries_[j];
            if (&a.collider->object() == &b.collider->object() ||
                (!a.collider->isTrigger && !b.collider->isTrigger) || a.high.y < b.low.y ||
                b.high.y < a.low.y || a.high.z < b.low.z || b.high.z < a.low.z || !a.box.overlaps(b.box)) {
                continue;
            }
            touching.push_back({tracker_.sideOf(a.collider->object(), a.collider->serial()),
                                tracker_.sideOf(b.collider->object(), b.collider->serial())});
        }
    }
    tracker_.update(std::move(touching));
}

} // namespace lumora
