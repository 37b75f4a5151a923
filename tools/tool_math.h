// The arithmetic of the four tool programs of the 工具 menu: the angle between two vectors or two
// lines, a point placed along a direction, and a point carried from one Cartesian system to another.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/ucs.h"

#include <optional>

// The angle between two vectors in degrees, 0 to 180; nullopt when either is shorter than 1e-9.
// (1,0,0) and (1,1,0) give 45; (1,0,0) and (-1,0,0) give 180.
std::optional<double> VectorAngleDegrees(const f3dPoint& a, const f3dPoint& b);

// The angle between the line from a1 to a2 and the line from b1 to b2, taken as directed vectors
// (so two lines drawn against each other give 180); nullopt when a line's two points coincide.
std::optional<double> LineAngleDegrees(const f3dPoint& a1, const f3dPoint& a2, const f3dPoint& b1,
                                       const f3dPoint& b2);

// The point at distance dist from base along direction (a negative distance goes backwards);
// nullopt for a zero direction. Base (100,0,0), direction (0,3,4), 10 give (100,6,8).
std::optional<f3dPoint> PointAlong(const f3dPoint& base, const f3dPoint& direction, double dist);

// A right-handed system from an origin, an X axis and a Y axis as the coordinate-system dialogs
// take them: Z = X × Y, then Y = Z × X, all of unit length. A Y axis that leans towards X is
// straightened; nullopt when either axis is zero or the two are parallel.
std::optional<UCS_STRU> MakeSystem(const f3dPoint& origin, const f3dPoint& axisX, const f3dPoint& axisY);

// The coordinates in system `to` of the point whose coordinates in system `from` are given.
// With `from` at (0,0,0) with the world axes and `to` at (10,0,0) turned 90° about Z (X = world Y,
// Y = -world X), the point (10,10,0) becomes (10,0,0).
f3dPoint TransformPoint(const f3dPoint& point, const UCS_STRU& from, const UCS_STRU& to);
