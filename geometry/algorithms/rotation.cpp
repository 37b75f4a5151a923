// Rotations of points, vectors and coordinate-system axes about an axis.
#include <cmath>

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"

// Rodrigues' form with the axis through axisStart: p = start + c + b cos + a sin, where c is the
// part of (p - start) along the unit axis e, b the part across it and a = e ^ (p - start).
// (1, 0, 0) turned by pi / 2 about (0,0,0) -> (0,0,1) becomes (0, 1, 0).
int rotate_point_around_axis(f3dPoint& p, double angle, f3dPoint axisStart, f3dPoint axisEnd)
{
    f3dPoint e = axisEnd - axisStart;
    if (!normalize(e)) {
        return 0;
    }
    f3dPoint d = p - axisStart;
    f3dPoint c = e * (d * e);
    f3dPoint b = d - c;
    f3dPoint a = e ^ d;
    f3dPoint moved = axisStart + c + b * std::cos(angle) + a * std::sin(angle);
    int32_t feature = p.feature;
    p = f3dPoint(moved.x, moved.y, moved.z);
    p.feature = feature;
    return 1;
}

int rotate_point_around_axis(f3dPoint& p, double angle, f3dLine axis)
{
    return rotate_point_around_axis(p, angle, axis.startPt, axis.endPt);
}

int RotateVectorAroundVector(f3dPoint& v, double angle, f3dPoint axis)
{
    return rotate_point_around_axis(v, angle, f3dPoint(0, 0, 0), axis);
}

// The chosen axis A is turned onto t = target - origin about A ^ t; the other axes follow. When
// t is parallel to A the rotation axis is zero and they stay put. World axes with target (0, 1, 0)
// and axis X: x becomes (0, 1, 0), y turns to (-1, 0, 0), z stays.
void rotate_ucs_axis(UCS_STRU& ucs, f3dPoint target, int axis)
{
    f3dPoint t = target - ucs.origin;
    f3dPoint* chosen = &ucs.axis_z;
    f3dPoint* other1 = &ucs.axis_x;
    f3dPoint* other2 = &ucs.axis_y;
    if (axis == UCS_AXIS_X) {
        chosen = &ucs.axis_x;
        other1 = &ucs.axis_y;
        other2 = &ucs.axis_z;
    } else if (axis == UCS_AXIS_Y) {
        chosen = &ucs.axis_y;
        other1 = &ucs.axis_x;
        other2 = &ucs.axis_z;
    }
    f3dPoint r = *chosen ^ t;
    double g = cal_angle_of_2vec(t, *chosen);
    *chosen = t;
    f3dPoint zero(0, 0, 0);
    rotate_point_around_axis(*other1, g, zero, r);
    rotate_point_around_axis(*other2, g, zero, r);
}
