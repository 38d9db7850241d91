/*
 * Geometry of boxes turned freely in space: overlap of two boxes, the entry point of a ray, and
 * axis-aligned bounds. All of it works by projecting onto the box axes, which must be unit length
 * and perpendicular to each other, with half sizes that are not negative.
 */
#include "engine/physics/OrientedBox.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumora {
namespace {
float component(Vec3 v, int i) {
    return i == 0 ? v.x : (i == 1 ? v.y : v.z);
}
// Keeps near-parallel edge pairs from producing a false separating axis out of rounding noise.
constexpr float parallelSlack = 1e-6F;
} // namespace

// Separating axis test: the boxes are apart if, along one of 15 axes, their centres are further
// apart than their projected half sizes added up. The axes are three from each box and nine cross
// products of their edges.
bool OrientedBox::overlaps(const OrientedBox& other) const {
    const auto& a = axes;
    const auto& b = other.axes;
    const float ha[3] = {half.x, half.y, half.z};
    const float hb[3] = {other.half.x, other.half.y, other.half.z};
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            // Each entry is the cosine between an axis of this box and one of the other, which
            // lets the rest work in this box's frame.
            r[i][j] = a[i].dot(b[j]);
            absR[i][j] = std::abs(r[i][j]) + parallelSlack;
        }
    }
    const Vec3 d = other.center - center;
    const float t[3] = {d.dot(a[0]), d.dot(a[1]), d.dot(a[2])};

    for (int i = 0; i < 3; ++i) {
        const float rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
        // Strictly greater, so touching boxes overlap: with aligned half sizes of 1 and 1, a
        // distance of 2.5 separates them and 2 does not.
        if (std::abs(t[i]) > ha[i] + rb) {
            return false;
        }
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + hb[j]) {
            return false;
        }
    }
    // Axes a[i] x b[j].
    for (int i = 0; i < 3; ++i) {
        // The cross product is perpendicular to a[i], so only the other two axes contribute; for i
        // = 0 these are 1 and 2.
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            const float ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
            const float rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) {
                return false;
            }
        }
    }
    return true;
}

std::optional<float> OrientedBox::enterDistance(const Ray& ray) const {
    const Vec3 offset = ray.origin - center;
    float enter = -std::numeric_limits<float>::infinity();
    float leave = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        const float o = offset.dot(axes[i]);
        const float dir = ray.direction.dot(axes[i]);
        const float h = component(half, i);
        // The ray runs parallel to this pair of faces, so dividing is avoided: it misses if it
        // starts outside them, and otherwise they set no limit.
        if (std::abs(dir) < 1e-12F) {
            if (std::abs(o) > h) {
                return std::nullopt;
            }
            continue;
        }
        const float t1 = (-h - o) / dir;
        const float t2 = (h - o) / dir;
        // min and max put the two crossings in order whichever way the ray points. For half size 1
        // and a start at -3 heading along +1, they are 2 and 4, so the ray enters at 2.
        enter = std::max(enter, std::min(t1, t2));
        leave = std::min(leave, std::max(t1, t2));
        if (enter > leave) {
            return std::nullopt;
        }
    }
    // Negative when the ray starts inside the box or the box lies behind it; neither counts as a
    // hit.
    if (enter < 0) {
        return std::nullopt;
    }
    return enter;
}

// Adds up how far each half edge reaches along the world axes. A box with half size 1 turned 45
// degrees about z reaches about 0.707 + 0.707 = 1.414 in x and y.
Vec3 OrientedBox::boundsHalf() const {
    Vec3 reach;
    for (int i = 0; i < 3; ++i) {
        const Vec3 arm = axes[i] * component(half, i);
        reach += Vec3{std::abs(arm.x), std::abs(arm.y), std::abs(arm.z)};
    }
    return reach;
}

} // namespace lumora
