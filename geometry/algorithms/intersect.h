// Free intersection and distance functions of lines, segments, rays and planes, in the plane and
// in space.
//
// Result codes of the intersections:
//   1  the intersection lies inside every segment (not at an end)
//   2  it lies at an end point of a segment or at a ray's base; the output is that point exactly
//  -2  the carrying lines meet outside a segment or behind a ray's base
//   0  parallel lines, a line parallel to a plane, or skew lines in space
//  -1  degenerate input: coincident line points, a zero direction or normal, parallel planes
// Outputs keep their values unless a function says it writes them. Nothing here throws except the
// space-point form of DistOf2dPtLine.
#pragma once

#include "geometry/entities/point2d.h"
#include "geometry/entities/point3d.h"

struct f2dLine;
struct f2dRay;
struct f3dLine;
struct f3dRay;
struct f3dAtomLine;

// Infinite plane lines through a and b: 1 and (x, y), 0 parallel, -1 degenerate.
int Int2dpl(f2dLine a, f2dLine b, double& x, double& y);
// Plane segments: 1, 2, -2 (x, y then hold the meeting point of the carrying lines), 0, -1.
int Int2dll(f2dLine a, f2dLine b, double& x, double& y);
// Plane segment and ray (the ray has no upper bound): 1, 2, -2, 0, -1.
int Int2dlr(f2dLine a, f2dRay r, double& x, double& y);

// Infinite lines in space: 1 and p, 0 parallel or skew (more than 1e-9 apart), -1 degenerate.
int Int3dpl(f3dLine a, f3dLine b, f3dPoint& p);
// Segment and ray in space; they count as coplanar within 1e-8.
int Int3dlr(f3dLine a, f3dRay r, f3dPoint& p);
// Segments in space. For skew lines the result is 0 but p is still written: the point of the
// first line nearest the second (or the snapped end point).
int Int3dll(f3dPoint a1, f3dPoint a2, f3dPoint b1, f3dPoint b2, f3dPoint& p);
int Int3dll(const f3dLine& a, const f3dLine& b, f3dPoint& p);
int Int3dll(const f3dAtomLine& a, const f3dAtomLine& b, f3dPoint& p);

// Line and plane: 1 and *out, 0 when the line is parallel to the plane, -1 for a zero direction
// or normal. *out is written only on 1 (and never through a NULL pointer).
int Int3dlf(f3dPoint* out, f3dPoint linePoint, f3dPoint lineDir, f3dPoint planePoint, f3dPoint planeNormal);
// Line form: -1 for a line shorter than 1e-9, else the point form with (end, end - start).
int Int3dlf(f3dPoint* out, f3dLine line, f3dPoint planePoint, f3dPoint planeNormal);
// Common point of three planes (point and normal each): 1, 0 when the common line of the first two
// is parallel to the third, -1 for a zero normal or parallel first two planes.
int Int3d3f(f3dPoint* out, f3dPoint p1, f3dPoint N1, f3dPoint p2, f3dPoint N2, f3dPoint p3, f3dPoint N3);
// Common line of two planes: *outPoint a point of it and *outDir its unit direction; 1, 0 or -1.
int Int3d2f(f3dPoint* outPoint, f3dPoint* outDir, f3dPoint p1, f3dPoint N1, f3dPoint p2, f3dPoint N2);
// 1 when the lines are perpendicular (abs(cos) < tol) and meet (possibly outside the segments);
// p gets the meeting point.
int IsPerpToLine(f3dLine a, f3dLine b, f3dPoint& p, double tol);

// Distance of two infinite lines in space; -1.0 for a line without direction, -2.0 when the lines
// coincide.
double DistOf3dll(const f3dPoint& a1, const f3dPoint& a2, const f3dPoint& b1, const f3dPoint& b2);
double DistOf3dll(const f3dLine& a, const f3dLine& b);

// Direction angle of the plane line (x1, y1) -> (x2, y2) in [0, 2 pi); -1.0 for coincident points.
double Cal2dLineAng(double x1, double y1, double x2, double y2);
double Cal2dLineAng(f2dPoint a, f2dPoint b);
double Cal2dLineAng(f2dLine l);
// Signed distance of pt from the line a -> b in the x-y plane, positive to the left. The space form
// throws "直线端点重合,定义有误" for coincident a and b; the plane form returns -1.0 instead.
double DistOf2dPtLine(const f3dPoint& pt, const f3dPoint& a, const f3dPoint& b);
double DistOf2dPtLine(const f2dPoint& pt, const f2dPoint& a, const f2dPoint& b);
// Unsigned distance of pt from the infinite line through a and b (0.0 when a and b coincide);
// tol is used only for points almost on the line: a distance below it is 0.0.
double DistOf3dPtLine(const f3dPoint& pt, const f3dPoint& a, const f3dPoint& b, double tol);
