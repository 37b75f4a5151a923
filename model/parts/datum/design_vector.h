// CDesignVector: a direction typed in or taken from a leg normal of a datum angle, embedded in bolts and plates.
#pragma once

#include "geometry/entities/point3d.h"

#include <cstdint>

// Not a part: embedded by value. The bolt's normal design reads it directly (CLsPart::CalWorkNorm);
// plates keep the same record for their normals.
struct CDesignVector {
    f3dPoint vector;          // the designed direction
    int32_t hDatumPart = 0;   // handle of the datum angle whose leg normal gives the vector
    int32_t norm_wing = 0;    // 0 the X-leg normal, 1 the Y-leg normal
    int32_t direction = 0;    // 0 the normal as it is, 1 reversed
    int32_t bManual = 0;      // non-zero: typed in, never recomputed

    // Leg-normal update (design_vector.cpp): 0 when the datum angle is missing; otherwise 1, with
    // the vector replaced (header included) by the chosen leg normal, reversed for direction 1,
    // unless it is manual or norm_wing or direction is out of range.
    int UpdateVector();
};
