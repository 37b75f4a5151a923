// The curve record f3dCurve that the curve list copies whole.
#pragma once

#include "geometry/entities/circle.h"

// No operation reads the fields; they are carried and copied.
struct f3dCurve : fAtom {
    // The body of a curve; its header is its circle's (atom_type 3).
    struct DATA {
        f3dCircle circle;
        f3dArc arc;
        int32_t para[5];

        // Circle (type 3) and arc (type 8) zero, the five ints 0.
        DATA();
    };

    f3dCircle circle;
    f3dArc arc;
    int32_t para[5];

    // Circle part (type 3) and arc part (type 8) zero, the five ints 0; own atom_type 1.
    f3dCurve();
};
