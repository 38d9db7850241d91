#include "app/painting/BezierPath.h"

#include <cmath>

namespace lumora::app {
namespace {

// The tangent at an inner point: the direction from its previous to its next neighbour. A stroke
// that turns straight back (A, B, A) has no such direction; the way on to the next point is used,
// then the way in, so no handle turns into 0/0.
Vec3 tangentAt(Vec3 previous, Vec3 point, Vec3 next) {
    for (const Vec3 direction : {next - previous, next - point, point - previous}) {
        if (direction.length() > 0) {
            return direction.normalized();
        }
    }
    return {};
}

void addFirst(std::vector<Vec3>& controls, Vec3 p0, Vec3 p1, float scale) {
    controls.push_back(p0);
    controls.push_back(p0 + (p1 - p0) * scale);
}

void addLast(std::vector<Vec3>& controls, Vec3 beforeLast, Vec3 last, float scale) {
    controls.push_back(last - (last - beforeLast) * scale);
    controls.push_back(last);
}

void addInner(std::vector<Vec3>& controls, Vec3 previous, Vec3 point, Vec3 next, float scale) {
    const Vec3 tangent = tangentAt(previous, point, next);
    controls.push_back(point - tangent * scale * (point - previous).length());
    controls.push_back(point);
    controls.push_back(point + tangent * scale * (next - point).length());
}

float squaredDistance(Vec3 a, Vec3 b) { return (a - b).dot(a - b); }

} // namespace

Vec3 BezierPath::CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3) {
    const float u = 1 - t;
    const float tt = t * t;
    const float uu = u * u;
    return p0 * (uu * u) + p1 * (3 * uu * t) + p2 * (3 * u * tt) + p3 * (tt * t);
}

void BezierPath::clear() {
    controlPoints.clear();
    curveCount = 0;
    curveStarts_.clear();
}

void BezierPath::setCurveCount() {
    curveCount = controlPoints.empty() ? 0 : static_cast<std::int32_t>((controlPoints.size() - 1) / 3);
}

void BezierPath::Interpolate(std::span<const Vec3> points, float scale) {
    clear();
    const std::size_t n = points.size();
    if (n < 2) {
        return;
    }
    for (std::size_t i = 0; i < n; ++i) {
        if (i == 0) {
            addFirst(controlPoints, points[0], points[1], scale);
        } else if (i == n - 1) {
            addLast(controlPoints, points[i - 1], points[i], scale);
        } else {
            addInner(controlPoints, points[i - 1], points[i], points[i + 1], scale);
        }
    }
    setCurveCount();
}

std::vector<Vec3> BezierPath::GetDrawingPoints() const {
    std::vector<Vec3> drawing;
    for (std::int32_t c = 0; c < curveCount; ++c) {
        addCurvePoints(c, c > 0, drawing);
    }
    return drawing;
}

std::size_t BezierPath::AppendPoint(std::span<const Vec3> points, float scale, std::vector<Vec3>& drawing) {
    const std::size_t n = points.size();
    if (n < 2) {
        clear();
        drawing.clear();
        return 0;
    }
    if (n == 2 || curveCount != static_cast<std::int32_t>(n - 2)) {
        // A first curve, or a path that was not built point by point: build it whole.
        Interpolate(points, scale);
        drawing.clear();
        curveStarts_.clear();
        for (std::int32_t c = 0; c < curveCount; ++c) {
            curveStarts_.push_back(drawing.size());
            addCurvePoints(c, c > 0, drawing);
        }
        return 0;
    }
    // The old last point becomes an inner one: its two closing controls make way for three.
    controlPoints.resize(controlPoints.size() - 2);
    addInner(controlPoints, points[n - 3], points[n - 2], points[n - 1], scale);
    addLast(controlPoints, points[n - 2], points[n - 1], scale);
    setCurveCount();
    // The curve into the old last point changed shape; the curve out of it is new.
    const auto changed = static_cast<std::int32_t>(n - 3);
    const std::size_t first = curveStarts_[static_cast<std::size_t>(changed)];
    drawing.resize(first);
    curveStarts_.resize(static_cast<std::size_t>(changed));
    for (std::int32_t c = changed; c < curveCount; ++c) {
        curveStarts_.push_back(drawing.size());
        addCurvePoints(c, c > 0, drawing);
    }
    return first;
}

Vec3 BezierPath::curvePoint(std::int32_t curve, float t) const {
    const auto i = static_cast<std::size_t>(curve) * 3;
    return CalculateBezierPoint(t, controlPoints[i], controlPoints[i + 1], controlPoints[i + 2], controlPoints[i + 3]);
}

void BezierPath::addCurvePoints(std::int32_t curve, bool skipFirst, std::vector<Vec3>& out) const {
    if (!skipFirst) {
        out.push_back(curvePoint(curve, 0));
    }
    refine(curve, 0, 1, out);
    out.push_back(curvePoint(curve, 1));
}

void BezierPath::refine(std::int32_t curve, float t0, float t1, std::vector<Vec3>& out) const {
    const Vec3 left = curvePoint(curve, t0);
    const Vec3 right = curvePoint(curve, t1);
    if (squaredDistance(left, right) < MINIMUM_SQR_DISTANCE) {
        return;
    }
    const float tm = (t0 + t1) / 2;
    const Vec3 middle = curvePoint(curve, tm);
    const float bend = (left - middle).normalized().dot((right - middle).normalized());
    // The first split is always made, so a curve whose middle lies on its chord still bends.
    if (bend > DIVISION_THRESHOLD || std::abs(tm - 0.5F) < 0.0001F) {
        refine(curve, t0, tm, out);
        out.push_back(middle);
        refine(curve, tm, t1, out);
    }
}

} // namespace lumora::app
