/*
 * Three-float value type that extends the 2D vector with a z axis, dot and cross products and
 * normalisation.
 */
#pragma once

#include "engine/core/Vec2.h"

#include <cmath>

namespace lumora {

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float xValue, float yValue, float zValue = 0) : x(xValue), y(yValue), z(zValue) {}
    // Explicit, so a 2D value never turns into 3D unnoticed; z becomes 0.
    constexpr explicit Vec3(Vec2 v) : x(v.x), y(v.y) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr Vec3& operator-=(Vec3 o) { return *this = *this - o; }
    constexpr bool operator==(const Vec3&) const = default;

    constexpr Vec2 xy() const { return {x, y}; }
    constexpr float dot(Vec3 o) const { return x * o.x + y * o.y + z * o.z; }
    // Right-handed order: (1,0,0) cross (0,1,0) gives (0,0,1), and swapping the operands flips the
    // sign.
    constexpr Vec3 cross(Vec3 o) const { return {y * o.z - z * o.y, z * o.x - x * o.z, x * o.y - y * o.x}; }
    constexpr Vec3 scaled(Vec3 o) const { return {x * o.x, y * o.y, z * o.z}; }
    float length() const { return std::sqrt(dot(*this)); }
    // Gives length 1, as (3,4,0) with length 5 becomes (0.6,0.8,0). A zero vector stays zero
    // instead of being divided by 0.
    Vec3 normalized() const {
        const float len = length();
        return len > 0 ? *this / len : Vec3{};
    }
};

} // namespace lumora
