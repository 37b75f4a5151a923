// The coordinate-system records UCS_STRU (space) and UCS_2dSTRU (plane).
#pragma once

#include "geometry/entities/point2d.h"
#include "geometry/entities/point3d.h"

// Axes are world directions (not necessarily of unit length when stored; every function that uses
// a system works on unit copies), the origin a world point. Construction leaves all four points
// zero, which is not the world system (LoadDefaultUCS sets the world axes).
struct UCS_STRU {
    f3dPoint axis_x;
    f3dPoint axis_y;
    f3dPoint axis_z;
    f3dPoint origin;

    UCS_STRU();
};

struct UCS_2dSTRU {
    f2dPoint axis_x;
    f2dPoint axis_y;
    f2dPoint origin;

    UCS_2dSTRU();
};
