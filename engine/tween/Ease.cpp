/*
 * Maps a time fraction to progress along one of the numbered easing curves. Ease::apply answers
 * the two ends itself and passes what lies strictly between them to interior, which picks the
 * formula by kind. The helpers above it hold the curves that share a shape: powers, elastic waves
 * and bounces. The functions keep no state, so the result depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace lumora {
namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float backOvershoot = 1.70158f;
constexpr float backInOutOvershoot = backOvershoot * 1.525f;
constexpr float elasticPeriod = 0.3f;
constexpr float elasticInOutPeriod = 0.45f;

float power(float t, int exponent) {
    float result = 1.0f;
    for (int i = 0; i < exponent; ++i) {
        result *= t;
    }
    return result;
}

// The in/out/in-out family of t^n.
float powerIn(float t, int n) {
    return power(t, n);
}
float powerOut(float t, int n) {
    return 1.0f - power(1.0f - t, n);
}
float powerInOut(float t, int n) {
    // The halves meet at t = 0.5, where 2^(n-1) * 0.5^n is one half whatever n is. With n = 2, t =
    // 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 - 0.25 / 2 = 0.875.
    return t < 0.5f ? power(2.0f, n - 1) * power(t, n) : 1.0f - power(-2.0f * t + 2.0f, n) / 2.0f;
}

// Amplitude 1 is not below the change of 1, so the phase shift is a quarter period.
float elasticIn(float t, float period) {
    const float shift = period / 4.0f;
    const float u = t - 1.0f;
    // At u = 0 the quarter-period shift puts the sine at -1, so the growing wave arrives at 1.
    return -std::exp2(10.0f * u) * std::sin((u - shift) * 2.0f * pi / period);
}

float elasticOut(float t, float period) {
    const float shift = period / 4.0f;
    return std::exp2(-10.0f * t) * std::sin((t - shift) * 2.0f * pi / period) + 1.0f;
}

// u runs from -1 to 1. At u = 0 wave is -1 and both branches give 0.5, so the halves join without
// a jump.
float elasticInOut(float t) {
    const float shift = elasticInOutPeriod / 4.0f;
    const float u = 2.0f * t - 1.0f;
    const float wave = std::sin((u - shift) * 2.0f * pi / elasticInOutPeriod);
    return u < 0.0f ? -0.5f * std::exp2(10.0f * u) * wave : 0.5f * std::exp2(-10.0f * u) * wave + 1.0f;
}

float bounceOut(float t) {
    // Four parabolas of the same steepness. Since n is d squared, the first reaches 1 at t = 1 /
    // d, and the added constants lift the later ones so that they meet at 1 too. For t = 0.5 the
    // second applies: t becomes about -0.0455 and the result is 0.0156 + 0.75 = 0.7656.
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) {
        return n * t * t;
    }
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// t is strictly inside (0, 1) here.
float interior(EaseKind kind, float t) {
    switch (kind) {
    case EaseKind::linear:
        return t;
    case EaseKind::sineIn:
        return 1.0f - std::cos(t * pi / 2.0f);
    case EaseKind::sineOut:
        return std::sin(t * pi / 2.0f);
    case EaseKind::sineInOut:
        return -(std::cos(pi * t) - 1.0f) / 2.0f;
    case EaseKind::quadIn:
        return powerIn(t, 2);
    case EaseKind::quadOut:
        return powerOut(t, 2);
    case EaseKind::quadInOut:
        return powerInOut(t, 2);
    case EaseKind::cubicIn:
        return powerIn(t, 3);
    case EaseKind::cubicOut:
        return powerOut(t, 3);
    case EaseKind::cubicInOut:
        return powerInOut(t, 3);
    case EaseKind::quartIn:
        return powerIn(t, 4);
    case EaseKind::quartOut:
        return powerOut(t, 4);
    case EaseKind::quartInOut:
        return powerInOut(t, 4);
    case EaseKind::quintIn:
    case EaseKind::strongIn:
        return powerIn(t, 5);
    case EaseKind::quintOut:
    case EaseKind::strongOut:
        return powerOut(t, 5);
    case EaseKind::quintInOut:
    case EaseKind::strongInOut:
        return powerInOut(t, 5);
    case EaseKind::expoIn:
        // Near t = 0 this tends to 2^-10, about 0.001, rather than 0; the exact ends come from
        // apply, not from here.
        return std::exp2(10.0f * t - 10.0f);
    case EaseKind::expoOut:
        return 1.0f - std::exp2(-10.0f * t);
    case EaseKind::expoInOut:
        return t < 0.5f ? std::exp2(20.0f * t - 10.0f) / 2.0f : (2.0f - std::exp2(-20.0f * t + 10.0f)) / 2.0f;
    case EaseKind::circIn:
        return 1.0f - std::sqrt(1.0f - t * t);
    case EaseKind::circOut:
        return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case EaseKind::circInOut:
        return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                        : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
    case EaseKind::elasticIn:
        return elasticIn(t, elasticPeriod);
    case EaseKind::elasticOut:
        return elasticOut(t, elasticPeriod);
    case EaseKind::elasticInOut:
        return elasticInOut(t);
    case EaseKind::backIn:
        // Negative until t passes 1.70158 / 2.70158, about 0.63: t = 0.5 gives about -0.088. Users
        // of the result must accept values outside 0 to 1.
        return t * t * ((backOvershoot + 1.0f) * t - backOvershoot);
    case EaseKind::backOut: {
        const float u = t - 1.0f;
        return 1.0f + u * u * ((backOvershoot + 1.0f) * u + backOvershoot);
    }
    case EaseKind::backInOut: {
        constexpr float s = backInOutOvershoot;
        const float u = 2.0f * t;
        return u < 1.0f ? u * u * ((s + 1.0f) * u - s) / 2.0f
                        : ((u - 2.0f) * (u - 2.0f) * ((s + 1.0f) * (u - 2.0f) + s) + 2.0f) / 2.0f;
    }
    case EaseKind::bounceIn:
        return 1.0f - bounceOut(1.0f - t);
    case EaseKind::bounceOut:
        return bounceOut(t);
    case EaseKind::bounceInOut:
        // Each half is a bounce at half height and double speed: t = 0.25 takes bounceOut(0.5) =
        // 0.7656 and gives about 0.117.
        return t < 0.5f ? (1.0f - bounceOut(1.0f - 2.0f * t)) / 2.0f
                        : (1.0f + bounceOut(2.0f * t - 1.0f)) / 2.0f;
    case EaseKind::spring:
        return 1.0f - std::exp(-6.0f * t) * std::cos(4.5f * pi * t);
    }
    // Reached when a number cast to EaseKind matches no case; tweenProperty and TweenRunner::start
    // let such numbers through with a warning.
    return t;
}

} // namespace

float Ease::apply(EaseKind kind, float t) {
    if (t <= 0.0f) {
        return 0.0f;
    }
    if (t >= 1.0f) {
        return 1.0f;
    }
    return interior(kind, t);
}

} // namespace lumora
