// Tests of rectangles, circles, arcs, ellipses, the polygon and the triangle face.
#include <cmath>
#include <gtest/gtest.h>

#include "geometry/entities/circle.h"
#include "geometry/entities/geom_texts.h"
#include "geometry/entities/poly2d.h"
#include "geometry/entities/rect.h"
#include "geometry/entities/triface.h"
#include "thrown_text.h"

namespace {

f2dLine Line(double x1, double y1, double x2, double y2)
{
    return f2dLine(f2dPoint(x1, y1), f2dPoint(x2, y2));
}

// Keeps the corners in the order given, so tests can pass them swapped.
f2dRect Rect(double x1, double y1, double x2, double y2)
{
    f2dRect r;
    r.SetRect(f2dPoint(x1, y1), f2dPoint(x2, y2));
    return r;
}

// CreatePoly must come before CreateEdge, which builds the sides from the stored vertices. The
// checks are EXPECT because ASSERT can't be used in a function that returns a value.
f2dPoly Square()
{
    const f2dPoint pts[] = { f2dPoint(0, 0), f2dPoint(10, 0), f2dPoint(10, 10), f2dPoint(0, 10) };
    f2dPoly poly;
    EXPECT_EQ(poly.CreatePoly(pts, 4), 1);
    EXPECT_EQ(poly.CreateEdge(), 1);
    return poly;
}

} // namespace

TEST(Rect2d, TypeExtentsAndNormalize)
{
    f2dRect r = Rect(10, 0, 0, 5);
    EXPECT_EQ(r.atom_type, 7);
    // The extents are absolute: x runs from 10 down to 0 and the width is still 10, before any
    // normalizing.
    EXPECT_EQ(r.Width(), 10);
    EXPECT_EQ(r.Height(), 5);
    r.startPt.id = 6;
    // x and y are ordered separately: here the x values change places and the y values stay.
    // Coordinates are exchanged, not whole points, so startPt keeps its id 6.
    r.NormalizeRect();
    EXPECT_EQ(r.startPt.x, 0);
    EXPECT_EQ(r.startPt.y, 0);
    EXPECT_EQ(r.endPt.x, 10);
    EXPECT_EQ(r.endPt.y, 5);
    EXPECT_EQ(r.startPt.id, 6);
}

TEST(Rect2d, PtInRectIsClosed)
{
    struct Case {
        double x, y;
        int in;
    } cases[] = { { 5, 5, 1 }, { 10, 5, 1 }, { 0, 0, 1 }, { 10, 10, 1 }, { 15, 5, 0 }, { 5, -1e-6, 0 } };
    for (const Case& c : cases) {
        EXPECT_EQ(Rect(0, 0, 10, 10).PtInRect(f2dPoint(c.x, c.y)), c.in) << c.x << "," << c.y;
        // The same box with its corners swapped must give the same answers without a call to
        // NormalizeRect first.
        EXPECT_EQ(Rect(10, 10, 0, 0).PtInRect(f2dPoint(c.x, c.y)), c.in);
    }
}

TEST(Rect2d, IntersWithLineCountsOnlyTheOutline)
{
    // A segment wholly inside crosses no side and gives 0, while one that just touches the side x
    // = 10 at (10, 5) gives 1. The last case is a segment of no length outside the box.
    struct Case {
        f2dLine s;
        int meets;
    } cases[] = {
        { Line(2, 2, 3, 3), 0 },
        { Line(5, 5, 15, 5), 1 },
        { Line(-5, 5, 15, 5), 1 },
        { Line(10, 5, 20, 5), 1 },
        { Line(11, 0, 11, 10), 0 },
        { Line(-1, -1, -1, -1), 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rect(0, 0, 10, 10).IntersWithLine(c.s), c.meets) << c.s.startPt.x << "," << c.s.startPt.y;
}

TEST(Rect3d, SetRectKeepsThirdPoint)
{
    f3dRect r;
    EXPECT_EQ(r.atom_type, 7);
    r.thirdPt.Set(7, 7, 7);
    r.SetRect(f3dPoint(4, 9, 1), f3dPoint(1, 2, 3));
    // Unlike the plane rectangle, this one keeps its corners as set: startPt.x stays 4 although
    // endPt.x is 1. The extents are absolute all the same, 4 - 1 = 3 and 9 - 2 = 7.
    r.NormalizeRect();
    EXPECT_EQ(r.startPt.x, 4);
    EXPECT_EQ(r.thirdPt.z, 7);
    EXPECT_EQ(r.Width(), 3);
    EXPECT_EQ(r.Height(), 7);
}

TEST(Circle, Constructors)
{
    f2dCircle zero;
    EXPECT_EQ(zero.atom_type, 3);
    EXPECT_EQ(zero.pen.width, 0);
    // A default circle's centre has flag 0 and its pen width 0, where the constructors with
    // arguments give the centre flag 1 or the caller's header, and a pen of width 1.
    EXPECT_EQ(zero.centre.flag, 0);
    EXPECT_EQ(zero.radius, 0);

    f2dPoint c(1, 2);
    c.id = 5;
    f2dCircle a(3, c);
    EXPECT_EQ(a.atom_type, 3);
    EXPECT_EQ(a.pen.width, 1);
    EXPECT_EQ(a.centre.id, 5);
    EXPECT_EQ(a.radius, 3);

    // The order is radius first, then the centre's x and y.
    f2dCircle b(4, 5, 6);
    EXPECT_EQ(b.centre.x, 5);
    EXPECT_EQ(b.centre.y, 6);
    EXPECT_EQ(b.centre.flag, 1);

    f3dCircle h;
    EXPECT_EQ(h.atom_type, 3);
    EXPECT_EQ(h.radius, 0);
    EXPECT_TRUE(h.norm.IsZero());
    f3dRect rect;
    rect.startPt.Set(1, 1, 1);
    // The space circle returns 0 and leaves the caller's rectangle as it was, so its contents mean
    // nothing new after this call.
    EXPECT_EQ(h.GetRect(&rect), 0);
    EXPECT_EQ(rect.startPt.x, 1);
    EXPECT_EQ(f3dEllipse().GetRect(&rect), 0);
}

TEST(Arc, RadiusAndEndPoint)
{
    // The end point is the start turned counterclockwise about the centre by the angle in radians:
    // (15, 5) turned a quarter about (5, 5) lands on (5, 15).
    struct Case {
        double sx, sy, cx, cy, angle, ex, ey;
    } cases[] = {
        { 10, 0, 0, 0, M_PI / 2, 0, 10 }, { 15, 5, 5, 5, M_PI / 2, 5, 15 }, { 10, 0, 0, 0, M_PI, -10, 0 },
        { 0, -10, 0, 0, M_PI / 2, 10, 0 }, { 5, 5, 5, 5, 1.0, 5, 5 }, // radius 0 ends at the centre
    };
    for (const Case& c : cases) {
        f2dArc arc;
        arc.startPt.Set(c.sx, c.sy);
        arc.centre.Set(c.cx, c.cy);
        arc.angle = c.angle;
        f2dPoint e = arc.endPt();
        EXPECT_NEAR(e.x, c.ex, 1e-9);
        EXPECT_NEAR(e.y, c.ey, 1e-9);
        // The end point is a newly made point with flag 1.
        EXPECT_EQ(e.flag, 1);
    }
    f2dArc arc;
    arc.startPt.Set(10, 0);
    // The radius isn't set anywhere here: it follows from the distance between the start (10, 0)
    // and the default centre (0, 0).
    EXPECT_EQ(arc.Radius(), 10);
    EXPECT_EQ(arc.atom_type, 8);
    EXPECT_EQ(f3dArc().atom_type, 8);
    EXPECT_EQ(f2dEllipse().atom_type, 9);
    EXPECT_EQ(f2dEllipse().pen.width, 0);
    EXPECT_EQ(f3dEllipse().atom_type, 9);
}

TEST(Poly2d, CreatePolyBounds)
{
    // One point more than the 16 vertex slots, so that the refusal of 17 reads from a real array.
    f2dPoint pts[17];
    for (int i = 0; i < 17; i++)
        pts[i].Set(i, i * i);
    struct Case {
        int n, result, count;
    } cases[] = { { 17, 0, 0 }, { 0, 0, 0 }, { -1, 0, 0 }, { 16, 1, 16 }, { 1, 1, 1 } };
    for (const Case& c : cases) {
        f2dPoly poly;
        // A leftover count of 5 shows that a refused call also resets the count to 0 and doesn't
        // keep the old one.
        poly.vertex_count = 5;
        EXPECT_EQ(poly.CreatePoly(pts, c.n), c.result) << c.n;
        EXPECT_EQ(poly.vertex_count, c.count);
    }
    f2dPoly fresh;
    EXPECT_EQ(fresh.atom_type, 4);
    EXPECT_EQ(fresh.edge[15].atom_type, 1);
    EXPECT_EQ(fresh.edge[15].pen.width, 0);
}

TEST(Poly2d, CreateEdgeClosesTheLoop)
{
    const f2dPoint pts[] = { f2dPoint(0, 0), f2dPoint(4, 0), f2dPoint(0, 3) };
    f2dPoly poly;
    // Without vertices there is nothing to join, and the call returns 0.
    EXPECT_EQ(poly.CreateEdge(), 0);
    poly.CreatePoly(pts, 3);
    // The sides join vertices 0-1, 1-2 and 2-0; the last one wraps round to the first vertex (0,
    // 0).
    EXPECT_EQ(poly.CreateEdge(), 1);
    EXPECT_EQ(poly.edge[0].endPt.x, 4);
    EXPECT_EQ(poly.edge[1].startPt.x, 4);
    EXPECT_EQ(poly.edge[1].endPt.y, 3);
    EXPECT_EQ(poly.edge[2].startPt.y, 3);
    EXPECT_EQ(poly.edge[2].endPt.x, 0);
    EXPECT_EQ(poly.edge[2].endPt.y, 0);

    f2dPoly one;
    // pts + 1 passes just (4, 0). A single vertex is accepted and gives one side from the point to
    // itself.
    one.CreatePoly(pts + 1, 1);
    EXPECT_EQ(one.CreateEdge(), 1);
    EXPECT_EQ(one.edge[0].startPt.x, 4);
    EXPECT_EQ(one.edge[0].endPt.x, 4);

    // A count set by hand past the slots is refused instead of writing beyond the edges.
    f2dPoly bad;
    bad.vertex_count = 40;
    EXPECT_EQ(bad.CreateEdge(), 0);
}

TEST(Poly2d, PtInPoly)
{
    // Points on a side or a corner count as inside.
    struct Case {
        double x, y;
        int in;
    } cases[] = { { 5, 5, 1 }, { 10, 5, 1 }, { 0, 0, 1 }, { 15, 5, 0 }, { 5, -1, 0 }, { -1, -1, 0 } };
    f2dPoly sq = Square();
    for (const Case& c : cases)
        EXPECT_EQ(sq.PtInPoly(f2dPoint(c.x, c.y)), c.in) << c.x << "," << c.y;
    // A polygon without vertices answers 1 even for a far point, so this result alone doesn't show
    // that there is an area.
    EXPECT_EQ(f2dPoly().PtInPoly(f2dPoint(1e6, 1e6)), 1);
    f2dPoly bad = Square();
    // 17 is one past the slots. The answer is 0 even for (5, 5), which lies inside the square.
    bad.vertex_count = 17;
    EXPECT_EQ(bad.PtInPoly(f2dPoint(5, 5)), 0);
}

TEST(Poly2d, PtInPolyWithDegenerateEdgeThrows)
{
    // The first two vertices coincide, so the first side has no length. Building it is accepted;
    // the exception comes later, from PtInPoly, which is the call wrapped below.
    const f2dPoint pts[] = { f2dPoint(0, 0), f2dPoint(0, 0), f2dPoint(5, 5) };
    f2dPoly poly;
    poly.CreatePoly(pts, 3);
    poly.CreateEdge();
    EXPECT_EQ(ThrownText([&] { poly.PtInPoly(f2dPoint(1, 1)); }), GEOM_TEXT_2DLINE_DEGENERATE);
}

TEST(TriFace, CalNorm)
{
    // The normal follows the order of the corners: swapping the last two turns (0, 0, 1) into (0,
    // 0, -1). In the third case the edges (0, 4, 0) and (0, 4, 3) give the cross product (12, 0,
    // 0), normalized to (1, 0, 0).
    struct Case {
        f3dPoint a, b, c, n;
    } cases[] = {
        { f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1) },
        { f3dPoint(0, 0, 0), f3dPoint(0, 1, 0), f3dPoint(1, 0, 0), f3dPoint(0, 0, -1) },
        { f3dPoint(5, 5, 5), f3dPoint(5, 9, 5), f3dPoint(5, 9, 8), f3dPoint(1, 0, 0) },
    };
    for (const Case& c : cases) {
        f3dTriFace t;
        EXPECT_EQ(t.atom_type, 6);
        t.pt[0] = c.a;
        t.pt[1] = c.b;
        t.pt[2] = c.c;
        f3dPoint n = t.CalNorm();
        EXPECT_NEAR(n.x, c.n.x, 1e-12);
        EXPECT_NEAR(n.y, c.n.y, 1e-12);
        EXPECT_NEAR(n.z, c.n.z, 1e-12);
    }
    // pt[0] stays at the origin, so the three corners lie on one line. The cross product is zero
    // and the caller gets the zero-divisor exception, not a zero normal.
    f3dTriFace line;
    line.pt[1].Set(1, 0, 0);
    line.pt[2].Set(2, 0, 0);
    EXPECT_EQ(ThrownText([&] { line.CalNorm(); }), GEOM_TEXT_DIVISOR_ZERO);
}
