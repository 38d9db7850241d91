/*
 * Builds rotations from an axis, Euler angles or a viewing direction, then combines, applies and
 * blends them or turns them back into angles. Callers work in degrees and the trigonometry here in
 * radians. The formulas for rotating and blending assume unit quaternions.
 */
#include "engine/core/Quat.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumora {
namespace {
constexpr float degToRad = std::numbers::pi_v<float> / 180.0F;
constexpr float radToDeg = 180.0F / std::numbers::pi_v<float>;

// fmod keeps the sign, so -725 becomes -5 and then 355.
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
    // Near a pitch of 90 degrees yaw and roll turn about the same axis, so roll stays 0 and yaw
    // takes up both: fromEuler of (90, 30, 10) reads back as about (90, 20, 0).
    if (std::abs(sinX) < 0.9999F) {
        ey = std::atan2(2.0F * (x * z + w * y), 1.0F - 2.0F * (x * x + y * y));
        ez = std::atan2(2.0F * (x * y + w * z), 1.0F - 2.0F * (x * x + z * z));
    } else {
        ey = std::atan2(-2.0F * (x * z - w * y), 1.0F - 2.0F * (y * y + z * z));
    }
    return {wrapDegrees(ex * radToDeg), wrapDegrees(ey * radToDeg), wrapDegrees(ez * radToDeg)};
}

// The order matters: the product turns by o first and then by this quaternion.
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

Quat Quat::lookRotation(Vec3 forward, Vec3 up) {
    const Vec3 f = forward.normalized();
    if (f.length() < 1e-6F) {
        return identity();
    }
    Vec3 r = up.cross(f);
    if (r.length() < 1e-6F) { // looking straight along up: any right will do
        r = (std::fabs(f.y) < 0.9F ? Vec3{0, 1, 0} : Vec3{0, 0, -1}).cross(f);
    }
    r = r.normalized();
    const Vec3 u = f.cross(r);
    // Rotation matrix with columns r, u, f to a quaternion.
    const float trace = r.x + u.y + f.z;
    Quat q;
    // In each branch s is four times the component it solves for, and the tests pick one where s
    // is at least 2, so no division comes near zero. Facing -z with y up gives a trace of -1 and
    // takes the u.y branch: s is 4 and q is (0, 1, 0, 0).
    if (trace > 0) {
        const float s = std::sqrt(trace + 1.0F) * 2;
        q = {(u.z - f.y) / s, (f.x - r.z) / s, (r.y - u.x) / s, 0.25F * s};
    } else if (r.x > u.y && r.x > f.z) {
        const float s = std::sqrt(1.0F + r.x - u.y - f.z) * 2;
        q = {0.25F * s, (u.x + r.y) / s, (f.x + r.z) / s, (u.z - f.y) / s};
    } else if (u.y > f.z) {
        const float s = std::sqrt(1.0F + u.y - r.x - f.z) * 2;
        q = {(u.x + r.y) / s, 0.25F * s, (f.y + u.z) / s, (f.x - r.z) / s};
    } else {
        const float s = std::sqrt(1.0F + f.z - r.x - u.y) * 2;
        q = {(f.x + r.z) / s, (f.y + u.z) / s, 0.25F * s, (r.y - u.x) / s};
    }
    return q.normalized();
}

Quat Quat::slerp(Quat a, Quat b, float t) {
    t = std::clamp(t, 0.0F, 1.0F);
    float cosine = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // A quaternion and its negative are the same rotation; flipping b makes the blend take the
    // shorter way round.
    if (cosine < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        cosine = -cosine;
    }
    float wa = 1 - t;
    float wb = t;
    // For nearly equal rotations the sine approaches zero, so the plain weights 1 - t and t are
    // kept and the final normalization restores unit length.
    if (cosine < 0.9995F) {
        const float angle = std::acos(cosine);
        const float sine = std::sin(angle);
        wa = std::sin((1 - t) * angle) / sine;
        wb = std::sin(t * angle) / sine;
    }
    return Quat{wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w}.normalized();
}

} // namespace lumora
