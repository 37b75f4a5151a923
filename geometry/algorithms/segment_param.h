// Internal helpers of the plane functions: the parameter of a point on a segment and line tests.
#pragma once

#include <cmath>

#include "geometry/entities/point2d.h"
#include "geometry/entities/tolerances.h"

namespace quessel_detail {

// Parameter t of (x, y) on start -> end, 0 at the start and 1 at the end, measured along x, or
// along y when the segment is steeper than 1e-9 in x. Callers have refused degenerate segments.
inline double SegParam(const f2dPoint& start, const f2dPoint& end, double x, double y)
{
    double dx = end.x - start.x;
    if (std::fabs(dx) > EPS) {
        return (x - start.x) / dx;
    }
    return (y - start.y) / (end.y - start.y);
}

// True when -1e-9 < t < 1.000000001.
inline bool ParamInside(double t)
{
    return t > SEG_PARAM_MIN && t < SEG_PARAM_MAX;
}

// True when the plane segment is degenerate: abs(dx) + abs(dy) <= 1e-9.
inline bool Degenerate(const f2dPoint& start, const f2dPoint& end)
{
    return std::fabs(end.x - start.x) + std::fabs(end.y - start.y) <= EPS;
}

} // namespace quessel_detail
