// Projections onto planes, perpendicular feet on lines and points placed from offsets.
#include <cmath>

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/tolerances.h"

namespace {

// A system whose z axis is the unit normal; a zero normal gives all-zero axes, which the
// transformations accept and which flatten everything onto the origin.
UCS_STRU PlaneSystem(f3dPoint base, f3dPoint norm)
{
    UCS_STRU ucs;
    ucs.origin = base;
    ucs.axis_z = norm;
    normalize(ucs.axis_z);
    f3dPoint across = inters_vec(norm);
    ucs.axis_y = ucs.axis_z ^ across;
    normalize(ucs.axis_y);
    ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    normalize(ucs.axis_x);
    return ucs;
}

} // namespace

// (1, 2, 3) against the normal (0, 0, 7) becomes (1, 2, 0); (1, 1, 0) against (1, 1, 0) becomes zero.
int project_vector(f3dPoint& v, f3dPoint norm)
{
    UCS_STRU ucs = PlaneSystem(f3dPoint(0, 0, 0), norm);
    vector_trans(v, ucs, 0);
    v.z = 0;
    vector_trans(v, ucs, 1);
    return 1;
}

// (1, 2, 3) onto the plane through (0, 0, 10) with normal (0, 0, -1) becomes (1, 2, 10).
int project_point(f3dPoint& p, f3dPoint base, f3dPoint norm)
{
    UCS_STRU ucs = PlaneSystem(base, norm);
    coord_trans(p, ucs, 0);
    p.z = 0;
    coord_trans(p, ucs, 1);
    return 1;
}

// m = u ^ (v ^ u) is the part of v = pick - start across the line u, so pick - a unit(m) is the
// foot: (5, 3, 0) on (0,0,0) -> (10,0,0) gives (5, 0, 0) and distance 3; (15, 3, 0) gives
// (15, 0, 0), the foot may lie beyond the segment.
int SnapPerp(f3dPoint* out, f3dPoint start, f3dPoint end, f3dPoint pick, double* dist)
{
    double a = DistOf3dPtLine(pick, start, end, EPS);
    f3dPoint u = end - start;
    f3dPoint v = pick - start;
    f3dPoint n = v ^ u;
    f3dPoint m = u ^ n;
    f3dPoint foot = pick;
    if (normalize(m)) {
        foot = pick - m * a;
    }
    if (out != nullptr) {
        *out = foot;
    }
    if (dist != nullptr) {
        *dist = a;
    }
    return 1;
}

int SnapPerp(f3dPoint* out, f3dLine line, f3dPoint pick, double* dist)
{
    return SnapPerp(out, line.startPt, line.endPt, pick, dist);
}

int SnapPerp(f2dPoint* out, f2dPoint start, f2dPoint end, f2dPoint pick, double* dist)
{
    f3dPoint foot;
    SnapPerp(
        &foot, f3dPoint(start.x, start.y, 0), f3dPoint(end.x, end.y, 0), f3dPoint(pick.x, pick.y, 0), dist);
    if (out != nullptr) {
        out->x = foot.x;
        out->y = foot.y;
    }
    return 1;
}

int SnapPerp(f2dPoint* out, f2dLine line, f2dPoint pick, double* dist)
{
    return SnapPerp(out, line.startPt, line.endPt, pick, dist);
}

// From (0,0,0) along (1,0,0) and (1,1,0) by 1 and 1: (1.7071, 0.7071, 0).
f3dPoint get_pt_by_vec(f3dPoint vec1, f3dPoint vec2, f3dPoint base, double d1, double d2)
{
    normalize(vec1);
    normalize(vec2);
    return base + vec1 * d1 + vec2 * d2;
}

// The point is where the line across vec1 at distance d1 meets the line across vec2 at d2. From
// (0,0,0) along (1,0,0) and (1,1,0) by 1 and 1: x = 1 meets the line through (0.7071, 0.7071)
// across the diagonal at (1, 0.41421, 0). Parallel or zero vectors give (0, 0, 0).
f3dPoint OffsetBy2Vec(f3dPoint base, f3dPoint vec1, f3dPoint vec2, double d1, double d2)
{
    normalize(vec1);
    normalize(vec2);
    f3dPoint n = vec1 ^ vec2;
    normalize(n);
    f3dPoint at1 = base + vec1 * d1;
    f3dPoint at2 = base + vec2 * d2;
    f3dLine line1;
    line1.startPt = at1;
    line1.endPt = at1 + (n ^ vec1) * 100.0;
    f3dLine line2;
    line2.startPt = at2;
    line2.endPt = at2 + (n ^ vec2) * 100.0;
    f3dPoint result(0, 0, 0);
    Int3dpl(line1, line2, result);
    return result;
}
