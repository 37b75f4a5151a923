// Rectangles: the plane f2dRect with its point and segment tests, and the space f3dRect.
#pragma once

#include "geometry/entities/line2d.h"
#include "geometry/entities/point3d.h"

// Two opposite corners; same layout as f2dLine.
struct f2dRect : fAtom {
    f2dPoint startPt;
    f2dPoint endPt;

    // Points zero, atom_type 7.
    f2dRect();

    // startPt = a, endPt = b (whole copies).
    void SetRect(const f2dPoint& a, const f2dPoint& b);
    // startPt becomes the minimum x and y of the corners, endPt the maxima; only coordinates change.
    void NormalizeRect();
    // abs(endPt.x - startPt.x) and abs(startPt.y - endPt.y).
    double Width() const;
    double Height() const;
    // 1 when the point lies in the closed rectangle (bounds included), else 0.
    int PtInRect(const f2dPoint& pt) const;
    // 1 when the segment meets one of the four sides, else 0 (also for a segment wholly inside).
    int IntersWithLine(const f2dLine& line) const;
};

struct f3dRect : fAtom {
    f3dPoint startPt;
    f3dPoint endPt;
    f3dPoint thirdPt; // carried; no operation reads it

    // Points zero, atom_type 7.
    f3dRect();

    // startPt = a, endPt = b; thirdPt unchanged.
    void SetRect(const f3dPoint& a, const f3dPoint& b);
    // Does nothing.
    void NormalizeRect();
    // abs(endPt.x - startPt.x) and abs(startPt.y - endPt.y).
    double Width() const;
    double Height() const;
};
