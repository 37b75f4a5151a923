// Free plane functions: pick tests against points, segments, circles and rectangle outlines,
// intersections with circles and arcs, and tangents to circles and arcs.
//
// Pick tests return 1 hit, 0 miss. Intersections return 2 two points, 1 one point (both outputs
// hold it), 0 none, -1 degenerate input (coincident line points or a radius <= 1e-9). Tangents
// return 1 found, 0 none, -1 degenerate circle. Nothing here throws.
#pragma once

#include "geometry/entities/point2d.h"

struct f2dLine;
struct f2dCircle;
struct f2dArc;
struct f2dRect;

// dist = distance of the points (always written); hit when dist <= tol.
int Snap2dPnt(double x1, double y1, double x2, double y2, double tol, double& dist);
int Snap2dPnt(f2dPoint a, f2dPoint b, double tol, double& dist);
// Distance of p from the segment when its foot lies within the segment (dist not written
// otherwise); hit when dist <= tol.
int Snap2dLine(double px, double py, double x1, double y1, double x2, double y2, double tol, double& dist);
int Snap2dLine(f2dPoint p, f2dLine l, double tol, double& dist);
// dist = abs(distance to the centre - radius) (always written); hit when dist < tol (strictly).
int Snap2dCircle(f2dPoint p, f2dCircle c, double tol, double& dist);
// The outline as four segments; 1 at the first hit. dist holds the last value a segment wrote.
int Snap2dRect(f2dPoint p, f2dRect r, double tol, double& dist);

// Infinite line and circle: 2 (the point farther along start -> end first), 1 tangent, 0, -1.
int Int2dplc(f2dLine l, f2dCircle c, double& x1, double& y1, double& x2, double& y2);
// Segment and circle: only points inside the segment count.
int Int2dlc(f2dLine l, f2dCircle c, double& x1, double& y1, double& x2, double& y2);
// Segment and counter-clockwise arc: only points on the arc count; points within 2e-9 of the
// arc's start or end become that point exactly.
int Int2dla(f2dLine l, f2dArc a, double& x1, double& y1, double& x2, double& y2);

// Tangent point from p to the circle, on the side of the line centre -> p where hint lies.
int Tang2dpc(f2dPoint p, f2dCircle c, f2dPoint hint, f2dPoint& tangentPoint);
// The same to an arc: 0 when the tangent point is off the arc (tangentPoint is written all the same).
int Tang2dpa(f2dPoint p, f2dArc a, f2dPoint hint, f2dPoint& tangentPoint);
// Common tangent of two circles: hints on one side of the centre line give the outer tangent on
// hint1's side, hints on opposite sides the crossing tangent. tangent runs from circle 1 to 2.
int TangLine2dcc(f2dCircle c1, f2dPoint hint1, f2dCircle c2, f2dPoint hint2, f2dLine& tangent);
