// Lines, segments and rays in space, intersected in the plane that holds the first line.
#include <cmath>

#include "geometry/algorithms/algo_tolerances.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/atomline.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/line3d.h"

namespace {

// Two lines seen from a system at the first line's start: x along the first line, z along the
// common normal. The first line lies in z = 0, the second at constant z (their distance).
struct PlanePair {
    UCS_STRU ucs;
    f3dPoint a1, a2, b1, b2; // local coordinates
    f3dPoint wa1, wa2, wb1, wb2; // the same points in world coordinates
};

// 1 reduced, -1 a zero direction, 0 parallel lines (or a system that cannot transform).
int ReduceToPlane(
    const f3dPoint& a1, const f3dPoint& a2, const f3dPoint& b1, const f3dPoint& b2, PlanePair& out)
{
    f3dPoint da = a2 - a1;
    f3dPoint db = b2 - b1;
    if (!normalize(da) || !normalize(db)) {
        return -1;
    }
    f3dPoint n = da ^ db;
    if (!normalize(n)) {
        return 0;
    }
    out.ucs.origin = a1;
    out.ucs.axis_x = da;
    out.ucs.axis_y = n ^ da;
    out.ucs.axis_z = n;
    out.a1 = out.wa1 = a1;
    out.a2 = out.wa2 = a2;
    out.b1 = out.wb1 = b1;
    out.b2 = out.wb2 = b2;
    if (!coord_trans(out.a1, out.ucs, 0) || !coord_trans(out.a2, out.ucs, 0)
        || !coord_trans(out.b1, out.ucs, 0) || !coord_trans(out.b2, out.ucs, 0)) {
        return 0;
    }
    return 1;
}

f2dLine Flat(const f3dPoint& start, const f3dPoint& end)
{
    f2dLine l;
    l.startPt.Set(start.x, start.y);
    l.endPt.Set(end.x, end.y);
    return l;
}

// Brings a plane result back to world into p (coordinates only), whatever the plane code: with
// 0 or -1 the plane step wrote nothing, and p becomes the world image of (its own x, its own y, 0)
// taken as local coordinates. A code of 2
// means the plane step copied an end point exactly; p then gets that end's own world coordinates
// rather than its image through two transformations. The second line's ends qualify only when
// they lie in the first line's plane (withSecond), otherwise their image in that plane is meant.
void PlaneResultToWorld(int code, double x, double y, const PlanePair& pp, bool withSecond, f3dPoint& p)
{
    if (code != 1 && code != 2 && code != -2) {
        x = p.x;
        y = p.y;
    }
    if (code == 2) {
        const f3dPoint* ends[4][2]
            = { { &pp.a1, &pp.wa1 }, { &pp.a2, &pp.wa2 }, { &pp.b1, &pp.wb1 }, { &pp.b2, &pp.wb2 } };
        int count = withSecond ? 4 : 2;
        for (int i = 0; i < count; ++i) {
            if (ends[i][0]->x == x && ends[i][0]->y == y) {
                p.Set(ends[i][1]->x, ends[i][1]->y, ends[i][1]->z);
                return;
            }
        }
    }
    f3dPoint local(x, y, 0);
    coord_trans(local, pp.ucs, 1);
    p.Set(local.x, local.y, local.z);
}

} // namespace

// Two lines 5e-9 apart along their common normal are skew here (0); Int3dlr, with its looser
// 1e-8, would call a ray at that distance coplanar.
int Int3dpl(f3dLine a, f3dLine b, f3dPoint& p)
{
    PlanePair pp;
    int code = ReduceToPlane(a.startPt, a.endPt, b.startPt, b.endPt, pp);
    if (code != 1) {
        return code;
    }
    if (std::fabs(pp.b1.z) > EPS) {
        return 0;
    }
    double x = 0;
    double y = 0;
    code = Int2dpl(Flat(pp.a1, pp.a2), Flat(pp.b1, pp.b2), x, y);
    PlaneResultToWorld(code, x, y, pp, true, p);
    return code;
}

// The ray is carried as the segment from its base to 100 units along it. (0,0,0) -> (10,0,0) and
// the ray from (5, -5, 5e-9) along (0, 2, 0) meet at (5, 0, 0): code 1.
int Int3dlr(f3dLine a, f3dRay r, f3dPoint& p)
{
    f3dPoint dir = r.vec;
    normalize(dir);
    f3dPoint tip = r.basePt + dir * 100.0;
    PlanePair pp;
    int code = ReduceToPlane(a.startPt, a.endPt, r.basePt, tip, pp);
    if (code != 1) {
        return code;
    }
    if (std::fabs(pp.b1.z) > EPS_LINE_RAY_COPLANAR) {
        return 0;
    }
    f2dRay ray;
    ray.basePt.Set(pp.b1.x, pp.b1.y);
    ray.vec.Set(pp.b2.x - pp.b1.x, pp.b2.y - pp.b1.y);
    double x = 0;
    double y = 0;
    code = Int2dlr(Flat(pp.a1, pp.a2), ray, x, y);
    // The ray's base is its only end; the far point is not one.
    if (code == 2 && ray.basePt.x == x && ray.basePt.y == y) {
        p.Set(pp.wb1.x, pp.wb1.y, pp.wb1.z);
        return code;
    }
    PlaneResultToWorld(code, x, y, pp, false, p);
    return code;
}

// The plane step runs before the coplanarity test, so for skew segments p is still the point of
// the first line nearest the second: (0,0,0) -> (10,0,0) against (5,-5,1) -> (5,5,1) gives 0 and
// p = (5, 0, 0).
int Int3dll(f3dPoint a1, f3dPoint a2, f3dPoint b1, f3dPoint b2, f3dPoint& p)
{
    PlanePair pp;
    int code = ReduceToPlane(a1, a2, b1, b2, pp);
    if (code != 1) {
        return code;
    }
    double x = 0;
    double y = 0;
    code = Int2dll(Flat(pp.a1, pp.a2), Flat(pp.b1, pp.b2), x, y);
    bool coplanar = std::fabs(pp.b1.z) <= EPS;
    PlaneResultToWorld(code, x, y, pp, coplanar, p);
    return coplanar ? code : 0;
}

int Int3dll(const f3dLine& a, const f3dLine& b, f3dPoint& p)
{
    return Int3dll(a.startPt, a.endPt, b.startPt, b.endPt, p);
}

// An edge without its points is a line without direction.
int Int3dll(const f3dAtomLine& a, const f3dAtomLine& b, f3dPoint& p)
{
    if (a.pStart == nullptr || a.pEnd == nullptr || b.pStart == nullptr || b.pEnd == nullptr) {
        return -1;
    }
    return Int3dll(*a.pStart, *a.pEnd, *b.pStart, *b.pEnd, p);
}

// (0,0,0) -> (10,0,0) and (40,-1,0) -> (40,1,0) are perpendicular and their lines meet at
// (40, 0, 0), outside the first segment: 1. Lifted 1 mm in z they no longer meet: 0.
int IsPerpToLine(f3dLine a, f3dLine b, f3dPoint& p, double tol)
{
    f3dPoint da = a.endPt - a.startPt;
    f3dPoint db = b.endPt - b.startPt;
    normalize(da);
    normalize(db);
    if (std::fabs(da * db) >= tol) {
        return 0;
    }
    int code = Int3dll(a.startPt, a.endPt, b.startPt, b.endPt, p);
    return code == 1 || code == 2 || code == -2 ? 1 : 0;
}
