// Placements of shared shapes and the bodies they give.
#include "geometry/containers/placed_body.h"

#include "geometry/algorithms/vector_math.h"
#include "geometry/containers/body.h"
#include "geometry/entities/tolerances.h"
#include "geometry/entities/ucs.h"

#include <cmath>
#include <vector>

// Places copies of a shared shape: a coordinate system is reduced to unit axes and an origin, one
// point is mapped through them, and a whole body is placed by mapping its vertices.
bool fPlacement::SetFrom(const UCS_STRU& ucs)
{
    f3dPoint x = ucs.axis_x;
    f3dPoint y = ucs.axis_y;
    f3dPoint z = ucs.axis_z;
    normalize(x);
    normalize(y);
    normalize(z);
    *this = fPlacement {};
    // The placement was reset just before, so a rejected system leaves no trace of an earlier one.
    if (std::fabs(x * y) > EPS || std::fabs(x * z) > EPS || std::fabs(y * z) > EPS)
        return false;
    const f3dPoint& o = ucs.origin;
    const double axes[4][3] = { { x.x, x.y, x.z }, { y.x, y.y, y.z }, { z.x, z.y, z.z }, { o.x, o.y, o.z } };
    for (int k = 0; k < 3; ++k) {
        axisX[k] = axes[0][k];
        axisY[k] = axes[1][k];
        axisZ[k] = axes[2][k];
        origin[k] = axes[3][k];
    }
    moves = true;
    return true;
}

void fPlacement::Place(f3dPoint& p) const
{
    if (!moves)
        return;
    // All three sums are computed before Set runs, so each reads the old coordinates.
    p.Set(origin[0] + p.x * axisX[0] + p.y * axisY[0] + p.z * axisZ[0],
        origin[1] + p.x * axisX[1] + p.y * axisY[1] + p.z * axisZ[1],
        origin[2] + p.x * axisX[2] + p.y * axisY[2] + p.z * axisZ[2]);
}

void PlaceBody(const fBody& shape, const fPlacement& where, fBody& target)
{
    if (target.vertices.GetNodeNum() != shape.vertices.GetNodeNum() || target.faces.GetNodeNum() != shape.faces.GetNodeNum())
        target = shape;
    // Kept per thread to reuse its memory between calls; the pointers in it are meant for this
    // call only.
    thread_local std::vector<const f3dPoint*> from;
    from.clear();
    shape.vertices.ForEach([](const f3dPoint& p) {
        from.push_back(&p);
        return true;
    });
    size_t i = 0;
    target.vertices.ForEach([&](f3dPoint& p) {
        // Starting from the shape's vertex keeps moves from adding up: origin x = 10, then 25,
        // gives 25, not 35.
        p.Set(from[i]->x, from[i]->y, from[i]->z);
        where.Place(p);
        ++i;
        return true;
    });
    target.Touch();
}
