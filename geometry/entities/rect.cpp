// Plane and space rectangles: corners, extents, and the plane rectangle's point and segment tests.
#include "geometry/entities/rect.h"

#include <algorithm>
#include <cmath>

// Holds a rectangle as two opposite corners, measures its extents and, in the plane, tests points
// and segments against it. SetRect() keeps the corners in the order given, so the extents take
// absolute values and the point test sorts a copy first.
f2dRect::f2dRect()
{
    atom_type = ATOM_RECT;
}

void f2dRect::SetRect(const f2dPoint& a, const f2dPoint& b)
{
    startPt = a;
    endPt = b;
}

// Corners (10, 0) and (0, 5) become (0, 0) and (10, 5).
void f2dRect::NormalizeRect()
{
    double x1 = std::min(startPt.x, endPt.x), x2 = std::max(startPt.x, endPt.x);
    double y1 = std::min(startPt.y, endPt.y), y2 = std::max(startPt.y, endPt.y);
    // Both ranges are computed before this first write, which may overwrite a coordinate they
    // need. Set() leaves each corner's header in place.
    startPt.Set(x1, y1);
    endPt.Set(x2, y2);
}

double f2dRect::Width() const
{
    return std::fabs(endPt.x - startPt.x);
}

double f2dRect::Height() const
{
    return std::fabs(startPt.y - endPt.y);
}

// Bounds included: (10, 5) lies in (0,0)-(10,10).
int f2dRect::PtInRect(const f2dPoint& pt) const
{
    f2dRect r = *this;
    r.NormalizeRect();
    return r.startPt.x <= pt.x && pt.x <= r.endPt.x && r.startPt.y <= pt.y && pt.y <= r.endPt.y ? 1 : 0;
}

// Only the outline counts: (2,2) -> (3,3) inside (0,0)-(10,10) gives 0, (5,5) -> (15,5) gives 1.
int f2dRect::IntersWithLine(const f2dLine& line) const
{
    // The corners go round the outline from startPt, so unsorted corners work too.
    f2dPoint c1(startPt.x, startPt.y), c2(startPt.x, endPt.y), c3(endPt.x, endPt.y), c4(endPt.x, startPt.y);
    const f2dLine sides[4] = { f2dLine(c1, c2), f2dLine(c2, c3), f2dLine(c3, c4), f2dLine(c4, c1) };
    for (const f2dLine& side : sides) {
        double x = 0, y = 0;
        // Parallel segments return 0 here, so (2,0) -> (8,0) along the bottom of (0,0)-(10,10)
        // gives no hit.
        if (line.IntWith2dLine(side, x, y) > 0)
            return 1;
    }
    return 0;
}

f3dRect::f3dRect()
{
    atom_type = ATOM_RECT;
}

void f3dRect::SetRect(const f3dPoint& a, const f3dPoint& b)
{
    startPt = a;
    endPt = b;
}

void f3dRect::NormalizeRect() { }

// Extents ignore z: corners (0,0,0) and (3,4,5) give width 3 and height 4.
double f3dRect::Width() const
{
    return std::fabs(endPt.x - startPt.x);
}

double f3dRect::Height() const
{
    return std::fabs(startPt.y - endPt.y);
}
