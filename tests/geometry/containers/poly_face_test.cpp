// Planar faces: coordinate system, validity and convexity, triangulation and plane cuts.
#include "shapes.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/containers/poly_face.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using shapes::Xyz;

// Checks planar faces by building outlines from corner tables and comparing what the face reports
// with values worked out by hand. shapes::Outline appends the corners to a point list and links
// them into closed edges that hold pointers into that list, so a list is declared before the face
// that uses it and is destroyed after it. The coordinate system and convexity tests only query the
// face, the triangulation tests fill its triangle list, and the cutting tests change both the
// outline and the point list. Bad outlines surface as thrown C strings, which ExplodeText turns
// into values to compare.
const std::vector<Xyz> kSquare = { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } };
const std::vector<Xyz> kSquareClockwise = { { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 0, 0 } };
// A 2 by 2 square with the unit square at its upper right taken away, so the area is 4 - 1 = 3 and
// (1, 1) is the one reflex corner.
const std::vector<Xyz> kLShape
    = { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 1, 1, 0 }, { 1, 2, 0 }, { 0, 2, 0 } };
// The same L starting at its reflex corner, so that the first turn is the reflex one.
const std::vector<Xyz> kLFromReflex
    = { { 1, 1, 0 }, { 1, 2, 0 }, { 0, 2, 0 }, { 0, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 } };
const std::vector<Xyz> kHexagon
    = { { 2, 0, 0 }, { 1, 1.7, 0 }, { -1, 1.7, 0 }, { -2, 0, 0 }, { -1, -1.7, 0 }, { 1, -1.7, 0 } };

// Signed area of the outline in the face's own x-y plane: positive when counter-clockwise about Z.
double LocalArea(const f3dPolyFace& face, const UCS_STRU& ucs)
{
    double area = 0;
    face.outerEdges.ForEach([&](f3dAtomLine& edge) {
        // Copies, because coord_trans changes the point it is given and the edge's own points are
        // the shared vertices of the outline.
        f3dPoint a = *edge.pStart, b = *edge.pEnd;
        coord_trans(a, ucs, 0);
        coord_trans(b, ucs, 0);
        // Shoelace term of one edge. The terms add up to the area only over a closed ring walked
        // in one direction: the unit square gives 0 + 1/2 + 1/2 + 0 = 1, and -1 when walked the
        // other way.
        area += (a.x * b.y - b.x * a.y) / 2;
        return true;
    });
    return area;
}

// Only a thrown const char* is caught; an exception of another type passes on and fails the
// calling test. The text is copied into a std::string, so callers compare characters and not
// addresses.
std::string ExplodeText(f3dPolyFace& face)
{
    try {
        face.ExplodeToTriFace();
    } catch (const char* text) {
        return text;
    }
    return "";
}

TEST(PolyFace, CoordinateSystemRunsTheOutlineCounterClockwise)
{
    struct Case {
        const char* name;
        std::vector<Xyz> corners;
        double zz; // z of the normal
    };
    const Case cases[] = {
        { "square", kSquare, 1 },
        { "square clockwise", kSquareClockwise, -1 },
        { "L shape", kLShape, 1 },
        { "L from its reflex corner", kLFromReflex, 1 },
        { "hexagon", kHexagon, 1 },
    };
    for (const Case& c : cases) {
        fPtList points;
        f3dPolyFace face;
        shapes::Outline(points, face, c.corners);
        UCS_STRU ucs;
        ASSERT_EQ(face.GetPolyUCS(ucs), 1) << c.name;
        EXPECT_NEAR(ucs.axis_z.z, c.zz, 1e-12) << c.name;
        EXPECT_TRUE(ucs.origin == *points.GetByIndex(0)) << c.name;
        EXPECT_TRUE(ucs.axis_x == (*points.GetByIndex(1) - *points.GetByIndex(0)).normalized()) << c.name;
        // The clockwise square shows why this stays positive: X runs along +y and the normal is
        // -z, so local Y is +x and the corners read (0,0), (1,0), (1,1), (0,1), an area of +1. A Y
        // axis pointing the other way would give -1.
        EXPECT_GT(LocalArea(face, ucs), 0) << c.name;
        EXPECT_NEAR(ucs.axis_y.mod(), 1, 1e-12) << c.name;
    }
}

TEST(PolyFace, CoordinateSystemRefusals)
{
    struct Case {
        const char* name;
        std::vector<Xyz> corners;
    };
    // Two corners make two edges, out and back. In the sliver each slanting edge leaves the base
    // by 0.05 / 5 = 0.01 rad, about 0.57 degrees. When the first two corners coincide, the first
    // edge has no direction to offer as the X axis.
    const Case cases[] = {
        { "two edges", { { 0, 0, 0 }, { 1, 0, 0 } } },
        { "sliver within one degree", { { 0, 0, 0 }, { 10, 0, 0 }, { 5, 0.05, 0 } } },
        { "zero first edge", { { 0, 0, 0 }, { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } } },
    };
    for (const Case& c : cases) {
        fPtList points;
        f3dPolyFace face;
        shapes::Outline(points, face, c.corners);
        UCS_STRU ucs;
        ucs.origin.Set(7, 7, 7);
        EXPECT_EQ(face.GetPolyUCS(ucs), 0) << c.name;
        EXPECT_EQ(ucs.origin.x, 7) << c.name << ": the output is untouched";
    }
    f3dPolyFace empty;
    UCS_STRU ucs;
    EXPECT_EQ(empty.GetPolyUCS(ucs), 0);
}

TEST(PolyFace, ValidityAndConvexity)
{
    struct Case {
        const char* name;
        std::vector<Xyz> corners;
        int expected;
    };
    // The sliver is convex here although GetPolyUCS refuses it, so a valid face need not have a
    // coordinate system. In the figure eight the edges (0,0)-(1,1) and (1,0)-(0,1) cross at (0.5,
    // 0.5).
    const Case cases[] = {
        { "square", kSquare, POLYFACE_CONVEX },
        { "square clockwise", kSquareClockwise, POLYFACE_CONVEX },
        { "hexagon", kHexagon, POLYFACE_CONVEX },
        { "sliver", { { 0, 0, 0 }, { 10, 0, 0 }, { 5, 0.05, 0 } }, POLYFACE_CONVEX },
        { "L shape", kLShape, POLYFACE_CONCAVE },
        { "L from its reflex corner", kLFromReflex, POLYFACE_CONCAVE },
        { "figure eight", { { 0, 0, 0 }, { 1, 1, 0 }, { 1, 0, 0 }, { 0, 1, 0 } }, POLYFACE_SELF_CROSSING },
        { "out of plane", { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0.001 } }, POLYFACE_NOT_PLANAR },
        { "collinear", { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, POLYFACE_ALL_EDGES_PARALLEL },
        { "coincident", { { 1, 1, 1 }, { 1, 1, 1 }, { 1, 1, 1 } }, POLYFACE_ALL_EDGES_PARALLEL },
    };
    for (const Case& c : cases) {
        fPtList points;
        f3dPolyFace face;
        shapes::Outline(points, face, c.corners);
        EXPECT_EQ(face.is_fPolyFace_protrusive(), c.expected) << c.name;
    }
    f3dPolyFace empty;
    // With no edges the answer is the code for collinear corners, not the one for an open outline.
    EXPECT_EQ(empty.is_fPolyFace_protrusive(), POLYFACE_ALL_EDGES_PARALLEL);
}

TEST(PolyFace, OpenOutlineIsNotClosed)
{
    fPtList points;
    f3dPoint* a = points.append(0, 0, 0, 0);
    f3dPoint* b = points.append(1, 0, 0, 0);
    f3dPoint* c = points.append(1, 1, 0, 0);
    f3dPoint* d = points.append(0, 1, 0, 0);
    f3dPoint* nearA = points.append(0, 0.5, 0, 0);
    f3dPolyFace face;
    // Linked by hand, because shapes::Outline joins the last corner back to the first and so
    // cannot leave a gap.
    face.outerEdges.append(a, b);
    face.outerEdges.append(b, c);
    face.outerEdges.append(c, d);
    face.outerEdges.append(d, nearA); // stops short of the first vertex
    EXPECT_EQ(face.is_fPolyFace_protrusive(), POLYFACE_NOT_CLOSED);
    EXPECT_EQ(ExplodeText(face), "多边形定义有误(多边形不封闭)");
    // On a new face a failed validity check leaves no triangle list at all, so callers must expect
    // a null pointer.
    EXPECT_EQ(face.GetTriFaceList(), nullptr);
}

TEST(PolyFace, InvalidOutlinesThrowTheirTexts)
{
    struct Case {
        const char* name;
        std::vector<Xyz> corners;
        std::string text;
    };
    const Case cases[] = {
        { "figure eight", { { 0, 0, 0 }, { 1, 1, 0 }, { 1, 0, 0 }, { 0, 1, 0 } },
            "多边形面定义有误(多边形边界相交叉)" },
        { "out of plane", { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0.001 } },
            "多边形定义有误(边界线间互相不共面)" },
        { "collinear", { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 } }, "多边形定义有误(所有边界线重合)" },
    };
    for (const Case& c : cases) {
        fPtList points;
        f3dPolyFace face;
        shapes::Outline(points, face, c.corners);
        EXPECT_EQ(ExplodeText(face), c.text) << c.name;
        EXPECT_EQ(face.GetTriFaceList(), nullptr) << c.name;
    }
    f3dPolyFace empty;
    EXPECT_EQ(ExplodeText(empty), "多边形定义有误(所有边界线重合)");
}

TEST(PolyFace, DoubledCornerThrowsTheLineText)
{
    // Valid by the closure, plane and crossing tests, but the convexity test meets an edge of no length.
    fPtList points;
    f3dPolyFace face;
    shapes::Outline(points, face, { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } });
    EXPECT_EQ(ExplodeText(face), "直线端点重合,定义有误");
    // Unlike after a failed validity check, the list exists but is empty: it is already there when
    // the convexity test throws.
    ASSERT_NE(face.GetTriFaceList(), nullptr);
    EXPECT_EQ(face.GetTriFaceList()->GetNodeNum(), 0);
}

// Sums the triangles' areas and checks each lies inside the outline (its centroid does).
double TriangleArea(const fTriFaceList& tris, const std::function<bool(double, double)>& inside)
{
    double area = 0;
    tris.ForEach([&](f3dTriFace& tri) {
        // The length of the cross product is twice the triangle's area and has no sign, so
        // overlapping triangles push the sum above the outline's area instead of cancelling out.
        const f3dPoint n = (tri.pt[1] - tri.pt[0]) ^ (tri.pt[2] - tri.pt[0]);
        area += n.mod() / 2;
        const double cx = (tri.pt[0].x + tri.pt[1].x + tri.pt[2].x) / 3;
        const double cy = (tri.pt[0].y + tri.pt[1].y + tri.pt[2].y) / 3;
        EXPECT_TRUE(inside(cx, cy)) << cx << ", " << cy;
        return true;
    });
    return area;
}

TEST(PolyFace, ConvexOutlineTriangulatesAsAFan)
{
    fPtList points;
    f3dPolyFace face;
    shapes::Outline(points, face, kHexagon);
    face.ExplodeToTriFace();
    const fTriFaceList* tris = face.GetTriFaceList();
    ASSERT_NE(tris, nullptr);
    // A fan over n corners has n - 2 triangles, here 6 - 2 = 4, all starting at the first corner.
    EXPECT_EQ(tris->GetNodeNum(), 4);
    tris->ForEach([&](f3dTriFace& tri) {
        EXPECT_TRUE(tri.pt[0] == *points.GetByIndex(0));
        return true;
    });
    // The hexagon is two trapezoids with parallel sides 4 and 2 and height 1.7, so 2 * 5.1 = 10.2.
    // The predicate accepts every centroid, which leaves only the area to be checked.
    EXPECT_NEAR(TriangleArea(*tris, [](double, double) { return true; }), 4 * 1.7 * 1.5 - 0, 1e-9);
    face.ExplodeToTriFace(); // replaces the list
    // Appending would give eight. The list is fetched again because the pointer taken before the
    // second run may no longer be valid.
    EXPECT_EQ(face.GetTriFaceList()->GetNodeNum(), 4);
}

TEST(PolyFace, ConcaveOutlineTriangulatesByEarClipping)
{
    for (const auto& corners : { kLShape, kLFromReflex }) {
        fPtList points;
        f3dPolyFace face;
        shapes::Outline(points, face, corners);
        face.ExplodeToTriFace();
        const fTriFaceList* tris = face.GetTriFaceList();
        ASSERT_NE(tris, nullptr);
        EXPECT_EQ(tris->GetNodeNum(), 4);
        // Shuts out the notch, where x and y both exceed 1. A wrongly cut ear (2,1), (1,1), (1,2)
        // has its centroid at about (1.33, 1.33) and fails here.
        const auto inL
            = [](double x, double y) { return x >= 0 && y >= 0 && (x <= 1 || y <= 1) && x <= 2 && y <= 2; };
        EXPECT_NEAR(TriangleArea(*tris, inL), 3, 1e-9);
        EXPECT_EQ(face.outerEdges.GetNodeNum(), 6) << "the face's own outline is untouched";
    }
}

TEST(PolyFace, DegenerateFanTriangleThrowsAndKeepsTheEarlierOnes)
{
    fPtList points;
    f3dPolyFace face;
    // (0,1) lies on the straight edge back to the first vertex, so the last fan triangle is flat.
    shapes::Outline(points, face, { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 2, 0 }, { 0, 2, 0 }, { 0, 1, 0 } });
    // A corner in the middle of a straight side still counts as convex, so the face is split as a
    // fan.
    ASSERT_EQ(face.is_fPolyFace_protrusive(), POLYFACE_CONVEX);
    EXPECT_EQ(ExplodeText(face), "点坐标或矢量的除数为零!");
    ASSERT_NE(face.GetTriFaceList(), nullptr);
    // Five corners ask for three triangles. The flat one is (0,0), (0,2), (0,1), and the two made
    // before it stay in the list after the throw.
    EXPECT_EQ(face.GetTriFaceList()->GetNodeNum(), 2);
}

TEST(PolyFace, CutByPlaneKeepsTheNegativeSide)
{
    fPtList points;
    f3dPolyFace face;
    shapes::Outline(points, face, kSquare);
    fLineList section;
    face.CutByPlane(&points, f3dPoint(0.5, 0, 0), f3dPoint(1, 0, 0), &section);
    // Four corners plus two crossing points: vertices the outline no longer uses stay in the list.
    EXPECT_EQ(points.GetNodeNum(), 6);
    EXPECT_EQ(face.outerEdges.GetNodeNum(), 4);
    EXPECT_EQ(face.is_fPolyFace_protrusive(), POLYFACE_CONVEX);
    face.outerEdges.ForEach([](f3dAtomLine& edge) {
        EXPECT_LE(edge.pStart->x, 0.5 + 1e-12);
        EXPECT_LE(edge.pEnd->x, 0.5 + 1e-12);
        return true;
    });
    ASSERT_EQ(section.GetNodeNum(), 1);
    const f3dAtomLine* cut = section.GetFirst();
    // The section edge runs the same way as the trimmed outline (0,0), (0.5,0), (0.5,1), (0,1).
    EXPECT_TRUE(*cut->pStart == f3dPoint(0.5, 0, 0));
    EXPECT_TRUE(*cut->pEnd == f3dPoint(0.5, 1, 0));
}

TEST(PolyFace, CutByPlaneReusesListedVertices)
{
    fPtList points;
    f3dPolyFace face;
    shapes::Outline(points, face, kSquare);
    points.append(0.5, 0, 0, 0);
    // Off by 5e-10 in z, close enough to be taken as the crossing point itself.
    points.append(0.5, 1, 5e-10, 0);
    face.CutByPlane(&points, f3dPoint(0.5, 0, 0), f3dPoint(1, 0, 0), nullptr);
    // Both crossings were found in the list, so nothing was added to the 4 + 2 points. The null
    // section pointer shows that this output is optional.
    EXPECT_EQ(points.GetNodeNum(), 6);
    EXPECT_EQ(face.outerEdges.GetNodeNum(), 4);
}

TEST(PolyFace, CutByPlaneEdgeCases)
{
    struct Case {
        const char* name;
        f3dPoint point, normal;
        int edgesLeft;
        int sectionEdges;
    };
    // The diagonal plane passes through (0,0) and (1,1). Its normal (-1, 1, 0) puts (0,1) on the
    // positive side and (1,0) on the negative one, so a triangle remains with the diagonal as its
    // section edge.
    const Case cases[] = {
        { "wholly positive", f3dPoint(0, 0, -1), f3dPoint(0, 0, 1), 0, 0 },
        { "wholly negative", f3dPoint(0, 0, 1), f3dPoint(0, 0, 1), 4, 0 },
        { "in the plane", f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 4, 0 },
        { "zero normal", f3dPoint(0.5, 0, 0), f3dPoint(0, 0, 0), 4, 0 },
        { "through a diagonal", f3dPoint(0, 0, 0), f3dPoint(-1, 1, 0), 3, 1 },
    };
    for (const Case& c : cases) {
        fPtList points;
        f3dPolyFace face;
        shapes::Outline(points, face, kSquare);
        fLineList section;
        face.CutByPlane(&points, c.point, c.normal, &section);
        f3dPolyFace broken; // an edge without its points
        shapes::Outline(points, broken, kSquare);
        broken.outerEdges.append(nullptr, nullptr);
        broken.CutByPlane(&points, c.point, c.normal, &section);
        // The whole cut is refused, so the four sides and the edge without points remain even
        // where the intact square loses edges.
        EXPECT_EQ(broken.outerEdges.GetNodeNum(), 5) << c.name;
        face.CutByPlane(nullptr, c.point, c.normal, &section);
        EXPECT_EQ(face.outerEdges.GetNodeNum(), c.edgesLeft) << c.name;
        // One section list is passed to all three calls, so this count also shows that the two
        // refused cuts added nothing to it.
        EXPECT_EQ(section.GetNodeNum(), c.sectionEdges) << c.name;
    }
}

} // namespace
