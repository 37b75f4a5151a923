// Solid bodies: the edge builder, plane cuts with cap faces and the interference test.
#include "shapes.h"

#include "geometry/containers/body.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

// Exercises solid bodies made of a vertex list and faces whose edges point into that list. Bodies
// come from shapes::Cube and shapes::Box or are assembled edge by edge, are then cut or tested
// against each other, and are judged by face, edge and vertex counts and by the convexity reported
// for a face. Edges hold vertex pointers, so IndexOf compares addresses, not coordinates, to turn
// an edge end back into an index, and gives -1 for a foreign pointer. The lists carry a cursor and
// running ids, and some tests check that these survive an operation.
int IndexOf(fBody& body, const f3dPoint* pt)
{
    for (int i = 0; i < body.vertices.GetNodeNum(); ++i) {
        if (body.vertices.GetByIndex(i) == pt)
            return i;
    }
    return -1;
}

// Counts outer edges per face and leaves inner loops out. An edge shared by two faces counts
// twice, so an uncut box gives 6 * 4 = 24. The callback returns true to keep the walk going.
int EdgeCount(const fBody& body)
{
    int count = 0;
    body.faces.ForEach([&](f3dPolyFace& face) {
        count += face.outerEdges.GetNodeNum();
        return true;
    });
    return count;
}

// The arguments after the face are end, then start, then flag. A start of -1 means the vertex
// where the last successful edge ended, which lastVertexIndex records.
TEST(Body, NewEdgeLineRefusesBadIndices)
{
    fBody body;
    f3dPolyFace* face = body.faces.append();
    EXPECT_EQ(body.NewEdgeLine(face, 1, 0, 1), 0) << "no vertices";
    for (int i = 0; i < 5; ++i)
        body.vertices.append(i, 0, 0, 0);
    ASSERT_EQ(body.NewEdgeLine(face, 2, 1, 1), 1);
    EXPECT_EQ(body.lastVertexIndex, 2);
    struct Case {
        int end, start;
    };
    // With five vertices the valid indices are 0 to 4. Refused calls must leave lastVertexIndex at
    // 2, or the later -1 would continue from the wrong vertex.
    for (const Case c : { Case { 1, 5 }, Case { 5, 1 }, Case { -2, 1 }, Case { 1, -3 } }) {
        EXPECT_EQ(body.NewEdgeLine(face, c.end, c.start, 1), 0) << c.end << " from " << c.start;
        EXPECT_EQ(body.lastVertexIndex, 2);
    }
    EXPECT_EQ(body.NewEdgeLine(nullptr, 1, 0, 1), 0);
    EXPECT_EQ(face->outerEdges.GetNodeNum(), 1);
    ASSERT_EQ(body.NewEdgeLine(face, 4, -1, 1), 1) << "-1 continues from vertex 2";
    EXPECT_EQ(IndexOf(body, face->outerEdges.GetTail()->pStart), 2);
    EXPECT_EQ(IndexOf(body, face->outerEdges.GetTail()->pEnd), 4);
}

// Neighbouring faces run along a shared edge in opposite directions, so just one of the two runs
// goes from the lower to the higher vertex index. Flagging that one marks each of the 12 cube
// edges once among the 24 face edges, which lets a reader of the flags avoid handling an edge
// twice.
TEST(Body, CubeEdgesCarryTheFlagOnlyUpwards)
{
    fBody body;
    shapes::Cube(body, 0, 0, 0, 1);
    EXPECT_EQ(body.faces.GetNodeNum(), 6);
    int flagged = 0;
    body.faces.ForEach([&](f3dPolyFace& face) {
        EXPECT_EQ(face.is_fPolyFace_protrusive(), POLYFACE_CONVEX);
        face.outerEdges.ForEach([&](f3dAtomLine& edge) {
            const bool upwards = IndexOf(body, edge.pStart) < IndexOf(body, edge.pEnd);
            EXPECT_EQ(edge.flag, upwards ? 1 : 0);
            flagged += edge.flag;
            return true;
        });
        return true;
    });
    EXPECT_EQ(flagged, 12) << "one of the two face edges over each cube edge";
}

// The cut removes the side the normal points to, here everything above z = 0.5. The top face goes
// and the cap arrives, which keeps the count at 6. The vertex list grows from 8 to 12 because
// vertices that no face uses any more are not removed.
TEST(Body, CubeCutByAHorizontalPlaneGetsItsCap)
{
    fBody body;
    shapes::Cube(body, 0, 0, 0, 1);
    // A colour argument of 0 makes the cap take the first face's colour, so that colour is noted
    // before the cut.
    const uint32_t firstColor = body.faces.GetFirst()->color;
    EXPECT_EQ(body.CutByPlane(f3dPoint(0, 0, 0.5), f3dPoint(0, 0, 1), 0), 1);
    EXPECT_EQ(body.faces.GetNodeNum(), 6) << "top deleted, cap added";
    EXPECT_EQ(body.vertices.GetNodeNum(), 12) << "four section vertices; the top ones stay";
    f3dPolyFace* cap = body.faces.GetTail();
    // The cube's faces used ids 1 to 6, and a deleted face does not free its id.
    EXPECT_EQ(cap->GetId(), 7);
    EXPECT_EQ(cap->color, firstColor);
    EXPECT_EQ(cap->outerEdges.GetNodeNum(), 4);
    EXPECT_EQ(cap->is_fPolyFace_protrusive(), POLYFACE_CONVEX);
    cap->outerEdges.ForEach([](f3dAtomLine& edge) {
        EXPECT_NEAR(edge.pStart->z, 0.5, 1e-12);
        return true;
    });
    body.faces.ForEach([](f3dPolyFace& face) {
        EXPECT_EQ(face.outerEdges.GetNodeNum(), 4);
        EXPECT_EQ(face.is_fPolyFace_protrusive(), POLYFACE_CONVEX);
        face.outerEdges.ForEach([](f3dAtomLine& edge) {
            EXPECT_LE(edge.pStart->z, 0.5 + 1e-12);
            return true;
        });
        // Splitting into triangles has no expected value here; it simply has to run through on
        // each face the cut has left.
        face.ExplodeToTriFace();
        return true;
    });
}

// The diagonal plane x + y + z = 1.5 crosses all six faces and removes none completely, so the
// hexagonal cap makes 7. The slanted plane falls from z = 0.5 at x = 0 to 0.2 at x = 1, so it
// crosses the four sides and drops the top. Removing the whole body leaves no section and
// therefore no cap, and a zero normal changes nothing.
TEST(Body, CutsOfOtherShapes)
{
    struct Case {
        const char* name;
        f3dPoint point, normal;
        uint32_t color;
        int caps;
        int faces;
        int capEdges;
    };
    const Case cases[] = {
        { "plane misses the body", f3dPoint(0, 0, 2), f3dPoint(0, 0, 1), 0, 0, 6, 0 },
        { "through the bottom face", f3dPoint(0, 0, 0), f3dPoint(0, 0, -1), 0, 0, 6, 0 },
        { "corner off by a diagonal plane", f3dPoint(0.5, 0.5, 0.5), f3dPoint(1, 1, 1), 0xFF, 1, 7, 6 },
        { "slanted end", f3dPoint(0, 0, 0.5), f3dPoint(0.3, 0, 1), 0xFF, 1, 6, 4 },
        { "whole body removed", f3dPoint(0, 0, -1), f3dPoint(0, 0, 1), 0, 0, 0, 0 },
        { "zero normal", f3dPoint(0.5, 0.5, 0.5), f3dPoint(0, 0, 0), 0, 0, 6, 0 },
    };
    for (const Case& c : cases) {
        fBody body;
        shapes::Cube(body, 0, 0, 0, 1);
        EXPECT_EQ(body.CutByPlane(c.point, c.normal, c.color), c.caps) << c.name;
        EXPECT_EQ(body.faces.GetNodeNum(), c.faces) << c.name;
        if (c.caps) {
            EXPECT_EQ(body.faces.GetTail()->outerEdges.GetNodeNum(), c.capEdges) << c.name;
            EXPECT_EQ(body.faces.GetTail()->color, c.color) << c.name;
            EXPECT_EQ(body.faces.GetTail()->is_fPolyFace_protrusive(), POLYFACE_CONVEX) << c.name;
        }
    }
    fBody empty;
    EXPECT_EQ(empty.CutByPlane(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1), 0), 0);
}

// Each cut swaps one end face for a cap, so the box still has 6 faces of 4 edges while the id
// counter moves from 6 to 8. The second cut has to work on the body as the first one left it.
TEST(Body, TwoEndCutsLikeAnAngle)
{
    fBody body;
    shapes::Box(body, 0, 0, 0, 1, 1, 10);
    EXPECT_EQ(body.CutByPlane(f3dPoint(0, 0, 1), f3dPoint(0.2, 0, -1), 0xAA), 1);
    EXPECT_EQ(body.CutByPlane(f3dPoint(0, 0, 9), f3dPoint(0, 0.2, 1), 0xBB), 1);
    EXPECT_EQ(body.faces.GetNodeNum(), 6);
    EXPECT_EQ(body.faces.GetIdCounter(), 8) << "face ids continue across cuts";
    EXPECT_EQ(EdgeCount(body), 24);
}

TEST(Body, SectionsThatDoNotCloseAreDiscarded)
{
    // A cube without its x = 0 side: the three section edges chain but never return to their start.
    fBody open;
    shapes::Cube(open, 0, 0, 0, 1);
    // Index 5 is the side at x = 0. Each of the three remaining walls gives one section edge, and
    // the open chain still becomes a face and counts in the return value, so callers need the
    // POLYFACE_NOT_CLOSED result to tell it from a proper cap.
    open.faces.DeleteAt(5);
    EXPECT_EQ(open.CutByPlane(f3dPoint(0, 0, 0.5), f3dPoint(0, 0, 1), 0), 1);
    EXPECT_EQ(open.faces.GetTail()->outerEdges.GetNodeNum(), 3);
    EXPECT_EQ(open.faces.GetTail()->is_fPolyFace_protrusive(), POLYFACE_NOT_CLOSED);
}

TEST(Body, CutThroughAHole)
{
    // A plate with a square hole: the hole walls are side faces, the hole rims inner loops of the top
    // and bottom faces. The cut runs through the hole.
    fBody plate;
    shapes::Box(plate, 0, 0, 0, 10, 10, 1);
    const int base = plate.vertices.GetNodeNum();
    for (double z : { 0.0, 1.0 }) {
        plate.vertices.append(4, 4, z, 0);
        plate.vertices.append(6, 4, z, 0);
        plate.vertices.append(6, 6, z, 0);
        plate.vertices.append(4, 6, z, 0);
    }
    // The hole's corners are 8 to 11 at the bottom and 12 to 15 at the top. Each wall runs b, a, a
    // + 4, b + 4 and back to b, and the % 4 joins the last wall to the first: k = 3 gives a = 11
    // and b = 8.
    for (int k = 0; k < 4; ++k) {
        f3dPolyFace* wall = plate.faces.append();
        const int a = base + k, b = base + (k + 1) % 4;
        plate.NewEdgeLine(wall, a, b, 1);
        plate.NewEdgeLine(wall, a + 4, -1, 1);
        plate.NewEdgeLine(wall, b + 4, -1, 1);
        plate.NewEdgeLine(wall, b, -1, 1);
    }
    // Faces 0 and 1 are the bottom and the top, so 4 * face selects the ring of hole corners at
    // the matching height.
    for (int face = 0; face < 2; ++face) {
        fLoop* rim = plate.faces.GetByIndex(face)->innerLoops.append();
        for (int k = 0; k < 4; ++k)
            rim->append(plate.vertices.GetByIndex(base + 4 * face + k),
                plate.vertices.GetByIndex(base + 4 * face + (k + 1) % 4));
    }
    // At x = 5 the plane passes between the hole's sides at 4 and 6, so the section falls into two
    // pieces, y from 0 to 4 and from 6 to 10. The test asks for at least one cap and fixes no
    // exact number.
    EXPECT_GE(plate.CutByPlane(f3dPoint(5, 0, 0), f3dPoint(1, 0, 0), 0x10), 1);
    plate.faces.ForEach([](f3dPolyFace& face) {
        face.outerEdges.ForEach([](f3dAtomLine& edge) {
            EXPECT_LE(edge.pStart->x, 5 + 1e-12);
            return true;
        });
        return true;
    });
    fBody copy = plate;
    EXPECT_EQ(copy.faces.GetNodeNum(), plate.faces.GetNodeNum());
}

// A cube given by its lowest corner and its edge length.
struct Placed {
    double x, y, z, size;
};

// Runs the test both ways round and returns the first answer, so each table row also proves that
// swapping the bodies makes no difference.
int Interferes(const Placed& a, const Placed& b)
{
    fBody first, second;
    shapes::Cube(first, a.x, a.y, a.z, a.size);
    shapes::Cube(second, b.x, b.y, b.z, b.size);
    const int forward = first.IsIntWith(&second);
    EXPECT_EQ(second.IsIntWith(&first), forward) << "the test is symmetric";
    return forward;
}

// The test looks for surfaces that meet. A shared face therefore counts, while a small cube
// floating inside a large one does not, even though it lies in the same space. The last row keeps
// a gap of 0.5 at coordinates around 1e5, which a tolerance that grew too much with the
// coordinates would swallow.
TEST(Body, InterferenceOfCubes)
{
    struct Case {
        const char* name;
        Placed a, b;
        int expected;
    };
    const Case cases[] = {
        { "overlapping by 0.5 along x", { 0, 0, 0, 1 }, { 0.5, 0, 0, 1 }, 1 },
        { "overlapping on a corner", { 0, 0, 0, 1 }, { 0.5, 0.5, 0.5, 1 }, 1 },
        { "0.001 apart", { 0, 0, 0, 1 }, { 1.001, 0, 0, 1 }, 0 },
        { "far apart", { 0, 0, 0, 1 }, { 50, 50, 50, 1 }, 0 },
        { "small wholly inside large", { 0, 0, 0, 10 }, { 4, 4, 4, 1 }, 0 },
        { "sharing a face", { 0, 0, 0, 1 }, { 1, 0, 0, 1 }, 1 },
        { "same cube", { 0, 0, 0, 1 }, { 0, 0, 0, 1 }, 1 },
        { "large with huge coordinates, 0.5 apart", { 1e5, 1e5, 0, 1000 }, { 1e5 + 1000.5, 1e5, 0, 1000 },
            0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(Interferes(c.a, c.b), c.expected) << c.name;
}

// Bodies that only touch (a face against a face, a bar lying in the gap between two blocks as wide
// as it is) meet but share no volume; bodies that overlap, however their faces line up, share it.
TEST(Body, SharingVolumeIsMoreThanTouching)
{
    // The shared-face row expects 0 here, where IsIntWith gives 1 for two cubes placed the same
    // way. The shallowest overlap is 1 and the one real gap is 0.5, both well clear of the 0.05
    // passed in the calls below.
    struct Case {
        const char* name;
        double a[6], b[6]; // x0 y0 z0 dx dy dz
        int expected;
    };
    const Case cases[] = {
        { "sharing a face", { 0, 0, 0, 10, 10, 10 }, { 10, 0, 0, 10, 10, 10 }, 0 },
        { "lying on it, smaller", { 0, 0, 0, 10, 10, 10 }, { 2, 2, 10, 5, 5, 5 }, 0 },
        { "sharing an edge", { 0, 0, 0, 10, 10, 10 }, { 10, 10, 0, 10, 10, 10 }, 0 },
        { "standing in the gap", { 0, 0, 0, 10, 30, 30 }, { 10, -5, -5, 10, 40, 40 }, 0 },
        { "overlapping by 1 with faces in line", { 0, 0, 0, 10, 10, 10 }, { 9, 0, 0, 10, 10, 10 }, 1 },
        { "overlapping on a corner", { 0, 0, 0, 10, 10, 10 }, { 5, 5, 5, 10, 10, 10 }, 1 },
        { "the same block", { 0, 0, 0, 10, 10, 10 }, { 0, 0, 0, 10, 10, 10 }, 1 },
        { "a bar through it", { 0, 0, 0, 10, 10, 10 }, { -5, 4, 4, 20, 2, 2 }, 1 },
        { "apart", { 0, 0, 0, 10, 10, 10 }, { 10.5, 0, 0, 10, 10, 10 }, 0 },
    };
    for (const Case& c : cases) {
        fBody a, b;
        shapes::Box(a, c.a[0], c.a[1], c.a[2], c.a[3], c.a[4], c.a[5]);
        shapes::Box(b, c.b[0], c.b[1], c.b[2], c.b[3], c.b[4], c.b[5]);
        EXPECT_EQ(a.SharesVolumeWith(&b, 0.05), c.expected) << c.name;
        EXPECT_EQ(b.SharesVolumeWith(&a, 0.05), c.expected) << c.name;
    }
}

// Contact can be found only where the bar's long edges pierce the cube's faces at x = 0 and x = 1,
// so a test based on corners inside the other body would miss it.
TEST(Body, InterferenceOfABarThroughACube)
{
    fBody cube, bar;
    shapes::Cube(cube, 0, 0, 0, 1);
    shapes::Box(bar, -1, 0.4, 0.4, 3, 0.2, 0.2); // no vertex of either lies inside the other
    EXPECT_EQ(cube.IsIntWith(&bar), 1);
    EXPECT_EQ(bar.IsIntWith(&cube), 1);
}

// GetByIndex and GetNext move a cursor stored in the list. A caller may be in the middle of its
// own walk, so IsIntWith has to leave both cursors at the positions set here, 3 and 1. A null or
// empty partner simply gives 0.
TEST(Body, InterferenceChangesNeitherBody)
{
    fBody a, b;
    shapes::Cube(a, 0, 0, 0, 1);
    shapes::Cube(b, 5, 0, 0, 1);
    a.faces.GetByIndex(3);
    a.vertices.GetFirst();
    a.vertices.GetNext();
    EXPECT_EQ(a.IsIntWith(&b), 0);
    EXPECT_EQ(a.faces.GetCurrentIndex(), 3);
    EXPECT_EQ(a.vertices.GetCurrentIndex(), 1);
    EXPECT_EQ(a.IsIntWith(nullptr), 0);
    fBody empty;
    EXPECT_EQ(a.IsIntWith(&empty), 0);
    EXPECT_EQ(empty.IsIntWith(&a), 0);
}

// Unusable faces must be passed over without hiding the good ones: b still meets a through its
// cube faces. The lone body sits at (0.2, 0.2, 0.2) inside a, but has no usable face and so meets
// nothing, whichever body asks.
TEST(Body, InterferenceSkipsFacesWithoutARegion)
{
    fBody a, b;
    shapes::Cube(a, 0, 0, 0, 1);
    shapes::Cube(b, 0.5, 0, 0, 1);
    // Faces that cannot make a region: too few edges, collinear corners, a doubled corner that breaks
    // the region's coordinate system, and an edge without its points.
    f3dPolyFace* two = b.faces.append();
    b.NewEdgeLine(two, 1, 0, 0);
    b.NewEdgeLine(two, 0, 1, 0);
    fBody lone;
    lone.vertices.append(0.2, 0.2, 0.2, 0);
    lone.vertices.append(0.2, 0.2, 0.2, 0);
    lone.vertices.append(0.2, 0.2, 0.2, 0);
    f3dPolyFace* dot = lone.faces.append();
    lone.NewEdgeLine(dot, 1, 0, 0);
    lone.NewEdgeLine(dot, 2, -1, 0);
    lone.NewEdgeLine(dot, 0, -1, 0);
    f3dPolyFace* broken = lone.faces.append();
    broken->outerEdges.append(nullptr, nullptr);
    EXPECT_EQ(a.IsIntWith(&b), 1);
    EXPECT_EQ(a.IsIntWith(&lone), 0);
    EXPECT_EQ(lone.IsIntWith(&a), 0);
}

// Triangles and an inner loop are added first so that Empty also has nested data to release. The
// face id counter is not reset, so the next cube starts at 7.
TEST(Body, EmptyDeletesFacesAndVertices)
{
    fBody body;
    shapes::Cube(body, 0, 0, 0, 1);
    body.faces.GetFirst()->ExplodeToTriFace();
    body.faces.GetFirst()->innerLoops.append()->append(
        body.vertices.GetByIndex(0), body.vertices.GetByIndex(1));
    body.Empty();
    EXPECT_EQ(body.faces.GetNodeNum(), 0);
    EXPECT_EQ(body.vertices.GetNodeNum(), 0);
    shapes::Cube(body, 0, 0, 0, 2);
    EXPECT_EQ(body.faces.GetFirst()->GetId(), 7) << "face ids are never reused";
}

} // namespace
