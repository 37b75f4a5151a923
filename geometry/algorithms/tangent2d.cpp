// Plane tangents: from a point to a circle or an arc, and common tangents of two circles.
#include <cmath>

#include "geometry/algorithms/arc_rule.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/plane2d.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"

using quessel_detail::OnArc;
using quessel_detail::SnapToArcEnds;

namespace {

// acos of a ratio that the callers keep within [0, 1]; clamped so rounding cannot make a NaN.
double SafeAcos(double k)
{
    return std::acos(std::fmax(-1.0, std::fmin(1.0, k)));
}

} // namespace

// The tangent point lies at ang +- acos(r / d) about the centre, on the hint's side of the line
// centre -> p. From (2, 0) to the unit circle at the origin: acos(0.5) = pi / 3, so the hint
// (0, 5) gives (0.5, sqrt 0.75) and the hint (0, -5) gives (0.5, -sqrt 0.75).
int Tang2dpc(f2dPoint p, f2dCircle c, f2dPoint hint, f2dPoint& tangentPoint)
{
    double r = c.radius;
    if (r <= EPS) {
        return -1;
    }
    double dx = p.x - c.centre.x;
    double dy = p.y - c.centre.y;
    double d = std::sqrt(dx * dx + dy * dy);
    if (d <= r + EPS) {
        return 0;
    }
    double ang = Cal2dLineAng(c.centre, p);
    double b = SafeAcos(r / d);
    double s = DistOf2dPtLine(hint, c.centre, p);
    double a = s >= 0 ? ang + b : ang - b;
    tangentPoint.x = c.centre.x + r * std::cos(a);
    tangentPoint.y = c.centre.y + r * std::sin(a);
    return 1;
}

// The tangent to the arc's full circle, kept when it lies on the arc. From (2, 0) to the upper half
// of the unit circle, (0.5, sqrt 0.75) is kept; the lower tangent point (0.5, -sqrt 0.75) is not.
int Tang2dpa(f2dPoint p, f2dArc a, f2dPoint hint, f2dPoint& tangentPoint)
{
    f2dCircle circle(a.Radius(), a.centre.x, a.centre.y);
    if (Tang2dpc(p, circle, hint, tangentPoint) != 1) {
        return 0;
    }
    f2dPoint end = a.endPt();
    if (!OnArc(a, end, tangentPoint.x, tangentPoint.y)) {
        return 0;
    }
    SnapToArcEnds(a.startPt, end, tangentPoint.x, tangentPoint.y);
    return 1;
}

// Unit circles at (0, 0) and (4, 0): hints both above give the outer tangent (0, 1) -> (4, 1);
// hint1 above and hint2 below give the crossing tangent at acos(2 / 4) = pi / 3, from
// (0.5, sqrt 0.75) to (3.5, -sqrt 0.75). Circles at (0, 0) and (1.5, 0) overlap, so hints on
// opposite sides find nothing.
int TangLine2dcc(f2dCircle c1, f2dPoint hint1, f2dCircle c2, f2dPoint hint2, f2dLine& tangent)
{
    double r1 = c1.radius;
    double r2 = c2.radius;
    if (r1 < EPS || r2 < EPS) {
        return -1;
    }
    double dx = c2.centre.x - c1.centre.x;
    double dy = c2.centre.y - c1.centre.y;
    double d = std::sqrt(dx * dx + dy * dy);
    double s1 = DistOf2dPtLine(hint1, c1.centre, c2.centre);
    double s2 = DistOf2dPtLine(hint2, c1.centre, c2.centre);
    bool sameSide = s1 * s2 >= 0;
    if (!(d >= std::fabs(r1 - r2) + EPS && (d > r1 + r2 + EPS || sameSide))) {
        return 0;
    }
    double ang = Cal2dLineAng(c1.centre, c2.centre);
    double theta1 = 0;
    double theta2 = 0;
    if (!sameSide) {
        double b = SafeAcos((r1 + r2) / d);
        theta1 = s1 >= 0 ? ang + b : ang - b;
        theta2 = theta1 + GEOM_PI;
    } else {
        double b = SafeAcos(std::fabs(r1 - r2) / d);
        if (s1 >= 0) {
            theta1 = r1 > r2 ? ang + b : ang - b + GEOM_PI;
        } else {
            theta1 = r1 > r2 ? ang - b : ang + b - GEOM_PI;
        }
        theta2 = theta1;
    }
    tangent.startPt.x = c1.centre.x + r1 * std::cos(theta1);
    tangent.startPt.y = c1.centre.y + r1 * std::sin(theta1);
    tangent.endPt.x = c2.centre.x + r2 * std::cos(theta2);
    tangent.endPt.y = c2.centre.y + r2 * std::sin(theta2);
    return 1;
}
