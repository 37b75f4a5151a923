// All value types and entities of the geometry entity library in one include.
#pragma once

#include "geometry/entities/atom.h"
#include "geometry/entities/atomline.h"
#include "geometry/entities/circle.h"
#include "geometry/entities/curve.h"
#include "geometry/entities/geom_texts.h"
#include "geometry/entities/line2d.h"
#include "geometry/entities/line3d.h"
#include "geometry/entities/mark.h"
#include "geometry/entities/point2d.h"
#include "geometry/entities/point3d.h"
#include "geometry/entities/poly2d.h"
#include "geometry/entities/rect.h"
#include "geometry/entities/scope.h"
#include "geometry/entities/tolerances.h"
#include "geometry/entities/triface.h"
#include "geometry/entities/ucs.h"
