// Every container of the geometry containers library in one include.
#pragma once

#include "geometry/containers/body.h"
#include "geometry/containers/chain.h"
#include "geometry/containers/curve_list.h"
#include "geometry/containers/line_list.h"
#include "geometry/containers/poly_face.h"
#include "geometry/containers/polygon_rgn.h"
#include "geometry/containers/pt_list.h"
#include "geometry/containers/tri_face_list.h"
