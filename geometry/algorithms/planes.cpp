// Planes: the point where a line meets a plane, the common point of three planes and the common
// line of two.
#include <cmath>

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/tolerances.h"

// In a system whose z axis is the plane normal the plane is z = 0, and the line reaches it after
// -z / dir.z of its unit direction. The line through (0, 0, 5) along (0, 0, -2) meets the plane
// z = 1 at (0, 0, 1).
int Int3dlf(f3dPoint* out, f3dPoint linePoint, f3dPoint lineDir, f3dPoint planePoint, f3dPoint planeNormal)
{
    if (!normalize(lineDir) || !normalize(planeNormal)) {
        return -1;
    }
    if (std::fabs(lineDir * planeNormal) < EPS) {
        return 0;
    }
    UCS_STRU ucs;
    ucs.origin = planePoint;
    ucs.axis_z = planeNormal;
    f3dPoint across = inters_vec(planeNormal);
    ucs.axis_x = across ^ ucs.axis_z;
    normalize(ucs.axis_x);
    ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    // The system is orthogonal by construction; should rounding ever make it unusable, the line
    // is reported as not meeting the plane rather than divided by a stale direction.
    if (!vector_trans(lineDir, ucs, 0) || !coord_trans(linePoint, ucs, 0) || lineDir.z == 0) {
        return 0;
    }
    f3dPoint hit = linePoint - lineDir * (linePoint.z / lineDir.z);
    coord_trans(hit, ucs, 1);
    if (out != nullptr) {
        out->Set(hit.x, hit.y, hit.z);
    }
    return 1;
}

int Int3dlf(f3dPoint* out, f3dLine line, f3dPoint planePoint, f3dPoint planeNormal)
{
    f3dPoint dir = line.endPt - line.startPt;
    if (dir.mod() < EPS) {
        return -1;
    }
    return Int3dlf(out, line.endPt, dir, planePoint, planeNormal);
}

// The common line L of planes 1 and 2 is found in the plane through p1 across L, where both planes
// show as lines; that line then meets plane 3. The coordinate planes through (1, 2, 3) give
// (1, 2, 3); parallel planes 1 and 2 give a zero L and so -1.
int Int3d3f(f3dPoint* out, f3dPoint p1, f3dPoint N1, f3dPoint p2, f3dPoint N2, f3dPoint p3, f3dPoint N3)
{
    if (!normalize(N1) || !normalize(N2) || !normalize(N3)) {
        return -1;
    }
    f3dPoint L = N1 ^ N2;
    f3dPoint across = inters_vec(L);
    UCS_STRU ucs;
    ucs.origin = p1;
    ucs.axis_z = L;
    ucs.axis_x = across ^ L;
    ucs.axis_y = L ^ ucs.axis_x;
    vector_trans(N1, ucs, 0);
    vector_trans(N2, ucs, 0);
    coord_trans(p1, ucs, 0);
    coord_trans(p2, ucs, 0);
    f3dPoint Z(0, 0, 1);
    f3dPoint along1 = Z ^ N1;
    f3dPoint along2 = Z ^ N2;
    f2dLine trace1;
    trace1.startPt.Set(p1.x, p1.y);
    trace1.endPt.Set(p1.x + along1.x, p1.y + along1.y);
    f2dLine trace2;
    trace2.startPt.Set(p2.x, p2.y);
    trace2.endPt.Set(p2.x + along2.x, p2.y + along2.y);
    double x = 0;
    double y = 0;
    Int2dpl(trace1, trace2, x, y);
    f3dPoint onLine(x, y, 0);
    coord_trans(onLine, ucs, 1);
    return Int3dlf(out, onLine, L, p3, N3);
}

// A direction within plane 1 across the common line meets plane 2 on that line. Planes z = 0 and
// x = 2 (normals (0,0,1) and (1,0,0)) give the direction N1 ^ N2 = (0, 1, 0) and, from p1 = origin
// along dir ^ N1 = (1, 0, 0), the point (2, 0, 0).
int Int3d2f(f3dPoint* outPoint, f3dPoint* outDir, f3dPoint p1, f3dPoint N1, f3dPoint p2, f3dPoint N2)
{
    f3dPoint dir = N1 ^ N2;
    normalize(dir);
    f3dPoint u = dir ^ N1;
    int code = Int3dlf(outPoint, p1, u, p2, N2);
    if (outDir != nullptr) {
        outDir->Set(dir.x, dir.y, dir.z);
    }
    return code;
}
