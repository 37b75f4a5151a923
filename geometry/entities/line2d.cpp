// The plane line: length, direction angle, signed distance and segment intersection; the plane ray.
#include "geometry/entities/line2d.h"

#include <algorithm>
#include <cmath>

#include "geometry/entities/geom_texts.h"
#include "geometry/entities/tolerances.h"

f2dLine::f2dLine()
{
    ZeroAtom(*this);
    ZeroAtom(startPt);
    ZeroAtom(endPt);
    atom_type = ATOM_LINE;
}

f2dLine::f2dLine(const f2dPoint& start, const f2dPoint& end)
    : startPt(start)
    , endPt(end)
{
}

double f2dLine::Length() const
{
    double dx = endPt.x - startPt.x, dy = endPt.y - startPt.y;
    return std::sqrt(dx * dx + dy * dy);
}

// (0,0) -> (0,-1) gives 3π/2 = 4.71238898038469; (0,0) -> (1e-10,0) gives -1.0.
// (0,0) -> (1,-1e-20) gives 0: its acos is exactly 0, and 2π - 0 would leave the range [0, 2π).
double f2dLine::GetRadAng() const
{
    double dx = endPt.x - startPt.x, dy = endPt.y - startPt.y;
    if (std::fabs(dx) + std::fabs(dy) <= EPS)
        return -1.0;
    // Clamped so that rounding can never hand acos a value just outside [-1, 1].
    double k = std::clamp(dx / std::sqrt(dx * dx + dy * dy), -1.0, 1.0);
    double a = std::acos(k);
    if (dy >= 0 || a == 0)
        return a;
    return GEOM_2PI - a;
}

// (5, 3) from (0,0) -> (10,0) is 3, from (10,0) -> (0,0) it is -3.
double f2dLine::DistToPt(double x, double y) const
{
    double dx = endPt.x - startPt.x, dy = endPt.y - startPt.y;
    if (std::fabs(dx) + std::fabs(dy) <= EPS)
        throw GEOM_TEXT_2DLINE_DEGENERATE;
    double a = GetRadAng();
    return std::cos(a) * (y - startPt.y) - std::sin(a) * (x - startPt.x);
}

// Parameter of (x, y) on the segment from p with direction (dx, dy), taken on x unless the
// segment is vertical within 1e-9.
static double SegmentParam(const f2dPoint& p, double dx, double dy, double x, double y)
{
    if (std::fabs(dx) > EPS)
        return (x - p.x) / dx;
    return (y - p.y) / dy;
}

// (0,0) -> (10,0) with (5,-5) -> (5,5): 1 at (5, 0); with (10,-5) -> (10,5): 2 at exactly (10, 0);
// with (20,-5) -> (20,5): -2 and (20, 0); with (0,1) -> (10,1): 0.
int f2dLine::IntWith2dLine(const f2dLine& other, double& x, double& y) const
{
    const f2dPoint& p1 = startPt;
    const f2dPoint& p2 = endPt;
    const f2dPoint& q1 = other.startPt;
    const f2dPoint& q2 = other.endPt;
    double dx1 = p2.x - p1.x, dy1 = p2.y - p1.y;
    double dx2 = q2.x - q1.x, dy2 = q2.y - q1.y;
    if (std::fabs(dx1) + std::fabs(dy1) <= EPS)
        return -1;
    if (std::fabs(dx2) + std::fabs(dy2) <= EPS)
        return -1;
    double d = dx1 * dy2 - dy1 * dx2;
    if (std::fabs(d) <= EPS)
        return 0;
    // Crossing of the infinite lines: p1 + s (p2 - p1) with s = ((q1 - p1) x (q2 - q1)) / d.
    double s = ((q1.x - p1.x) * dy2 - (q1.y - p1.y) * dx2) / d;
    x = p1.x + s * dx1;
    y = p1.y + s * dy1;
    double t = SegmentParam(p1, dx1, dy1, x, y);
    double u = SegmentParam(q1, dx2, dy2, x, y);
    if (t <= SEG_PARAM_MIN || t >= SEG_PARAM_MAX)
        return -2;
    if (u <= SEG_PARAM_MIN || u >= SEG_PARAM_MAX)
        return -2;
    // An end point is returned exactly, not as the rounded crossing.
    const f2dPoint* end = nullptr;
    if (std::fabs(t) < EPS)
        end = &p1;
    else if (std::fabs(t - 1) < EPS)
        end = &p2;
    else if (std::fabs(u) < EPS)
        end = &q1;
    else if (std::fabs(u - 1) < EPS)
        end = &q2;
    if (end) {
        x = end->x;
        y = end->y;
        return 2;
    }
    return 1;
}

f2dRay::f2dRay()
{
    atom_type = ATOM_RAY;
}
