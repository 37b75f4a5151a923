// CDatumPoint, CDatumLine and CDatumPlane: the tower's construction points, lines and planes.
#pragma once

#include "geometry/entities/point3d.h"
#include "model/part.h"

#include <cstdint>

// A new datum point is all zero, its part base included, except the owner mask and the part type:
// the type stays "unset" (100), because 0 would make the point pass for a node wherever an
// object found by handle is told apart by its type.
struct CDatumPoint : CPart {
    CDatumPoint()
    {
        cfgWord = 0;
        statMatCoef = 0;
        reserved2 = 0;
        ZeroAtom(ucs.axis_x);
        ZeroAtom(ucs.axis_y);
        ZeroAtom(ucs.axis_z);
        ZeroAtom(ucs.origin);
        ucs.axis_x.Set();
        ucs.axis_y.Set();
        ucs.axis_z.Set();
        ucs.origin.Set();
        permission = kDefaultPermission;
    }
};

// A new datum line has the part-base defaults and both end points at the origin.
struct CDatumLine : CPart {
    CDatumLine() = default;
};

// A new datum plane has the part-base defaults, base point and normal zero.
struct CDatumPlane : CPart {
    CDatumPlane() = default;
};
