// Plane intersections of lines and segments with circles, and of segments with arcs.
#include <cmath>

#include "geometry/algorithms/arc_rule.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/plane2d.h"
#include "geometry/algorithms/segment_param.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"

using quessel_detail::Degenerate;
using quessel_detail::OnArc;
using quessel_detail::ParamInside;
using quessel_detail::SegParam;
using quessel_detail::SnapToArcEnds;

namespace {

struct Hit {
    double x, y, t;
};

// A point on the line within 1e-9 (by parameter) of an end becomes that end exactly.
void SnapToLineEnds(const f2dLine& l, Hit& h)
{
    if (std::fabs(h.t) < EPS) {
        h.x = l.startPt.x;
        h.y = l.startPt.y;
    } else if (std::fabs(h.t - 1) < EPS) {
        h.x = l.endPt.x;
        h.y = l.endPt.y;
    }
}

// With s the signed distance of the centre from the line (positive left) and ang the line's
// direction, the touching or crossing points lie at angles ang - h and ang + h + pi about the
// centre, h = asin(s / r). The segment (-2, 0) -> (2, 0) and the circle at (0, 1) of radius 2:
// s = 1, h = pi / 6, P1 = (sqrt 3, 0) farther along the line, P2 = (-sqrt 3, 0).
int LineCircle(
    const f2dLine& l, const f2dCircle& c, bool segment, double& x1, double& y1, double& x2, double& y2)
{
    double r = c.radius;
    if (Degenerate(l.startPt, l.endPt) || r <= EPS) {
        return -1;
    }
    double s = DistOf2dPtLine(c.centre, l.startPt, l.endPt);
    double ang = Cal2dLineAng(l);
    if (std::fabs(s) - r > EPS) {
        return 0;
    }
    if (std::fabs(s) - r >= -EPS) {
        // Tangency: the foot of the perpendicular from the centre.
        double k = s > 0 ? GEOM_HALF_PI : -GEOM_HALF_PI;
        Hit p { c.centre.x + r * std::cos(ang - k), c.centre.y + r * std::sin(ang - k), 0 };
        p.t = SegParam(l.startPt, l.endPt, p.x, p.y);
        if (segment && !ParamInside(p.t)) {
            return 0;
        }
        SnapToLineEnds(l, p);
        x1 = x2 = p.x;
        y1 = y2 = p.y;
        return 1;
    }
    double h = std::asin(s / r);
    Hit p1 { c.centre.x + r * std::cos(ang - h), c.centre.y + r * std::sin(ang - h), 0 };
    Hit p2 { c.centre.x + r * std::cos(ang + h + GEOM_PI), c.centre.y + r * std::sin(ang + h + GEOM_PI), 0 };
    p1.t = SegParam(l.startPt, l.endPt, p1.x, p1.y);
    p2.t = SegParam(l.startPt, l.endPt, p2.x, p2.y);
    SnapToLineEnds(l, p1);
    SnapToLineEnds(l, p2);
    x1 = p1.x;
    y1 = p1.y;
    x2 = p2.x;
    y2 = p2.y;
    if (!segment) {
        return 2;
    }
    bool keep1 = ParamInside(p1.t);
    bool keep2 = ParamInside(p2.t);
    if (keep1 && keep2) {
        return 2;
    }
    if (keep1) {
        x2 = x1;
        y2 = y1;
        return 1;
    }
    if (keep2) {
        x1 = x2;
        y1 = y2;
        return 1;
    }
    return 0;
}

} // namespace

int Int2dplc(f2dLine l, f2dCircle c, double& x1, double& y1, double& x2, double& y2)
{
    return LineCircle(l, c, false, x1, y1, x2, y2);
}

// The segment (0, 0) -> (2, 0) holds only the first crossing with the circle at (0, 1) of radius
// 2: result 1 with both outputs (sqrt 3, 0).
int Int2dlc(f2dLine l, f2dCircle c, double& x1, double& y1, double& x2, double& y2)
{
    return LineCircle(l, c, true, x1, y1, x2, y2);
}

// The segment meets the arc's circle; the chord rule keeps the points on the arc. The quarter arc
// from (1, 0) about the origin and the segment (-2, 0.5) -> (2, 0.5): only (sqrt 0.75, 0.5).
int Int2dla(f2dLine l, f2dArc a, double& x1, double& y1, double& x2, double& y2)
{
    f2dCircle circle(a.Radius(), a.centre.x, a.centre.y);
    int code = Int2dlc(l, circle, x1, y1, x2, y2);
    if (code <= 0) {
        return code;
    }
    f2dPoint end = a.endPt();
    if (code == 1) {
        if (!OnArc(a, end, x1, y1)) {
            return 0;
        }
        SnapToArcEnds(a.startPt, end, x1, y1);
        x2 = x1;
        y2 = y1;
        return 1;
    }
    bool keep1 = OnArc(a, end, x1, y1);
    bool keep2 = OnArc(a, end, x2, y2);
    if (keep1) {
        SnapToArcEnds(a.startPt, end, x1, y1);
    }
    if (keep2) {
        SnapToArcEnds(a.startPt, end, x2, y2);
    }
    if (keep1 && keep2) {
        return 2;
    }
    if (keep1) {
        x2 = x1;
        y2 = y1;
        return 1;
    }
    if (keep2) {
        x1 = x2;
        y1 = y2;
        return 1;
    }
    return 0;
}
