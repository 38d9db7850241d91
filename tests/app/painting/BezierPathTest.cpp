/*
 * Checks how the points of a stroke become Bezier curves and how those become the points that are
 * drawn. Interpolate builds a path in one go while AppendPoint extends it after each new point,
 * and both must agree at every length of straight, sharp, repeated and round strokes. A stroke
 * that doubles back must still reach its far point.
 */
#include "app/painting/BezierPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lumora::app {
namespace {

// Shared by both ways of building a path; their results can only be equal when the scale is the
// same.
constexpr float escala = 0.15F;

TEST(BezierPath, TwoPointsMakeOneCurveWithHandlesFifteenPercentIn) {
    const std::vector<Vec3> pontos{{0, 0, 0}, {2, 1, 0}};
    BezierPath path;
    path.Interpolate(pontos, escala);
    ASSERT_EQ(path.curveCount, 1);
    ASSERT_EQ(path.controlPoints.size(), 4U);
    EXPECT_EQ(path.controlPoints[0], pontos[0]);
    // From (0, 0) to (2, 1), 0.15 of the way is (0.3, 0.15); the second handle lies as far back
    // from the end, at (1.7, 0.85).
    EXPECT_NEAR(path.controlPoints[1].x, 0.3F, 1e-6);
    EXPECT_NEAR(path.controlPoints[1].y, 0.15F, 1e-6);
    EXPECT_NEAR(path.controlPoints[2].x, 1.7F, 1e-6);
    EXPECT_NEAR(path.controlPoints[2].y, 0.85F, 1e-6);
    EXPECT_EQ(path.controlPoints[3], pontos[1]);
    const auto desenho = path.GetDrawingPoints();
    EXPECT_EQ(desenho.front(), pontos[0]);
    EXPECT_EQ(desenho.back(), pontos[1]);

    // The same path is used again: a single point makes no curve, and nothing of the former one
    // may remain.
    path.Interpolate(std::vector<Vec3>{{1, 1, 0}}, escala);
    EXPECT_EQ(path.curveCount, 0);
    EXPECT_TRUE(path.GetDrawingPoints().empty());
}

struct Traco {
    const char* nome;
    std::vector<Vec3> pontos;
};

std::vector<Traco> tracos() {
    // Two strokes hold degenerate directions: a second point on the first gives a segment of no
    // length, and in back and forth the two neighbours of an inner point coincide. The finite
    // check in the test below watches over these.
    std::vector<Traco> t{
        {"straight", {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},
        {"zigzag", {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
        {"back and forth", {{0, 0}, {1, 0}, {0, 0}, {1, 0}}},
        {"second point on the first", {{2, 2}, {2, 2}, {3, 2}, {3, 3}}},
        {"sharp turn", {{0, 0}, {3, 0}, {3.01F, 0.01F}, {0, 0.02F}}},
    };
    Traco circulo{"circle", {}};
    for (int i = 0; i < 60; ++i) {
        // Sixty steps of 0.2 radians end at 11.8, almost two turns, so the stroke runs over
        // itself.
        const float a = static_cast<float>(i) * 0.2F;
        circulo.pontos.push_back({3 * std::cos(a), 3 * std::sin(a), 0});
    }
    t.push_back(circulo);
    return t;
}

// Point by point, as a finger draws: the drawing points equal a whole rebuild after every point.
TEST(BezierPath, AppendingPointByPointEqualsTheWholeRebuild) {
    for (const Traco& traco : tracos()) {
        SCOPED_TRACE(traco.nome);
        BezierPath incremental;
        std::vector<Vec3> desenho;
        for (std::size_t n = 1; n <= traco.pontos.size(); ++n) {
            const std::span<const Vec3> ate(traco.pontos.data(), n);
            // The path and the drawing points live on between calls, and each call gets all points
            // so far, not just the new one. After the first point the drawing is still empty, so
            // the returned index can only be 0.
            const std::size_t primeiro = incremental.AppendPoint(ate, escala, desenho);
            BezierPath inteiro;
            inteiro.Interpolate(ate, escala);
            ASSERT_EQ(desenho, inteiro.GetDrawingPoints()) << "after point " << n;
            EXPECT_EQ(incremental.controlPoints, inteiro.controlPoints);
            EXPECT_LE(primeiro, desenho.size());
            for (const Vec3& p : desenho) {
                ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << "after point " << n;
            }
        }
    }
}

TEST(BezierPath, ABackAndForthScribbleBendsThroughItsMiddlePoint) {
    // A, B, A: the inner point's handles follow the way on, so the stroke still reaches B.
    BezierPath path;
    path.Interpolate(std::vector<Vec3>{{0, 0}, {2, 0}, {0, 0}}, escala);
    const auto desenho = path.GetDrawingPoints();
    float maisLonge = 0;
    for (const Vec3& p : desenho) {
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
        maisLonge = std::max(maisLonge, p.x);
    }
    // The largest x is exactly that of B: the curve neither cuts the turn short nor swings past
    // it.
    EXPECT_FLOAT_EQ(maisLonge, 2);
}

} // namespace
} // namespace lumora::app
