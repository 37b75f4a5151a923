// The triangle face and its unit normal.
#include "geometry/entities/triface.h"

f3dTriFace::f3dTriFace()
{
    atom_type = ATOM_TRIFACE;
}

// (0,0,0), (1,0,0), (0,1,0): d1 = (1,0,0), d2 = (-1,1,0), d1 ^ d2 = (0,0,1).
f3dPoint f3dTriFace::CalNorm() const
{
    f3dPoint d1 = pt[1] - pt[0];
    f3dPoint d2 = pt[2] - pt[1];
    f3dPoint n = d1 ^ d2;
    n /= n.mod();
    return n;
}
