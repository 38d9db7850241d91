#pragma once

namespace lumora {

// Numbered ease curves; scenes store the number, so the values must never be reordered.
// 1..30 are the standard easing equations: back overshoots by 1.70158 (in-out 1.70158 * 1.525),
// elastic has amplitude 1 and period 0.3 (in-out 0.45).
// 31 is our spring: 1 - e^(-6t) cos(4.5 pi t), a damped wobble around the end value that
// settles on it at t = 1 (overshoots to about 1.26 near t = 0.22).
// 32..34 "strong" are the quint curves under another number.
enum class EaseKind : int {
    linear = 0,
    sineIn,
    sineOut,
    sineInOut,
    quadIn,
    quadOut,
    quadInOut,
    cubicIn,
    cubicOut,
    cubicInOut,
    quartIn,
    quartOut,
    quartInOut,
    quintIn,
    quintOut,
    quintInOut,
    expoIn,
    expoOut,
    expoInOut,
    circIn,
    circOut,
    circInOut,
    elasticIn,
    elasticOut,
    elasticInOut,
    backIn,
    backOut,
    backInOut,
    bounceIn,
    bounceOut,
    bounceInOut,
    spring,
    strongIn,
    strongOut,
    strongInOut,
};

class Ease {
public:
    static constexpr int kindCount = 35;

    // Progress along `kind` at time fraction t. t is clamped to [0, 1], so 0 and 1 map to
    // exactly 0 and 1 for every kind. A number outside the table eases linearly.
    static float apply(EaseKind kind, float t);

    // Whether a stored number names a curve; callers report the ones that don't.
    static bool isKnown(int kind) { return kind >= 0 && kind < kindCount; }
};

} // namespace lumora
