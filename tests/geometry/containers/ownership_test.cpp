// Copies and moves of lists, faces, regions and bodies: no two objects ever free the same records.
// The test build runs under AddressSanitizer, which reports any double free, use after free or leak.
#include "shapes.h"

#include "geometry/containers/body.h"
#include "geometry/containers/curve_list.h"
#include "geometry/containers/polygon_rgn.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace {

TEST(Ownership, CopiedListHasItsOwnNodes)
{
    // Held by pointer so that the source can be destroyed while the copy is still in use.
    auto source = std::make_unique<fPtList>();
    for (int i = 0; i < 4; ++i)
        source->append(i, 0, 0, 0);
    source->GetByIndex(0);
    source->GetFirst();
    // Leaves the cursor on the second of four nodes, so a copy that merely put it on the head or
    // the tail would be noticed.
    source->GetNext();
    fPtList copy = *source;
    EXPECT_EQ(copy.GetNodeNum(), 4);
    EXPECT_EQ(copy.GetCurrentIndex(), 1) << "the cursor stands at the same position";
    EXPECT_EQ(copy.GetCursor()->x, 1);
    EXPECT_NE(copy.GetByIndex(2), source->GetByIndex(2));
    // Writing through the copy and reading the source shows that the two share no node.
    copy.GetByIndex(2)->x = 42;
    EXPECT_EQ(source->GetByIndex(2)->x, 2);
    source.reset(); // the copy must survive its source
    EXPECT_EQ(copy.GetTail()->x, 3);
    copy.DeleteAt(0);
    EXPECT_EQ(copy.GetFirst()->x, 1);
}

TEST(Ownership, AssignedListsDropTheirOldNodes)
{
    fCurveList a, b;
    a.append(f3dCurve());
    b.append(f3dCurve());
    b.append(f3dCurve());
    a = b;
    EXPECT_EQ(a.GetNodeNum(), 2);
    // Self-assignment must not free the nodes before copying them, or the list would lose its own
    // content.
    a = a;
    EXPECT_EQ(a.GetNodeNum(), 2);
    fPtList empty, full;
    full.append(1, 1, 1, 0);
    // Assigning an empty list must also free the node already held and leave no cursor on it.
    full = empty;
    EXPECT_EQ(full.GetNodeNum(), 0);
    EXPECT_EQ(full.GetFirst(), nullptr);
}

TEST(Ownership, MovedListHandsItsNodesOver)
{
    fPtList source;
    f3dPoint* first = source.append(1, 2, 3, 0);
    source.append(4, 5, 6, 0);
    fPtList target;
    // Gives the target a node of its own, which the move has to free.
    target.append(9, 9, 9, 0);
    target = std::move(source);
    EXPECT_EQ(target.GetNodeNum(), 2);
    // Edges refer to points by address, so a move must hand over the same nodes and not make new
    // ones.
    EXPECT_EQ(target.GetByIndex(0), first) << "the elements do not move";
    EXPECT_EQ(source.GetNodeNum(), 0);
    EXPECT_EQ(source.GetFirst(), nullptr);
    source.append(7, 7, 7, 0); // a moved-from list is an empty, usable list
    EXPECT_EQ(source.GetNodeNum(), 1);
    fPtList constructed(std::move(target));
    EXPECT_EQ(constructed.GetNodeNum(), 2);
}

TEST(Ownership, EdgeIdsStayUniqueAcrossCopies)
{
    f3dPoint a, b;
    fLineList many, few;
    for (int i = 0; i < 5; ++i)
        many.append(&a, &b);
    few.append(&a, &b);
    // The edges arrive with ids 1 to 5. The counter of few stood at 1 and has to rise with them,
    // or the next append would hand out a second edge with id 2.
    few = many;
    EXPECT_EQ(few.GetFirst()->id, 1) << "copied edges keep their ids";
    EXPECT_EQ(few.append(&a, &b)->id, 6);
    // The temporary has numbered nothing, yet many goes on from 5, so its next edge gets id 6.
    many = fLineList();
    EXPECT_EQ(many.append(&b, &a)->id, 6) << "assignment never lowers the id counter";
    fLineList copy(few);
    EXPECT_EQ(copy.GetTail()->pStart, &a);
    // The copy constructor takes the counter along as well: few has numbered up to 6, so the copy
    // gives 7.
    EXPECT_EQ(copy.append(&a, &b)->id, 7);
}

TEST(Ownership, FaceCopyConstructorRenumbersAndLeavesTriangles)
{
    fPtList points;
    auto face = std::make_unique<f3dPolyFace>();
    shapes::Outline(points, *face, { { 0, 0, 0 }, { 2, 0, 0 }, { 2, 2, 0 }, { 0, 2, 0 } });
    // Replacing the first edge breaks the plain 1 to 4 numbering. Otherwise a renumbered copy
    // could not be told from one that kept its ids.
    face->outerEdges.DeleteAt(0);
    face->outerEdges.insert(f3dAtomLine(), 0); // ids now 5, 2, 3, 4
    // The inserted edge came from an empty pattern, so its ends are set by hand to close the
    // outline again.
    face->outerEdges.GetFirst()->pStart = points.GetByIndex(0);
    face->outerEdges.GetFirst()->pEnd = points.GetByIndex(1);
    face->innerLoops.append()->append(points.GetByIndex(0), points.GetByIndex(2));
    face->color = 0xABCDEF;
    face->ExplodeToTriFace();

    // The copy constructor and the assignment further down differ: construction numbers the edges
    // from 1 and brings no triangles, assignment keeps the ids and copies the triangles too.
    // Replacing one form with the other changes the result.
    f3dPolyFace copy(*face);
    EXPECT_EQ(copy.outerEdges.GetNodeNum(), 4);
    EXPECT_EQ(copy.outerEdges.GetFirst()->id, 1);
    EXPECT_EQ(copy.outerEdges.GetTail()->id, 4);
    EXPECT_EQ(copy.outerEdges.GetFirst()->pStart, points.GetByIndex(0)) << "the same points";
    EXPECT_EQ(copy.innerLoops.GetNodeNum(), 1);
    // The loops are copied down to their edges, so the two faces do not share the hole's records.
    EXPECT_NE(copy.innerLoops.GetFirst()->GetFirst(), face->innerLoops.GetFirst()->GetFirst());
    EXPECT_EQ(copy.GetTriFaceList(), nullptr);

    f3dPolyFace assigned;
    assigned = *face;
    EXPECT_EQ(assigned.outerEdges.GetFirst()->id, 5) << "assignment keeps the ids";
    EXPECT_EQ(assigned.color, 0xABCDEFu);
    ASSERT_NE(assigned.GetTriFaceList(), nullptr);
    EXPECT_NE(assigned.GetTriFaceList(), face->GetTriFaceList());
    EXPECT_EQ(assigned.GetTriFaceList()->GetNodeNum(), 2);

    // From here on the copies stand alone. Their edges still point into the points list, which has
    // to outlive them.
    face.reset();
    EXPECT_EQ(copy.is_fPolyFace_protrusive(), POLYFACE_CONVEX);
    // The face already has two triangles and still has two after this, so a second call replaces
    // the set and does not add to it.
    assigned.ExplodeToTriFace();
    f3dPolyFace moved(std::move(assigned));
    EXPECT_EQ(moved.GetTriFaceList()->GetNodeNum(), 2);
    EXPECT_EQ(assigned.GetTriFaceList(), nullptr);
    EXPECT_EQ(assigned.outerEdges.GetNodeNum(), 0);
}

TEST(Ownership, FaceListCopiesFacesWithEverythingTheyOwn)
{
    fPtList points;
    fPolyFaceList faces;
    shapes::Outline(points, *faces.append(), { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } });
    faces.GetFirst()->ExplodeToTriFace();
    // Adds an empty loop, so the copy also has to cope with a loop that has no edges.
    faces.GetFirst()->innerLoops.append();
    fPolyFaceList copy;
    copy = faces;
    // Emptying the source first means the checks below would read freed memory if the copy shared
    // anything with it.
    faces.Empty();
    ASSERT_EQ(copy.GetNodeNum(), 1);
    EXPECT_EQ(copy.GetFirst()->GetId(), 1);
    EXPECT_EQ(copy.GetFirst()->GetTriFaceList()->GetNodeNum(), 1);
    // The id counter travels with the assignment, so the new face does not repeat id 1.
    EXPECT_EQ(copy.append()->GetId(), 2);
}

TEST(Ownership, RegionCopyUsesItsOwnCorners)
{
    const std::vector<f3dPoint> corners
        = { f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), f3dPoint(1, 1, 0), f3dPoint(0, 1, 0) };
    auto source = std::make_unique<fPolygonRgn>();
    ASSERT_EQ(source->CreatePolygonRgn(corners.data(), 4), 1);
    source->id = 0x77;
    fPolygonRgn copy(*source);
    fPolygonRgn assigned;
    assigned = *source;
    // The move comes last because the two copies above need the source intact.
    fPolygonRgn moved(std::move(*source));
    source.reset();
    for (fPolygonRgn* rgn : { &copy, &assigned, &moved }) {
        EXPECT_EQ(rgn->id, 0x77);
        // Edges hold pointers to vertices, so a copied region must aim them at its own list.
        // Pointers left on the source would dangle after the reset, and PtInRgn would follow them.
        EXPECT_EQ(rgn->edges.GetFirst()->pStart, rgn->vertices.GetFirst());
        // The last edge ends on the first vertex itself and not on an equal point, which keeps the
        // outline closed by address.
        EXPECT_EQ(rgn->edges.GetTail()->pEnd, rgn->vertices.GetFirst());
        EXPECT_EQ(rgn->PtInRgn(f3dPoint(0.5, 0.5, 0)), RGN_PT_INSIDE);
        EXPECT_EQ(rgn->PtInRgn(f3dPoint(1.5, 0.5, 0)), RGN_PT_OUTSIDE);
    }
}

TEST(Ownership, BodyCopyIsIndependentOfItsSource)
{
    auto source = std::make_unique<fBody>();
    shapes::Cube(*source, 0, 0, 0, 1);
    // A loop with a single edge from vertex 0 to vertex 2 is enough to show whether the edges of
    // holes are redirected to the copy's vertices as well.
    source->faces.GetFirst()->innerLoops.append()->append(
        source->vertices.GetByIndex(0), source->vertices.GetByIndex(2));
    fBody copy(*source);
    fBody assigned;
    // The target starts as another cube, so the assignment has to drop its faces and vertices
    // before taking new ones.
    shapes::Cube(assigned, 7, 7, 7, 1);
    assigned = *source;

    EXPECT_EQ(copy.faces.GetNodeNum(), 6);
    EXPECT_EQ(copy.vertices.GetNodeNum(), 8);
    // Every edge of the copy points at the copy's own vertices.
    for (fBody* body : { &copy, &assigned }) {
        body->faces.ForEach([&](f3dPolyFace& face) {
            face.outerEdges.ForEach([&](f3dAtomLine& edge) {
                bool own = false;
                body->vertices.ForEach([&](f3dPoint& pt) {
                    // Compares addresses and not coordinates, since a pointer into the source
                    // would have equal coordinates. The walk goes through the whole list and own
                    // remembers a match.
                    own = own || &pt == edge.pStart;
                    return true;
                });
                EXPECT_TRUE(own);
                return true;
            });
            return true;
        });
        EXPECT_EQ(
            body->faces.GetFirst()->innerLoops.GetFirst()->GetFirst()->pStart, body->vertices.GetByIndex(0));
    }
    EXPECT_EQ(copy.CutByPlane(f3dPoint(0, 0, 0.5), f3dPoint(0, 0, 1), 0), 1);
    EXPECT_EQ(source->vertices.GetNodeNum(), 8) << "cutting the copy leaves the source";
    // The cut copy and the uncut source still occupy common space, so they interfere.
    EXPECT_EQ(source->IsIntWith(&copy), 1);
    source.reset();
    // The source is gone, so this would touch freed vertices if either body still pointed into it.
    EXPECT_EQ(copy.IsIntWith(&assigned), 1);
    fBody moved = std::move(assigned);
    EXPECT_EQ(assigned.faces.GetNodeNum(), 0);
    EXPECT_EQ(assigned.vertices.GetNodeNum(), 0);
    EXPECT_EQ(moved.IsIntWith(&copy), 1);
    assigned = moved; // a moved-from body can be assigned again
    EXPECT_EQ(assigned.faces.GetNodeNum(), 6);
}

TEST(Ownership, BodiesInAVectorSurviveReallocation)
{
    std::vector<fBody> bodies;
    for (int i = 0; i < 20; ++i) {
        // Growing the vector relocates the bodies already stored, and their edges must still find
        // their own vertices afterwards. The reference from back() is used at once and not kept,
        // as the next growth would invalidate it.
        bodies.emplace_back();
        shapes::Cube(bodies.back(), i * 0.5, 0, 0, 1);
    }
    // Cubes of size 1 start 0.5 apart, so neighbours overlap by half. Cube 5 starts at 2.5, well
    // past the end of cube 0 at 1, so that pair must give 0.
    for (int i = 0; i + 1 < 20; ++i)
        EXPECT_EQ(bodies[i].IsIntWith(&bodies[i + 1]), 1);
    EXPECT_EQ(bodies[0].IsIntWith(&bodies[5]), 0);
}

} // namespace
