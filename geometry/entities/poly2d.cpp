// The small plane polygon: vertices, closed edge loop and the side-of-every-edge inside test.
#include "geometry/entities/poly2d.h"

f2dPoly::f2dPoly()
    : vertex_count(0)
{
    atom_type = ATOM_POLY;
}

int f2dPoly::CreatePoly(const f2dPoint* points, int n)
{
    if (points == nullptr || n < 1 || n > MAX_VERTEX) {
        vertex_count = 0;
        return 0;
    }
    for (int i = 0; i < n; i++)
        vertex[i] = points[i];
    vertex_count = n;
    return 1;
}

// Three vertices give edges 0 -> 1, 1 -> 2 and 2 -> 0; one vertex gives one edge to itself.
int f2dPoly::CreateEdge()
{
    int n = vertex_count;
    // A count set past the 16 slots by hand must not write beyond the edge array.
    if (n <= 0 || n > MAX_VERTEX)
        return 0;
    for (int i = 0; i < n; i++) {
        edge[i].startPt = vertex[i];
        edge[i].endPt = vertex[(i + 1) % n];
    }
    return 1;
}

// Square (0,0), (10,0), (10,10), (0,10): (5, 5) and (10, 5) give 1 (a zero distance agrees with
// either sign), (15, 5) gives 0 (distances 5, -5, ...).
int f2dPoly::PtInPoly(const f2dPoint& pt) const
{
    int n = vertex_count;
    if (n > MAX_VERTEX)
        return 0;
    double prev = 0;
    for (int i = 0; i < n; i++) {
        double d = edge[i].DistToPt(pt.x, pt.y);
        if (i >= 1 && d * prev < 0)
            return 0;
        prev = d;
    }
    return 1;
}
