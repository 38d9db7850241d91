#include "engine/core/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumora {
namespace {
constexpr float degToRad = std::numbers::pi_v<float> / 180.0F;
constexpr float radToDeg = 180.0F / std::numbers::pi_v<float>;

float wrapDegrees(float a) {
    a = std::fmod(a, 360.0F);
    return a < 0 ? a + 360.0F : a;
}
} // namespace

Quat Quat::fromAxisAngle(Vec3 axis, float degrees) {
    const Vec3 n = axis.normalized();
    const float half = degrees * degToRad * 0.5F;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quat Quat::fromEuler(Vec3 degrees) {
    const Quat qx = fromAxisAngle({1, 0, 0}, degrees.x);
    const Quat qy = fromAxisAngle({0, 1, 0}, degrees.y);
    const Quat qz = fromAxisAngle({0, 0, 1}, degrees.z);
    return (qy * qx * qz).normalized();
}

Vec3 Quat::toEuler() const {
    // Inverse of fromEuler (y * x * z): pitch from the rotated forward/up axes.
    const float sinX = std::clamp(2.0F * (w * x - y * z), -1.0F, 1.0F);
    float ex = std::asin(sinX);
    float ey = 0;
    float ez = 0;
    if (std::abs(sinX) < 0.9999F) {
        ey = std::atan2(2.0F * (x * z + w * y), 1.0F - 2.0F * (x * x + y * y));
        ez = std::atan2(2.0F * (x * y + w * z), 1.0F - 2.0F * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0F * (x * z - w * y), 1.0F - 2.0F * (y * y + z * z));
    }
    return {wrapDegrees(ex * radToDeg), wrapDegrees(ey * radToDeg), wrapDegrees(ez * radToDeg)};
}

Quat Quat::operator*(Quat o) const {
    return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
            w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

Vec3 Quat::rotate(Vec3 v) const {
    const Vec3 u{x, y, z};
    const Vec3 t = u.cross(v) * 2.0F;
    return v + t * w + u.cross(t);
}

Quat Quat::normalized() const {
    const float len = std::sqrt(x * x + y * y + z * z + w * w);
    if (len == 0) {
        return identity();
    }
    return {x / len, y / len, z / len, w / len};
}

} // namespace lumora
