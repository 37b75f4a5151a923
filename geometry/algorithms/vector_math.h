// Free vector functions: rounding, products, normalisation, vector tests, angles, rotations,
// points placed from offsets and the unit conversions.
#pragma once

#include <cstdint>

#include "geometry/entities/point2d.h"
#include "geometry/entities/point3d.h"

struct f2dLine;
struct f3dLine;

// Nearest integer, halves away from zero: 2.5 -> 3, -2.5 -> -3, -0.4 -> 0.
int ftoi(double x);
int32_t ftol(double x);

// a ^ b and a * b.
f3dPoint cross_prod(f3dPoint a, f3dPoint b);
double dot_prod(f3dPoint a, f3dPoint b);

// Unit length in place: 1, or 0 and no change when the vector is shorter than 1e-9.
int normalize(f2dPoint& v);
int normalize(f3dPoint& v);
// 1 when abs(x) + abs(y) + abs(z) < 1e-9.
int is_zero_vector(f3dPoint v);
// 1 when p1 lies closer than tol to the line through p2 and p3.
int is_points_are_collinear(f3dPoint p1, f3dPoint p2, f3dPoint p3, double tol);
// Angle between two vectors in [0, pi]; 0 when either is shorter than 1e-9.
double cal_angle_of_2vec(f3dPoint a, f3dPoint b);
// Normalises v in place and returns a unit vector never parallel to it (zero for a zero v).
f3dPoint inters_vec(f3dPoint& v);

// Right-hand rotation of p by angle about the directed axis start -> end; p gets a fresh header
// that keeps only its `feature`. 0 and no change when the axis is shorter than 1e-9.
int rotate_point_around_axis(f3dPoint& p, double angle, f3dPoint axisStart, f3dPoint axisEnd);
int rotate_point_around_axis(f3dPoint& p, double angle, f3dLine axis);
// Rotation of a vector about an axis through the origin.
int RotateVectorAroundVector(f3dPoint& v, double angle, f3dPoint axis);

// v loses its component along norm; a zero norm makes v zero. Always 1.
int project_vector(f3dPoint& v, f3dPoint norm);
// p moves to its orthogonal projection on the plane (base, norm); a zero norm moves it to base.
int project_point(f3dPoint& p, f3dPoint base, f3dPoint norm);

// Foot of the perpendicular from pick to the infinite line start -> end (pick itself when it
// lies on the line or the line has no length); *dist gets the distance when dist is not NULL.
// Always 1. The plane forms work on (x, y, 0) and write only x and y.
int SnapPerp(f3dPoint* out, f3dPoint start, f3dPoint end, f3dPoint pick, double* dist);
int SnapPerp(f3dPoint* out, f3dLine line, f3dPoint pick, double* dist);
int SnapPerp(f2dPoint* out, f2dPoint start, f2dPoint end, f2dPoint pick, double* dist);
int SnapPerp(f2dPoint* out, f2dLine line, f2dPoint pick, double* dist);

// base + d1 unit(vec1) + d2 unit(vec2).
f3dPoint get_pt_by_vec(f3dPoint vec1, f3dPoint vec2, f3dPoint base, double d1, double d2);
// The point of the plane (base, vec1, vec2) whose distances along the unit vectors are d1 and d2.
f3dPoint OffsetBy2Vec(f3dPoint base, f3dPoint vec1, f3dPoint vec2, double d1, double d2);
// (base.x + dist cos(angle), base.y + dist sin(angle), 0).
f3dPoint GetPtInPolar(f3dPoint base, double angle, double dist);

double RadToDegree(double rad);
double DegreeToRad(double degree);
// Area of the plane triangle by Heron's formula; 0 for a degenerate triangle.
double CalTriArea(double x1, double y1, double x2, double y2, double x3, double y3);
