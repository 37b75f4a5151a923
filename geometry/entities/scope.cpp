// The axis-aligned box: emptying, growing, overlap test, extents and centre.
#include "geometry/entities/scope.h"

#include <cfloat>

SCOPE_STRU::SCOPE_STRU()
{
    ClearScope();
}

void SCOPE_STRU::ClearScope()
{
    fMinX = fMinY = fMinZ = DBL_MAX;
    fMaxX = fMaxY = fMaxZ = -DBL_MAX;
}

// Strict on every axis: [0, 1]³ and [1, 2]³ only touch and do not intersect; [0, 1]³ and
// [0.5, 2]³ do. An empty box (min DBL_MAX) is never below another's maximum.
bool SCOPE_STRU::IsIntersWith(const SCOPE_STRU& o) const
{
    return fMinX < o.fMaxX && fMaxX > o.fMinX && fMinY < o.fMaxY && fMaxY > o.fMinY && fMinZ < o.fMaxZ
        && fMaxZ > o.fMinZ;
}

static double Extent(double lo, double hi)
{
    return hi - lo > 0 ? hi - lo : 0;
}

double SCOPE_STRU::wide() const
{
    return Extent(fMinX, fMaxX);
}

double SCOPE_STRU::high() const
{
    return Extent(fMinY, fMaxY);
}

double SCOPE_STRU::depth() const
{
    return Extent(fMinZ, fMaxZ);
}

// Of the empty box: (DBL_MAX + -DBL_MAX) / 2 = 0 on every axis.
void SCOPE_STRU::centre(double* x, double* y, double* z) const
{
    if (x)
        *x = (fMinX + fMaxX) / 2;
    if (y)
        *y = (fMinY + fMaxY) / 2;
    if (z)
        *z = (fMinZ + fMaxZ) / 2;
}
