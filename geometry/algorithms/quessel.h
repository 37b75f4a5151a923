// All free geometry functions of the algorithm library.
#pragma once

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/plane2d.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
