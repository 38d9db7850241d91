#pragma once

#include "engine/core/Vec3.h"

namespace lumora {

// Unit quaternion. Euler angles are in degrees, applied z, then x, then y
// (roll, pitch, yaw), the usual order for scene tools.
struct Quat {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    static Quat identity() { return {}; }
    static Quat fromEuler(Vec3 degrees);
    static Quat fromAxisAngle(Vec3 axis, float degrees);
    // The turn that points +z along `forward` with +y as near `up` as it can be; identity for a
    // zero forward.
    static Quat lookRotation(Vec3 forward, Vec3 up = {0, 1, 0});
    // The shortest-arc spherical interpolation from a to b; t is clamped to 0..1.
    static Quat slerp(Quat a, Quat b, float t);

    Vec3 toEuler() const;
    Quat operator*(Quat o) const;
    Vec3 rotate(Vec3 v) const;
    Quat inverse() const { return {-x, -y, -z, w}; }
    Quat normalized() const;
    bool operator==(const Quat&) const = default;
};

} // namespace lumora
