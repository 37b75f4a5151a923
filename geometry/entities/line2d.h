// Plane lines and rays: f2dLine with its direction, signed distance and segment intersection; f2dRay.
#pragma once

#include "geometry/entities/point2d.h"

struct f2dLine : fAtom {
    f2dPoint startPt;
    f2dPoint endPt;

    // The whole record zero-filled (point headers too, pens of width 0), then atom_type 1.
    f2dLine();
    // Both points copied whole (their headers included); the line's own atom_type stays 100.
    f2dLine(const f2dPoint& start, const f2dPoint& end);

    // Distance between the two points.
    double Length() const;
    // Direction angle of start -> end in radians, in [0, 2π); -1.0 when the line is shorter than 1e-9
    // (abs(dx) + abs(dy)).
    double GetRadAng() const;
    // Signed distance of (x, y) from the line, positive left of start -> end.
    // Throws GEOM_TEXT_2DLINE_DEGENERATE when the two points coincide within 1e-9.
    double DistToPt(double x, double y) const;
    // Intersection of this segment with another. Result: 1 crossing inside both, 2 at an end point
    // (written exactly), -2 the carrying lines cross outside a segment ((x, y) still the crossing),
    // 0 parallel ((x, y) untouched), -1 a degenerate segment ((x, y) untouched).
    int IntWith2dLine(const f2dLine& other, double& x, double& y) const;
};

// Same layout as f2dLine; vec is a direction of any length.
struct f2dRay : fAtom {
    f2dPoint basePt;
    f2dPoint vec;

    // Points zero, atom_type 2.
    f2dRay();
};
