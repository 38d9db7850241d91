/*
 * Checks the easing code against reference curves computed separately in double precision. The
 * table ties a stored number, an enum value and a reference function together, and the
 * value-parameterised suite runs its three tests over the rows: the number still maps to its kind,
 * interior points agree within a tolerance, and both ends are exact. A plain test then feeds
 * numbers outside the table, which must be reported as unknown and ease linearly. A new kind needs
 * a row here to be covered.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <gtest/gtest.h>
#include <numbers>
#include <ostream>
#include <string>

namespace lumora {
namespace {

// Reference curves written from the standard easing equations in their (t, b = 0, c = 1, d = 1) form,
// in double precision, independently of the code under test.
constexpr double pi = std::numbers::pi;

// Four parabolas share the factor 7.5625, which is 2.75 squared, so the first reaches 1 at t =
// 1/2.75. Each later piece moves t to the middle of its own interval and adds the height of its
// low point, so neighbouring pieces meet at 1: at t = 2/2.75 the second gives 7.5625 *
// (0.5/2.75)^2 + 0.75 = 0.25 + 0.75.
double bounceOutRef(double t) {
    if (t < 1 / 2.75) {
        return 7.5625 * t * t;
    }
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + .75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + .9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + .984375;
}

double quintInRef(double t) {
    return t * t * t * t * t;
}
double quintOutRef(double t) {
    t -= 1;
    return t * t * t * t * t + 1;
}
// Doubling t gives each half its own unit range: the first rises to 0.5, the second runs a shifted
// t from -1 to 0. For t = 0.75 that is 1.5 - 2 = -0.5, so 0.5 * (-0.03125 + 2) = 0.984375.
double quintInOutRef(double t) {
    t *= 2;
    if (t < 1) {
        return .5 * t * t * t * t * t;
    }
    t -= 2;
    return .5 * (t * t * t * t * t + 2);
}

// The number is written out beside the kind, so reordering the enum fails a test. The reference is
// a plain function pointer, so the lambdas in the table cannot capture.
struct Curve {
    int number;
    EaseKind kind;
    double (*reference)(double);
};

const Curve curves[] = {
    {0, EaseKind::linear, [](double t) { return t; }},
    {1, EaseKind::sineIn, [](double t) { return -std::cos(t * (pi / 2)) + 1; }},
    {2, EaseKind::sineOut, [](double t) { return std::sin(t * (pi / 2)); }},
    {3, EaseKind::sineInOut, [](double t) { return -.5 * (std::cos(pi * t) - 1); }},
    {4, EaseKind::quadIn, [](double t) { return t * t; }},
    {5, EaseKind::quadOut, [](double t) { return -t * (t - 2); }},
    {6, EaseKind::quadInOut,
     [](double t) {
         t *= 2;
         return t < 1 ? .5 * t * t : -.5 * ((t - 1) * (t - 3) - 1);
     }},
    {7, EaseKind::cubicIn, [](double t) { return t * t * t; }},
    {8, EaseKind::cubicOut,
     [](double t) {
         t -= 1;
         return t * t * t + 1;
     }},
    {9, EaseKind::cubicInOut,
     [](double t) {
         t *= 2;
         if (t < 1) {
             return .5 * t * t * t;
         }
         t -= 2;
         return .5 * (t * t * t + 2);
     }},
    {10, EaseKind::quartIn, [](double t) { return t * t * t * t; }},
    {11, EaseKind::quartOut,
     [](double t) {
         t -= 1;
         return -(t * t * t * t - 1);
     }},
    {12, EaseKind::quartInOut,
     [](double t) {
         t *= 2;
         if (t < 1) {
             return .5 * t * t * t * t;
         }
         t -= 2;
         return -.5 * (t * t * t * t - 2);
     }},
    {13, EaseKind::quintIn, quintInRef},
    {14, EaseKind::quintOut, quintOutRef},
    {15, EaseKind::quintInOut, quintInOutRef},
    {16, EaseKind::expoIn, [](double t) { return t == 0 ? 0 : std::pow(2, 10 * (t - 1)); }},
    {17, EaseKind::expoOut, [](double t) { return t == 1 ? 1 : -std::pow(2, -10 * t) + 1; }},
    {18, EaseKind::expoInOut,
     [](double t) {
         // The exponential does not reach 0 by itself: without this case t = 0 would give 0.5 *
         // 2^-10, about 0.0005.
         if (t == 0 || t == 1) {
             return t;
         }
         t *= 2;
         return t < 1 ? .5 * std::pow(2, 10 * (t - 1)) : .5 * (-std::pow(2, -10 * (t - 1)) + 2);
     }},
    {19, EaseKind::circIn, [](double t) { return -(std::sqrt(1 - t * t) - 1); }},
    {20, EaseKind::circOut,
     [](double t) {
         t -= 1;
         return std::sqrt(1 - t * t);
     }},
    {21, EaseKind::circInOut,
     [](double t) {
         t *= 2;
         if (t < 1) {
             return -.5 * (std::sqrt(1 - t * t) - 1);
         }
         t -= 2;
         return .5 * (std::sqrt(1 - t * t) + 1);
     }},
    {22, EaseKind::elasticIn,
     [](double t) {
         if (t == 0 || t == 1) {
             return t;
         }
         const double p = .3;
         // A quarter period of phase puts the sine at -1 when the shifted t is 0, so the curve
         // lands on 1 there.
         const double s = p / 4;
         t -= 1;
         return -(std::pow(2, 10 * t) * std::sin((t - s) * (2 * pi) / p));
     }},
    {23, EaseKind::elasticOut,
     [](double t) {
         if (t == 0 || t == 1) {
             return t;
         }
         const double p = .3;
         const double s = p / 4;
         return std::pow(2, -10 * t) * std::sin((t - s) * (2 * pi) / p) + 1;
     }},
    {24, EaseKind::elasticInOut,
     [](double t) {
         if (t == 0 || t == 1) {
             return t;
         }
         // The longer period serves a t that runs from -1 to 1; in the middle, at 0, both branches
         // give 0.5.
         const double p = .3 * 1.5;
         const double s = p / 4;
         t *= 2;
         t -= 1;
         if (t < 0) {
             return -.5 * (std::pow(2, 10 * t) * std::sin((t - s) * (2 * pi) / p));
         }
         return std::pow(2, -10 * t) * std::sin((t - s) * (2 * pi) / p) * .5 + 1;
     }},
    {25, EaseKind::backIn,
     [](double t) {
         const double s = 1.70158;
         // Below t = s / (s + 1), about 0.63, the bracket is negative and the curve dips under 0;
         // t = 0.25 gives about -0.064.
         return t * t * ((s + 1) * t - s);
     }},
    {26, EaseKind::backOut,
     [](double t) {
         const double s = 1.70158;
         t -= 1;
         return t * t * ((s + 1) * t + s) + 1;
     }},
    {27, EaseKind::backInOut,
     [](double t) {
         const double s = 1.70158 * 1.525;
         t *= 2;
         if (t < 1) {
             return .5 * (t * t * ((s + 1) * t - s));
         }
         t -= 2;
         return .5 * (t * t * ((s + 1) * t + s) + 2);
     }},
    {28, EaseKind::bounceIn, [](double t) { return 1 - bounceOutRef(1 - t); }},
    {29, EaseKind::bounceOut, bounceOutRef},
    {30, EaseKind::bounceInOut,
     [](double t) {
         return t < .5 ? (1 - bounceOutRef(1 - 2 * t)) * .5 : bounceOutRef(2 * t - 1) * .5 + .5;
     }},
    {31, EaseKind::spring, [](double t) { return 1 - std::exp(-6 * t) * std::cos(4.5 * pi * t); }},
    {32, EaseKind::strongIn, quintInRef},
    {33, EaseKind::strongOut, quintOutRef},
    {34, EaseKind::strongInOut, quintInOutRef},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Curve's namespace; a
// failure then names the curve instead of dumping the struct's bytes.
void PrintTo(const Curve& curve, std::ostream* out) {
    *out << "ease kind " << curve.number;
}

class EaseCurve : public testing::TestWithParam<Curve> {};

TEST_P(EaseCurve, KeepsItsStoredNumber) {
    EXPECT_EQ(static_cast<int>(GetParam().kind), GetParam().number);
    EXPECT_TRUE(Ease::isKnown(GetParam().number));
}

// Points next to the ends too: the exact 0 and 1 come from clamping, and a curve that missed
// them would jump in a tween's first or last frame.
TEST_P(EaseCurve, MatchesTheReferenceEquation) {
    const Curve& curve = GetParam();
    for (const double t : {0.001, 0.25, 0.5, 0.75, 0.999}) {
        // The reference gets t as a double, the tested code gets it rounded to float, so the
        // tolerance has to absorb that rounding as well as single-precision arithmetic. 2e-6 is
        // about 17 float steps at 1.
        EXPECT_NEAR(Ease::apply(curve.kind, static_cast<float>(t)), curve.reference(t), 2e-6) << "t = " << t;
    }
}

TEST_P(EaseCurve, StartsAndEndsExactly) {
    const EaseKind kind = GetParam().kind;
    EXPECT_EQ(Ease::apply(kind, 0.0f), 0.0f);
    EXPECT_EQ(Ease::apply(kind, 1.0f), 1.0f);
    // Times just outside the range are clamped, as a last frame's overshoot would be.
    EXPECT_EQ(Ease::apply(kind, -0.1f), 0.0f);
    EXPECT_EQ(Ease::apply(kind, 1.1f), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(AllKinds, EaseCurve, testing::ValuesIn(curves),
                         [](const testing::TestParamInfo<Curve>& param) {
                             return std::to_string(param.param.number);
                         });

TEST(Ease, UnknownNumbersEaseLinearly) {
    // -1 and 35 sit just outside the table's range of 0 to 34.
    for (const int number : {-1, 35, 1000}) {
        EXPECT_FALSE(Ease::isKnown(number)) << number;
        const auto kind = static_cast<EaseKind>(number);
        EXPECT_EQ(Ease::apply(kind, 0.0f), 0.0f) << number;
        EXPECT_FLOAT_EQ(Ease::apply(kind, 0.3f), 0.3f) << number;
        EXPECT_EQ(Ease::apply(kind, 1.0f), 1.0f) << number;
    }
}

} // namespace
} // namespace lumora
