// Space lines and rays: f3dLine with its point position test and perpendicular foot; f3dRay.
#pragma once

#include "geometry/entities/point3d.h"
#include "geometry/entities/tolerances.h"

struct f3dLine : fAtom {
    f3dPoint startPt;
    f3dPoint endPt;

    // Points zero with point headers; atom_type 1.
    f3dLine();
    // Both points copied whole (their headers included); the line's own atom_type stays 100.
    f3dLine(const f3dPoint& start, const f3dPoint& end);

    // Position of pt relative to the segment: 1 at an end point (within 1e-9), 2 strictly inside,
    // -2 on the line before the start, -1 on the line beyond the end, 0 off the line.
    // Callers pass 1e-9 for eps. A line whose ends coincide holds only its end points (else 0).
    int PtInLine(const f3dPoint& pt, double eps = EPS) const;
    // Foot of the perpendicular from pt to the (infinite) line; its distance into *dist when dist is
    // not NULL. Throws GEOM_TEXT_3DLINE_DEGENERATE when the ends coincide and GEOM_TEXT_DIVISOR_ZERO
    // when pt lies within 1e-9 of the start point.
    f3dPoint SnapPerp(const f3dPoint& pt, double* dist = nullptr) const;
};

// Same layout as f3dLine; vec is a direction of any length.
struct f3dRay : fAtom {
    f3dPoint basePt;
    f3dPoint vec;

    // Points zero, atom_type 2.
    f3dRay();
};
