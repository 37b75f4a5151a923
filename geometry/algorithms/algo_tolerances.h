// Tolerances that only the algorithm library uses, beside the shared ones of the entities.
#pragma once

#include "geometry/entities/tolerances.h"

// A line and a ray in space count as coplanar within this distance (a ray's far point is taken
// 100 units out, so its rounding is larger than that of a segment).
inline constexpr double EPS_LINE_RAY_COPLANAR = 1e-8;
// An intersection within this distance (abs(dx) + abs(dy)) of an arc's start or end point is
// replaced by that point.
inline constexpr double EPS_ARC_END_SNAP = 2e-9;
