// Distances in space: of a point from a line and of two lines.
#include <cmath>

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/tolerances.h"

// Crossing lines: the system has x along a and y along the common normal, so b runs at constant y
// and that y is the distance. Parallel lines: both lie in the x-y plane. The x axis and the line
// (0, 3, 0) -> (1, 3, 0) are 3.0 apart; a line given twice answers -2.0. A first line just long
// enough to have a direction (1e-9) is still too short for the plane distance, which throws
// "直线端点重合,定义有误".
double DistOf3dll(const f3dPoint& a1, const f3dPoint& a2, const f3dPoint& b1, const f3dPoint& b2)
{
    f3dPoint da = a2 - a1;
    f3dPoint db = b2 - b1;
    if (!normalize(da) || !normalize(db)) {
        return -1.0;
    }
    UCS_STRU ucs;
    ucs.origin = a1;
    ucs.axis_x = da;
    f3dPoint n = da ^ db;
    if (normalize(n)) {
        ucs.axis_y = da ^ db;
        ucs.axis_z = da ^ n;
    } else {
        if (is_points_are_collinear(b1, a1, a2, EPS)) {
            return -2.0;
        }
        n = da ^ (b1 - a1);
        ucs.axis_y = n ^ da;
        ucs.axis_z = n;
    }
    f3dPoint la1 = a1, la2 = a2, lb1 = b1;
    coord_trans(la1, ucs, 0);
    coord_trans(la2, ucs, 0);
    coord_trans(lb1, ucs, 0);
    return std::fabs(DistOf2dPtLine(lb1, la1, la2));
}

double DistOf3dll(const f3dLine& a, const f3dLine& b)
{
    return DistOf3dll(a.startPt, a.endPt, b.startPt, b.endPt);
}

// Away from the line: sin(angle) times the distance from a. Nearly on it (cosine beyond
// 0.999999999) the sine loses its digits, so the point is compared with the point at the same
// distance along the line instead: 1e-6 off a 1000-long line at its far end is 1e-6, which a
// tol of 1e-5 turns into 0.0.
double DistOf3dPtLine(const f3dPoint& pt, const f3dPoint& a, const f3dPoint& b, double tol)
{
    f3dPoint v = b - a;
    f3dPoint w = pt - a;
    double len = w.mod();
    if (!normalize(v) || !normalize(w)) {
        return 0.0;
    }
    double k = v * w;
    if (std::fabs(k) <= EPS_COS) {
        return std::sin(cal_angle_of_2vec(v, w)) * len;
    }
    f3dPoint foot = k > 0 ? a + v * len : a - v * len;
    double d = (pt - foot).mod();
    return d < tol ? 0.0 : d;
}
