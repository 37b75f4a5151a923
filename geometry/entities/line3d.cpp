// The space line: point position test and perpendicular foot; the space ray.
#include "geometry/entities/line3d.h"

#include <cmath>

#include "geometry/entities/geom_texts.h"

f3dLine::f3dLine()
{
    atom_type = ATOM_LINE;
}

f3dLine::f3dLine(const f3dPoint& start, const f3dPoint& end)
    : startPt(start)
    , endPt(end)
{
}

// On (0,0,0) -> (10,0,0) with eps 1e-9: (0,0,0) gives 1, (5,0,0) 2, (-5,0,0) -2, (15,0,0) -1,
// (5,1,0) 0.
int f3dLine::PtInLine(const f3dPoint& pt, double eps) const
{
    f3dPoint u1 = (startPt - pt).normalized();
    f3dPoint u2 = (endPt - pt).normalized();
    if (u1.mod2() < eps)
        return 1;
    if (u2.mod2() < eps)
        return 1;
    if (std::fabs(u1 * u2) < 1 - eps)
        return 0;
    double dx = endPt.x - startPt.x, dy = endPt.y - startPt.y, dz = endPt.z - startPt.z;
    // A line whose ends coincide has no extent to measure a parameter on: it holds only its end
    // points, which were answered above.
    if (std::fabs(dx) + std::fabs(dy) + std::fabs(dz) < EPS)
        return 0;
    double r;
    if (std::fabs(dx) >= std::fabs(dy) && std::fabs(dx) >= std::fabs(dz))
        r = (pt.x - startPt.x) / dx;
    else if (std::fabs(dy) >= std::fabs(dz))
        r = (pt.y - startPt.y) / dy;
    else
        r = (pt.z - startPt.z) / dz;
    if (r <= SEG_PARAM_MIN)
        return -2;
    if (r >= SEG_PARAM_MAX)
        return -1;
    return 2;
}

// (5,3,0) on (0,0,0) -> (10,0,0): a = b = sqrt(34), L = 10, s = 10.831, Heron's area 15, so
// h = 2 * 15 / 10 = 3 and the foot is (5, 0, 0).
f3dPoint f3dLine::SnapPerp(const f3dPoint& pt, double* dist) const
{
    double a = (pt - startPt).mod();
    double b = (pt - endPt).mod();
    double len = (endPt - startPt).mod();
    if (len < EPS)
        throw GEOM_TEXT_3DLINE_DEGENERATE;
    double s = (a + b + len) / 2;
    // Rounding can make the product slightly negative for a point on the line; that is height 0.
    double q = s * (s - len) * (s - b) * (s - a);
    double h = q > 0 ? 2 * std::sqrt(q) / len : 0;
    f3dPoint e = (endPt - startPt) / len;
    f3dPoint w = (pt - startPt) / a;
    f3dPoint n = e ^ w;
    if (n.mod2() < EPS) {
        if (dist)
            *dist = 0;
        return pt;
    }
    f3dPoint m = e ^ n;
    m /= m.mod();
    if (dist)
        *dist = h;
    return pt + m * h;
}

f3dRay::f3dRay()
{
    atom_type = ATOM_RAY;
}
