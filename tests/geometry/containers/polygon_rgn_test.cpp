// Polygon regions: building, normal, and the point and segment inside tests.
#include "geometry/containers/polygon_rgn.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds polygon regions from corner arrays and checks the codes they return for points and
// segments. Corners turns number triples into points, CreatePolygonRgn either takes them all or
// leaves the region empty, and the queries then work on the region's own vertices and edges, so
// the corner array may be gone by then. The inside test follows a ray from the point, and several
// cases aim that ray at a corner, where counting crossings is hardest. Points on the outline count
// as inside, and points off the plane have a code of their own.
std::vector<f3dPoint> Corners(std::initializer_list<std::initializer_list<double>> xyz)
{
    std::vector<f3dPoint> pts;
    for (auto c : xyz) {
        // The iterator of an initializer_list is a plain pointer, so it can be indexed. Nothing
        // checks the length: each inner list must hold three numbers, or the next line reads past
        // its end.
        auto it = c.begin();
        pts.emplace_back(it[0], it[1], it[2]);
    }
    return pts;
}

fPolygonRgn UnitSquare()
{
    const auto pts = Corners({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } });
    fPolygonRgn rgn;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and do not
    // compile in a function that returns one.
    EXPECT_EQ(rgn.CreatePolygonRgn(pts.data(), 4), 1);
    return rgn;
}

TEST(PolygonRgn, Building)
{
    struct Case {
        const char* name;
        std::vector<f3dPoint> corners;
        int expected;
    };
    // A lift of 1e-6 at one corner is already too much for the plane test. A zero first edge is
    // refused, whereas a doubled corner further along can get through, as
    // CoincidentCornersThrowTheLineText shows.
    const Case cases[] = {
        { "unit square", Corners({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }), 1 },
        { "collinear", Corners({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }), 0 },
        { "corner off the plane", Corners({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 1e-6 } }), 0 },
        { "first edge of zero length", Corners({ { 0, 0, 0 }, { 0, 0, 0 }, { 1, 1, 0 } }), 0 },
        { "one corner", Corners({ { 3, 3, 3 } }), 0 },
    };
    for (const Case& c : cases) {
        fPolygonRgn rgn;
        EXPECT_EQ(rgn.atom_type, 4);
        EXPECT_EQ(rgn.CreatePolygonRgn(c.corners.data(), static_cast<int>(c.corners.size())), c.expected)
            << c.name;
        // All or nothing: a refused polygon must leave no vertices or edges behind, not just the
        // ones read before the failure.
        const int kept = c.expected ? static_cast<int>(c.corners.size()) : 0;
        EXPECT_EQ(rgn.vertices.GetNodeNum(), kept) << c.name;
        EXPECT_EQ(rgn.edges.GetNodeNum(), kept) << c.name;
        EXPECT_EQ(rgn.is_fPolygonRgn_a_face(), c.expected) << c.name;
    }
    fPolygonRgn none;
    EXPECT_EQ(none.CreatePolygonRgn(nullptr, 3), 0);
}

TEST(PolygonRgn, RebuildKeepsOnlyTheSecondPolygon)
{
    fPolygonRgn rgn = UnitSquare();
    const auto tri = Corners({ { 0, 0, 5 }, { 2, 0, 5 }, { 0, 2, 5 } });
    ASSERT_EQ(rgn.CreatePolygonRgn(tri.data(), 3), 1);
    // Three and not seven: the square's four vertices must be gone.
    EXPECT_EQ(rgn.vertices.GetNodeNum(), 3);
    EXPECT_EQ(rgn.edges.GetNodeNum(), 3);
    // Compares addresses, not coordinates: the edges refer to the region's own vertices, and the
    // ring closes on the very same first vertex.
    EXPECT_EQ(rgn.edges.GetTail()->pEnd, rgn.vertices.GetByIndex(0)) << "the last edge closes the ring";
    f3dPoint n;
    ASSERT_EQ(rgn.GetNorm(n), 1);
    EXPECT_TRUE(n == f3dPoint(0, 0, 1));
}

TEST(PolygonRgn, PointInUnitSquare)
{
    struct Case {
        f3dPoint pt;
        int expected;
    };
    // The ray runs along (1, 1) here, so even the centre is a corner case: from (0.5, 0.5) it
    // leaves exactly through (1, 1). From (-0.5, 0.5) it only touches the corner (0, 1), which
    // must not count as entering.
    const Case cases[] = {
        { f3dPoint(0.5, 0.5, 0), RGN_PT_INSIDE }, { f3dPoint(1.5, 0.5, 0), RGN_PT_OUTSIDE },
        { f3dPoint(-0.5, 0.5, 0), RGN_PT_OUTSIDE }, { f3dPoint(0.5, 0.5, 0.001), RGN_PT_OFF_PLANE },
        { f3dPoint(1, 0.5, 0), RGN_PT_INSIDE }, // on an edge
        { f3dPoint(1, 1, 0), RGN_PT_INSIDE }, // a corner
        { f3dPoint(0, 0, 0), RGN_PT_INSIDE }, // the first corner
        { f3dPoint(0.25, 0.75, 0), RGN_PT_INSIDE },
        { f3dPoint(2, 2, 0), RGN_PT_OUTSIDE }, // the ray runs away along the diagonal
        { f3dPoint(-1, -1, 0), RGN_PT_OUTSIDE }, // the ray passes through two corners
    };
    const fPolygonRgn rgn = UnitSquare();
    for (const Case& c : cases)
        EXPECT_EQ(rgn.PtInRgn(c.pt), c.expected) << c.pt.x << ", " << c.pt.y << ", " << c.pt.z;
}

TEST(PolygonRgn, RayThroughACorner)
{
    // The region's system has X along the first edge (+x) and Z up, so the ray from (0, 0) runs along (1, 1)
    // and meets the corner (2, 2) of each triangle.
    const auto crossing
        = Corners({ { -2, -1, 0 }, { 2, -1, 0 }, { 2, 2, 0 } }); // edges on both sides of the ray
    // Both neighbours, (3, 0) and (5, 0), lie below y = x. The outline touches the ray without
    // changing sides, so the corner must leave the count even.
    const auto touching = Corners({ { 3, 0, 0 }, { 5, 0, 0 }, { 2, 2, 0 } }); // edges on one side
    fPolygonRgn rgn;
    ASSERT_EQ(rgn.CreatePolygonRgn(crossing.data(), 3), 1);
    EXPECT_EQ(rgn.PtInRgn(f3dPoint(0, 0, 0)), RGN_PT_INSIDE);
    ASSERT_EQ(rgn.CreatePolygonRgn(touching.data(), 3), 1);
    EXPECT_EQ(rgn.PtInRgn(f3dPoint(0, 0, 0)), RGN_PT_OUTSIDE);
}

TEST(PolygonRgn, ConcaveRegion)
{
    const auto l = Corners({ { 0, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 1, 1, 0 }, { 1, 2, 0 }, { 0, 2, 0 } });
    fPolygonRgn rgn;
    ASSERT_EQ(rgn.CreatePolygonRgn(l.data(), 6), 1);
    // The ray meets the corner (1, 2), whose neighbours (1, 1) and (0, 2) lie on opposite sides of
    // it, so it counts as one crossing. The last point below sits in the notch, within the
    // bounding box but outside the outline.
    EXPECT_EQ(rgn.PtInRgn(f3dPoint(0.5, 1.5, 0)), RGN_PT_INSIDE);
    EXPECT_EQ(rgn.PtInRgn(f3dPoint(1.5, 0.5, 0)), RGN_PT_INSIDE);
    EXPECT_EQ(rgn.PtInRgn(f3dPoint(1.5, 1.5, 0)), RGN_PT_OUTSIDE);
}

TEST(PolygonRgn, SegmentInRegion)
{
    struct Case {
        f3dPoint start, end;
        int expected;
    };
    // The first three codes tell how many ends are inside. The last case shows that a single end
    // off the plane decides the answer, even when the other end is inside.
    const Case cases[] = {
        { f3dPoint(0.5, 0.5, 0), f3dPoint(2, 0.5, 0), RGN_LINE_ONE_INSIDE },
        { f3dPoint(0.2, 0.2, 0), f3dPoint(0.8, 0.8, 0), RGN_LINE_BOTH_INSIDE },
        { f3dPoint(2, 0, 0), f3dPoint(3, 3, 0), RGN_LINE_BOTH_OUTSIDE },
        { f3dPoint(0.5, 0.5, 1), f3dPoint(0.6, 0.5, 1), RGN_LINE_OFF_PLANE },
        { f3dPoint(0.5, 0.5, 0), f3dPoint(0.5, 0.5, 1), RGN_LINE_OFF_PLANE },
    };
    const fPolygonRgn rgn = UnitSquare();
    for (const Case& c : cases)
        EXPECT_EQ(rgn.LineInRgn(f3dLine(c.start, c.end)), c.expected);
}

TEST(PolygonRgn, EmptyRegionAnswersOffPlane)
{
    fPolygonRgn rgn;
    // Without edges there is no plane to lie in, so the queries answer off plane and do not throw.
    EXPECT_EQ(rgn.PtInRgn(f3dPoint(0, 0, 0)), RGN_PT_OFF_PLANE);
    EXPECT_EQ(rgn.LineInRgn(f3dLine(f3dPoint(0, 0, 0), f3dPoint(1, 0, 0))), RGN_LINE_OFF_PLANE);
    UCS_STRU ucs;
    EXPECT_EQ(rgn.GetPolyUcs(ucs), 0);
    f3dPoint n;
    EXPECT_EQ(rgn.GetNorm(n), 0);
}

TEST(PolygonRgn, CoincidentCornersThrowTheLineText)
{
    // An L starting at its reflex corner with that corner's neighbour doubled: coplanar and not all
    // parallel, so the region is built; the first edge does not decide the orientation, and the second
    // has no length.
    const auto pts = Corners(
        { { 1, 1, 0 }, { 1, 2, 0 }, { 1, 2, 0 }, { 0, 2, 0 }, { 0, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 } });
    fPolygonRgn rgn;
    ASSERT_EQ(rgn.CreatePolygonRgn(pts.data(), 7), 1);
    try {
        rgn.PtInRgn(f3dPoint(0.5, 0.5, 0));
        // Reached only if the query returns normally. Building succeeded above, so the text has to
        // come from the point test.
        ADD_FAILURE() << "expected a text";
    } catch (const char* text) {
        EXPECT_STREQ(text, "直线端点重合,定义有误");
    }
}

} // namespace
