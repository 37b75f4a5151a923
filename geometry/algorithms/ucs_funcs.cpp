// Coordinate systems: checks, normalisation, inversion, construction and the transformations.
#include "geometry/algorithms/ucs_funcs.h"

#include <cmath>

#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/tolerances.h"

namespace {

// Unit copies of a system's axes; an axis shorter than 1e-9 stays as it is (effectively zero).
struct UnitAxes3 {
    f3dPoint x, y, z;
    explicit UnitAxes3(const UCS_STRU& ucs)
        : x(ucs.axis_x)
        , y(ucs.axis_y)
        , z(ucs.axis_z)
    {
        normalize(x);
        normalize(y);
        normalize(z);
    }
    bool Orthogonal() const
    {
        return std::fabs(x * y) <= EPS && std::fabs(x * z) <= EPS && std::fabs(y * z) <= EPS;
    }
};

struct UnitAxes2 {
    f2dPoint x, y;
    explicit UnitAxes2(const UCS_2dSTRU& ucs)
        : x(ucs.axis_x)
        , y(ucs.axis_y)
    {
        normalize(x);
        normalize(y);
    }
    bool Orthogonal() const { return std::fabs(x * y) <= EPS; }
};

} // namespace

void NormalizeUcs(UCS_STRU* ucs, int keep)
{
    if (ucs == nullptr) {
        return;
    }
    if (keep == 1) {
        ucs->axis_x = ucs->axis_y ^ ucs->axis_z;
        ucs->axis_z = ucs->axis_x ^ ucs->axis_y;
    } else if (keep == 2) {
        ucs->axis_x = ucs->axis_y ^ ucs->axis_z;
        ucs->axis_y = ucs->axis_z ^ ucs->axis_x;
    } else {
        ucs->axis_z = ucs->axis_x ^ ucs->axis_y;
        ucs->axis_y = ucs->axis_z ^ ucs->axis_x;
    }
}

// Plane systems come out right-handed: axis_x (1, 0) gives axis_y (0, 1).
void NormalizeUcs(UCS_2dSTRU* ucs, int keep)
{
    if (ucs == nullptr) {
        return;
    }
    if (keep == 1) {
        ucs->axis_x.Set(ucs->axis_y.y, -ucs->axis_y.x);
    } else {
        ucs->axis_y.Set(-ucs->axis_x.y, ucs->axis_x.x);
    }
}

int is_ucs_valid(UCS_STRU ucs)
{
    return UnitAxes3(ucs).Orthogonal() ? 1 : 0;
}

int is_ucs_valid(UCS_2dSTRU ucs)
{
    return UnitAxes2(ucs).Orthogonal() ? 1 : 0;
}

int is_right_hand_ucs_valid(UCS_STRU ucs)
{
    UnitAxes3 a(ucs);
    return a.Orthogonal() && ((a.x ^ a.y) * a.z) >= 0 ? 1 : 0;
}

void LoadDefaultUCS(UCS_STRU* ucs)
{
    if (ucs == nullptr) {
        return;
    }
    ucs->axis_x.Set(1, 0, 0);
    ucs->axis_y.Set(0, 1, 0);
    ucs->axis_z.Set(0, 0, 1);
}

// The inverse describes the world in the old system's coordinates: origin (10, 0, 0) with world
// axes becomes origin (-10, 0, 0) with world axes.
void ReverseUCS(UCS_STRU* ucs)
{
    if (ucs == nullptr) {
        return;
    }
    UCS_STRU old = *ucs;
    LoadDefaultUCS(ucs);
    ucs->origin.Set(0, 0, 0);
    coord_trans(ucs->origin, old, 0);
    vector_trans(ucs->axis_x, old, 0);
    vector_trans(ucs->axis_y, old, 0);
    vector_trans(ucs->axis_z, old, 0);
}

// The second axis comes from inters_vec, so it never runs parallel to the first. Origin (0,0,0),
// target (0,0,10), axis Z: axis_z (0,0,1), axis_y = unit((0,0,1) ^ (1,1,1)) = (-1,1,0)/sqrt 2,
// axis_x = axis_y ^ axis_z.
int CalCSBy2Pt(f3dPoint origin, UCS_STRU& ucs, f3dPoint target, int axis)
{
    f3dPoint v = target - origin;
    if (!normalize(v)) {
        return 0;
    }
    f3dPoint w = inters_vec(v);
    ucs.origin = origin;
    if (axis == UCS_AXIS_X) {
        ucs.axis_x = v;
        ucs.axis_z = v ^ w;
        ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    } else if (axis == UCS_AXIS_Y) {
        ucs.axis_y = v;
        ucs.axis_z = w ^ v;
        ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    } else {
        ucs.axis_z = v;
        ucs.axis_y = v ^ w;
        ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    }
    normalize(ucs.axis_x);
    normalize(ucs.axis_y);
    normalize(ucs.axis_z);
    return 1;
}

// (1, 2, 3) into the system at (10, 0, 0) with axes (0,1,0), (-1,0,0), (0,0,1): p - O = (-9, 2, 3),
// dotted with the axes gives (2, 9, 3); back: O + 2 X + 9 Y + 3 Z = (1, 2, 3).
int coord_trans(f3dPoint& p, UCS_STRU ucs, int flag)
{
    UnitAxes3 a(ucs);
    if (!a.Orthogonal()) {
        return 0;
    }
    const f3dPoint& o = ucs.origin;
    if (flag) {
        p.Set(o.x + p.x * a.x.x + p.y * a.y.x + p.z * a.z.x, o.y + p.x * a.x.y + p.y * a.y.y + p.z * a.z.y,
            o.z + p.x * a.x.z + p.y * a.y.z + p.z * a.z.z);
    } else {
        f3dPoint d(p.x - o.x, p.y - o.y, p.z - o.z);
        p.Set(d * a.x, d * a.y, d * a.z);
    }
    return 1;
}

int coord_trans(f2dPoint& p, UCS_2dSTRU ucs, int flag)
{
    UnitAxes2 a(ucs);
    if (!a.Orthogonal()) {
        return 0;
    }
    const f2dPoint& o = ucs.origin;
    if (flag) {
        p.Set(o.x + p.x * a.x.x + p.y * a.y.x, o.y + p.x * a.x.y + p.y * a.y.y);
    } else {
        double dx = p.x - o.x;
        double dy = p.y - o.y;
        p.Set(dx * a.x.x + dy * a.x.y, dx * a.y.x + dy * a.y.y);
    }
    return 1;
}

int vector_trans(f3dPoint& v, UCS_STRU ucs, int flag)
{
    UnitAxes3 a(ucs);
    if (!a.Orthogonal()) {
        return 0;
    }
    if (flag) {
        v.Set(v.x * a.x.x + v.y * a.y.x + v.z * a.z.x, v.x * a.x.y + v.y * a.y.y + v.z * a.z.y,
            v.x * a.x.z + v.y * a.y.z + v.z * a.z.z);
    } else {
        f3dPoint d(v.x, v.y, v.z);
        v.Set(d * a.x, d * a.y, d * a.z);
    }
    return 1;
}

int vector_trans(f2dPoint& v, UCS_2dSTRU ucs, int flag)
{
    UnitAxes2 a(ucs);
    if (!a.Orthogonal()) {
        return 0;
    }
    if (flag) {
        v.Set(v.x * a.x.x + v.y * a.y.x, v.x * a.x.y + v.y * a.y.y);
    } else {
        double dx = v.x;
        double dy = v.y;
        v.Set(dx * a.x.x + dy * a.x.y, dx * a.y.x + dy * a.y.y);
    }
    return 1;
}
