// The triangle face f3dTriFace and its normal.
#pragma once

#include "geometry/entities/point3d.h"

struct f3dTriFace : fAtom {
    f3dPoint pt[3]; // the corners

    // Three zero corners; atom_type 6.
    f3dTriFace();
    // Unit normal by the right-hand rule of the corner order; a degenerate triangle throws
    // GEOM_TEXT_DIVISOR_ZERO.
    f3dPoint CalNorm() const;
};
