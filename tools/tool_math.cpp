// The arithmetic of the tool programs.
#include "tools/tool_math.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"

#include <cmath>
#include <numbers>

// Computes the tools' angles, points and systems on top of the geometry library. Vectors too short
// to have a direction are refused with nullopt before anything is derived from them.
// TransformPoint expects systems with unit, perpendicular axes, such as MakeSystem builds.
std::optional<double> VectorAngleDegrees(const f3dPoint& a, const f3dPoint& b)
{
    if (a.mod() < 1e-9 || b.mod() < 1e-9)
        return std::nullopt;
    return cal_angle_of_2vec(a, b) * 180.0 / std::numbers::pi;
}

std::optional<double> LineAngleDegrees(const f3dPoint& a1, const f3dPoint& a2, const f3dPoint& b1,
                                       const f3dPoint& b2)
{
    return VectorAngleDegrees(a2 - a1, b2 - b1);
}

std::optional<f3dPoint> PointAlong(const f3dPoint& base, const f3dPoint& direction, double dist)
{
    if (direction.mod() < 1e-9)
        return std::nullopt;
    return base + direction.normalized() * dist;
}

std::optional<UCS_STRU> MakeSystem(const f3dPoint& origin, const f3dPoint& axisX, const f3dPoint& axisY)
{
    const f3dPoint x = axisX.normalized();
    const f3dPoint y = axisY.normalized();
    if (x.IsZero() || y.IsZero())
        return std::nullopt;
    f3dPoint z = x ^ y;
    // For unit vectors this length is the sine of the angle between them, so the limit does not
    // depend on how long the given axes were.
    if (z.mod() < 1e-9)
        return std::nullopt;
    UCS_STRU ucs;
    ucs.origin = origin;
    ucs.axis_x = x;
    ucs.axis_z = z.normalized();
    ucs.axis_y = (ucs.axis_z ^ ucs.axis_x).normalized();
    return ucs;
}

f3dPoint TransformPoint(const f3dPoint& point, const UCS_STRU& from, const UCS_STRU& to)
{
    f3dPoint p = point;
    // Goes by way of world coordinates: out of `from` first, then into `to`.
    coord_trans(p, from, 1);
    coord_trans(p, to, 0);
    return f3dPoint(p.x, p.y, p.z);
}
