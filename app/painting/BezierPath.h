#pragma once

#include "engine/core/Vec3.h"

#include <cstdint>
#include <span>
#include <vector>

namespace lumora::app {

// Smooths a stroke's points into a chain of cubic Bezier curves, one per pair of neighbouring
// points, and turns the curves into drawing points, finer where a curve bends.
//
// Interpolate + GetDrawingPoints rebuild everything from the points. AppendPoint does the same
// work for a stroke that grows by one point: only the last two curves change, so only their
// drawing points are rewritten; the result equals a whole rebuild.
class BezierPath {
public:
    static constexpr float MINIMUM_SQR_DISTANCE = 0.01F;
    static constexpr float DIVISION_THRESHOLD = -0.99F;

    std::vector<Vec3> controlPoints;
    std::int32_t curveCount = 0;

    // Control points for `points`: each point with a handle on either side along its tangent,
    // the handles `scale` times the distance to the neighbour on that side.
    void Interpolate(std::span<const Vec3> points, float scale);
    std::vector<Vec3> GetDrawingPoints() const;

    // `points` is the stroke with its newest point last, the one point more than at the last call
    // (or the first call after Interpolate / clear). Updates the control points and `drawing`, and
    // gives the index of the first drawing point that changed (those before it are as they were).
    std::size_t AppendPoint(std::span<const Vec3> points, float scale, std::vector<Vec3>& drawing);

    void clear();

    static Vec3 CalculateBezierPoint(float t, Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3);

private:
    void addCurvePoints(std::int32_t curve, bool skipFirst, std::vector<Vec3>& out) const;
    void refine(std::int32_t curve, float t0, float t1, std::vector<Vec3>& out) const;
    Vec3 curvePoint(std::int32_t curve, float t) const;
    void setCurveCount();

    // Where each curve's drawing points begin in the drawing list (AppendPoint only).
    std::vector<std::size_t> curveStarts_;
};

} // namespace lumora::app
