// Internal helpers of the arc functions: which points of an arc's circle belong to the arc, and
// the snapping of results onto the arc's end points.
#pragma once

#include <cmath>

#include "geometry/algorithms/algo_tolerances.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/entities/circle.h"

namespace quessel_detail {

// A counter-clockwise arc lies to the right of its chord S -> E, so a point of the circle belongs
// to the arc unless it lies left of the chord by 1e-9 or more. The quarter arc from (1, 0) about
// the origin holds (0.866, 0.5) (-0.26 from the chord) but not (-0.866, 0.5) (+0.97).
// When S and E coincide the chord has no direction: a sweep of a full turn holds the whole
// circle, a zero sweep only its start point.
inline bool OnArc(const f2dArc& arc, const f2dPoint& end, double x, double y)
{
    const f2dPoint& s = arc.startPt;
    double ang = Cal2dLineAng(s.x, s.y, end.x, end.y);
    if (ang < 0) {
        if (std::fabs(arc.angle) > GEOM_PI) {
            return true;
        }
        return std::fabs(x - s.x) + std::fabs(y - s.y) < EPS_ARC_END_SNAP;
    }
    return std::cos(ang) * (y - s.y) - std::sin(ang) * (x - s.x) < EPS;
}

// Replaces (x, y) by the arc's start, else its end, when within 2e-9 (abs(dx) + abs(dy)).
inline void SnapToArcEnds(const f2dPoint& start, const f2dPoint& end, double& x, double& y)
{
    if (std::fabs(x - start.x) + std::fabs(y - start.y) < EPS_ARC_END_SNAP) {
        x = start.x;
        y = start.y;
    } else if (std::fabs(x - end.x) + std::fabs(y - end.y) < EPS_ARC_END_SNAP) {
        x = end.x;
        y = end.y;
    }
}

} // namespace quessel_detail
