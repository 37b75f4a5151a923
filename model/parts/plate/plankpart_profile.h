// Plate outline design helpers: edge distances by bolt diameter and the outer tangent of two circles.
#pragma once

#include "geometry/entities/circle.h"
#include "geometry/entities/line2d.h"

// Edge distance of a bolt in the enveloping outline and the edge check: M12 20, M16 25, M20 30,
// M24 40, any other 40.
int PlankLsEdgeDistance(int diameter);
// Edge distance of a bolt in the rectangle outline: as above, but 30 for any other diameter.
int PlankRectEdgeDistance(int diameter);

// The outer common tangent of the two circles on the right of the direction from the first centre
// to the second, from its point on the first circle to its point on the second; returns its
// direction angle (radians, 0 to 2 pi), or -1.0 with t untouched when there is none (one circle
// inside the other).
//   Circles of radius 30 at (0, 0) and (100, 0): t runs from (0, -30) to (100, -30), angle 0.
double CalCirTangentAngle(double x1, double y1, double r1, double x2, double y2, double r2, f2dLine& t);
double CalCirTangentAngleOfCircles(const f2dCircle& c1, const f2dCircle& c2, f2dLine& t);
