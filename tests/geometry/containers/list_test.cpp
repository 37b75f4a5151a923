// Cursor walks, index access, insertion and deletion of the geometry lists.
#include "geometry/containers/curve_list.h"
#include "geometry/containers/line_list.h"
#include "geometry/containers/poly_face.h"
#include "geometry/containers/pt_list.h"
#include "geometry/containers/tri_face_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Reads the list through ForEach, where returning true carries the walk on. The cursor stays where
// it was, which the insertion test depends on.
std::vector<double> Xs(const fPtList& list)
{
    std::vector<double> xs;
    list.ForEach([&](f3dPoint& pt) {
        xs.push_back(pt.x);
        return true;
    });
    return xs;
}

// Merge is 0, so close or equal values would stay separate points. The cursor ends on the last
// point, so tests that need another position must set it.
fPtList Points(std::initializer_list<double> xs)
{
    fPtList list;
    for (double x : xs)
        list.append(x, 0, 0, 0);
    return list;
}

// The lists throw plain character pointers, so just that type is caught. Any other exception
// passes through and fails the test.
std::string ThrownText(const std::function<void()>& run)
{
    try {
        run();
    } catch (const char* text) {
        return text;
    }
    return "";
}

TEST(PtList, WalkStopsAtEitherEndAndKeepsTheCursor)
{
    fPtList list = Points({ 1, 2, 3 });
    ASSERT_EQ(list.GetFirst()->x, 1);
    ASSERT_EQ(list.GetNext()->x, 2);
    ASSERT_EQ(list.GetNext()->x, 3);
    // Running off the tail returns null but leaves the cursor on 3, so the next GetPrev gives 2
    // and not 3.
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetCurrentIndex(), 2);
    EXPECT_EQ(list.GetPrev()->x, 2);
    EXPECT_EQ(list.GetPrev()->x, 1);
    EXPECT_EQ(list.GetPrev(), nullptr);
    EXPECT_EQ(list.GetCursor()->x, 1);
    EXPECT_EQ(list.GetTail()->x, 3);
    // GetTail is a cursor move and not a mere look: the index goes from 0 to 2.
    EXPECT_EQ(list.GetCurrentIndex(), 2);
}

TEST(PtList, EmptyListNavigation)
{
    fPtList points;
    EXPECT_EQ(points.GetFirst(), nullptr);
    EXPECT_EQ(points.GetTail(), nullptr);
    EXPECT_EQ(points.GetNext(), nullptr);
    EXPECT_EQ(points.GetCursor(), nullptr);
    // With no cursor element DeleteCursor reports 0, whereas DeleteAt throws for a bad position.
    EXPECT_EQ(points.DeleteCursor(), 0);
    fLineList edges;
    EXPECT_EQ(edges.GetFirst(), nullptr);
    EXPECT_EQ(edges.GetPrev(), nullptr);
    EXPECT_EQ(edges.GetNodeNum(), 0);
}

TEST(PtList, MergeCheckReturnsTheListedPoint)
{
    struct Case {
        double offset;
        int merge;
        bool merged;
    };
    // The offsets bracket the merge distance: 5e-10 from a listed point merges and 2e-9 does not.
    // With merge 0 even an exact duplicate is added.
    const Case cases[] = { { 5e-10, 1, true }, { 2e-9, 1, false }, { 0, 0, false }, { 0, 1, true } };
    for (const Case& c : cases) {
        fPtList list = Points({ 1, 2, 3 });
        // The pointer is taken before the append and compared after it, so the test also relies on
        // elements keeping their address as the list grows.
        f3dPoint* listed = list.GetByIndex(1);
        f3dPoint* got = list.append(2 + c.offset, 0, 0, c.merge);
        EXPECT_EQ(got == listed, c.merged) << c.offset << " merge " << c.merge;
        EXPECT_EQ(list.GetNodeNum(), c.merged ? 3 : 4);
        // After a merge the cursor sits on the middle point that was found, not on the tail, so a
        // walk resumed there goes on to 3.
        EXPECT_EQ(list.GetCursor(), got) << "the cursor is on the returned point";
    }
}

TEST(PtList, AppendCopiesTheWholeRecord)
{
    fPtList list;
    f3dPoint pt(1, 2, 3);
    pt.id = 0x55;
    pt.feature = 2;
    f3dPoint* stored = list.append(pt, 0);
    EXPECT_EQ(stored->id, 0x55);
    EXPECT_EQ(stored->feature, 2);
    EXPECT_NE(stored, &pt);
    // Called without arguments, append adds a point at the origin.
    f3dPoint* zero = list.append();
    EXPECT_TRUE(zero->IsZero());
}

TEST(Lists, AppendMovesTheCursorDifferently)
{
    fPtList points = Points({ 1, 2, 3 });
    // Puts the cursor on the head first. Otherwise it would already stand on the tail, and the
    // append would not be shown to move it from elsewhere.
    points.GetFirst();
    points.append(4, 0, 0, 0);
    EXPECT_EQ(points.GetNext(), nullptr) << "point list: the cursor is on the new tail";

    f3dPoint a(0, 0, 0), b(1, 0, 0);
    fLineList edges;
    for (int i = 0; i < 3; ++i)
        edges.append(&a, &b);
    f3dAtomLine* fourth = edges.append(&b, &a);
    // With four edges, index 2 is the third, which was the tail before the last append. Code that
    // appends and then reads the cursor gets the new element from a point list but the previous
    // one from an edge list.
    EXPECT_EQ(edges.GetCurrentIndex(), 2);
    EXPECT_EQ(edges.GetNext(), fourth) << "edge list: the cursor is on the old tail";
}

TEST(PtList, InsertPositions)
{
    struct Case {
        int32_t index;
        int cursorAt; // position of the cursor before the insert
        std::vector<double> order;
        double cursorX;
        int32_t cursorIndex;
    };
    // Index -1 is special and means before the cursor. Other negatives mean the front, and values
    // at or beyond the count mean the end, so insert does not reject an index as DeleteAt does.
    const Case cases[] = {
        { -1, 1, { 1, 9, 2, 3 }, 2, 2 }, // before the cursor, which stays on its element
        { -1, 0, { 9, 1, 2, 3 }, 1, 1 }, // before the head cursor: the new point is the head
        { -5, 2, { 9, 1, 2, 3 }, 9, 0 }, // other negatives: the new head is the cursor
        { 0, 2, { 9, 1, 2, 3 }, 1, 1 }, // before position 0, the cursor on that element
        { 2, 0, { 1, 2, 9, 3 }, 3, 3 }, // before position 2
        { 3, 0, { 1, 2, 3, 9 }, 9, 3 }, // at the count: the new tail is the cursor
        { 17, 0, { 1, 2, 3, 9 }, 9, 3 },
    };
    for (const Case& c : cases) {
        fPtList list = Points({ 1, 2, 3 });
        // Points leaves the cursor on the tail, so it is brought to the head and then stepped
        // forward cursorAt times.
        list.GetFirst();
        for (int i = 0; i < c.cursorAt; ++i)
            list.GetNext();
        f3dPoint* made = list.insert(f3dPoint(9, 0, 0), c.index);
        EXPECT_EQ(made->x, 9);
        // Xs may run before the cursor checks because ForEach does not move the cursor.
        EXPECT_EQ(Xs(list), c.order) << "index " << c.index;
        EXPECT_EQ(list.GetCursor()->x, c.cursorX) << "index " << c.index;
        EXPECT_EQ(list.GetCurrentIndex(), c.cursorIndex) << "index " << c.index;
    }
    fPtList empty;
    // With no cursor to insert before, -1 still works: the point becomes the sole element and the
    // cursor.
    empty.insert(f3dPoint(5, 0, 0), -1);
    EXPECT_EQ(Xs(empty), std::vector<double>({ 5 }));
    EXPECT_EQ(empty.GetCursor()->x, 5);
}

TEST(PtList, InsertBeforeTheCursorDuringAWalk)
{
    fPtList list = Points({ 1, 2, 3 });
    std::vector<double> visited;
    for (f3dPoint* pt = list.GetFirst(); pt; pt = list.GetNext()) {
        visited.push_back(pt->x);
        // The new point goes in behind the cursor, which stays on 2. GetNext therefore moves on to
        // 3, and 1.5 is in the list but never visited.
        if (pt->x == 2)
            list.insert(f3dPoint(1.5, 0, 0), -1);
    }
    EXPECT_EQ(visited, std::vector<double>({ 1, 2, 3 }));
    EXPECT_EQ(Xs(list), std::vector<double>({ 1, 1.5, 2, 3 }));
}

TEST(Lists, DeleteOutOfRangeThrowsAndKeepsTheList)
{
    fPtList points = Points({ 1, 2, 3 });
    // Position 3 is one past the last element. Position -1, which insert accepts, is out of range
    // here.
    for (int32_t index : { 3, -1, 100 }) {
        EXPECT_EQ(ThrownText([&] { points.DeleteAt(index); }), "索引号超界");
        EXPECT_EQ(Xs(points), std::vector<double>({ 1, 2, 3 }));
    }
    EXPECT_EQ(ThrownText([&] { points[3]; }), "索引号超界");

    f3dPoint a, b;
    fLineList edges;
    edges.append(&a, &b);
    EXPECT_EQ(ThrownText([&] { edges.DeleteAt(1); }), "索引号超界");
    EXPECT_EQ(edges.GetNodeNum(), 1);
    fLoopList loops;
    // On an empty list even position 0 is out of range.
    EXPECT_EQ(ThrownText([&] { loops.DeleteNode(0); }), "索引号超界");
    fTriFaceList tris;
    tris.append();
    EXPECT_EQ(ThrownText([&] { tris.DeleteNode(-1); }), "索引号超界");
    EXPECT_EQ(tris.GetNodeNum(), 1);
    fPolyFaceList faces;
    EXPECT_EQ(ThrownText([&] { faces.DeleteAt(0); }), "索引号超界");
    fCurveList curves;
    curves.append(f3dCurve());
    EXPECT_EQ(ThrownText([&] { curves.DeleteNode(1); }), "索引号超界");
    EXPECT_EQ(curves.GetNodeNum(), 1);
}

TEST(Lists, DeleteByPositionLeavesTheCursor)
{
    struct Case {
        int32_t index;
        double ptCursor; // point list
        int32_t lineCursor; // edge list: id of the cursor edge
    };
    // Deleting a middle element moves the two cursors in opposite ways. With index 1 of 1, 2, 3, 4
    // gone, the point cursor falls back to 1 while the edge cursor goes forward to id 3. A loop
    // that deletes by position cannot be carried over from one list to the other unchanged.
    const Case cases[] = {
        { 0, 2, 2 }, // head: the new head
        { 1, 1, 3 }, // middle: points go back, edges forward
        { 2, 2, 4 }, // middle
        { 3, 3, 3 }, // tail: the new tail
    };
    for (const Case& c : cases) {
        fPtList points = Points({ 1, 2, 3, 4 });
        EXPECT_EQ(points.DeleteAt(c.index), 1);
        EXPECT_EQ(points.GetCursor()->x, c.ptCursor) << c.index;
        EXPECT_EQ(points.GetNodeNum(), 3);

        f3dPoint a, b;
        fLineList edges;
        for (int i = 0; i < 4; ++i)
            edges.append(&a, &b);
        EXPECT_EQ(edges.DeleteAt(c.index), 1);
        // The edges carry ids 1 to 4 in order of appending, so the id found at the cursor's
        // position tells which of the original edges it is.
        const int32_t at = edges.GetCurrentIndex();
        EXPECT_EQ(edges.GetByIndex(at)->id, c.lineCursor) << c.index;
    }
    fPtList single = Points({ 7 });
    single.DeleteAt(0);
    // Removing the last remaining element leaves no cursor, not a stale one.
    EXPECT_EQ(single.GetCursor(), nullptr);
    EXPECT_EQ(single.GetNodeNum(), 0);
}

TEST(PtList, DeleteCursorDuringAWalkSkipsOnlyAfterTheHead)
{
    fPtList list = Points({ 1, 2, 3, 4, 5 });
    std::vector<double> visited;
    for (f3dPoint* pt = list.GetFirst(); pt; pt = list.GetNext()) {
        visited.push_back(pt->x);
        // Deleting the head puts the cursor on 2, and GetNext then steps past it to 3. Deleting 3
        // puts the cursor back on 2, so GetNext gives 4 and nothing is missed.
        if (pt->x == 1 || pt->x == 3)
            list.DeleteCursor();
    }
    EXPECT_EQ(visited, std::vector<double>({ 1, 3, 4, 5 })); // 2 followed the deleted head
    EXPECT_EQ(Xs(list), std::vector<double>({ 2, 4, 5 }));
}

TEST(LineList, IdsAndFlags)
{
    f3dPoint a(0, 0, 0), b(1, 0, 0);
    fLineList edges;
    f3dAtomLine* e1 = edges.append(&a, &b);
    EXPECT_EQ(e1->id, 1);
    EXPECT_EQ(e1->flag, 1);
    EXPECT_EQ(e1->feature, 0);
    f3dAtomLine pattern;
    pattern.pStart = &b;
    pattern.pEnd = &a;
    pattern.flag = 0;
    pattern.feature = 7;
    // The pattern's id is ignored, since the list numbers its own edges: this one becomes 2, not
    // 99.
    pattern.id = 99;
    f3dAtomLine* e2 = edges.append(pattern);
    EXPECT_EQ(e2->id, 2);
    EXPECT_EQ(e2->pStart, &b);
    EXPECT_EQ(e2->flag, 0);
    EXPECT_EQ(e2->feature, 0) << "the list neither copies nor sets feature";
    edges.insert(pattern, 0);
    // Ids follow the order of creation and not the position, so the new head has id 3.
    EXPECT_EQ(edges.GetByIndex(0)->id, 3);
    for (int i = 0; i < 2; ++i)
        edges.append(&a, &b);
    edges.Empty();
    EXPECT_EQ(edges.GetNodeNum(), 0);
    // Ids 4 and 5 went to the two edges appended before Empty, and the counter is not reset.
    EXPECT_EQ(edges.append(&a, &b)->id, 6) << "ids continue after Empty";
}

TEST(LineList, DeleteById)
{
    f3dPoint a, b;
    fLineList edges;
    for (int i = 0; i < 4; ++i)
        edges.append(&a, &b);
    // An unknown id is reported with 0 and no exception, unlike a bad position in DeleteAt.
    EXPECT_EQ(edges.DeleteById(9), 0);
    EXPECT_EQ(edges.GetNodeNum(), 4);
    EXPECT_EQ(edges.DeleteById(3), 1);
    // DeleteById steps back to id 2, while DeleteAt on the same edge steps forward to id 4, as the
    // table in DeleteByPositionLeavesTheCursor shows.
    EXPECT_EQ(edges.GetByIndex(edges.GetCurrentIndex())->id, 2) << "cursor on the edge before";
    EXPECT_EQ(edges.DeleteById(1), 1);
    // There is nothing before a deleted head, so the cursor goes to the new head, which is id 2.
    EXPECT_EQ(edges.GetCurrentIndex(), 0);
    EXPECT_EQ(edges.GetFirst()->id, 2);
    EXPECT_EQ(edges.GetNext()->id, 4);
}

TEST(LoopList, LoopsOwnTheirEdges)
{
    f3dPoint a(0, 0, 0), b(1, 0, 0);
    fLoopList loops;
    fLoop* loop = loops.append();
    EXPECT_EQ(loop->GetNodeNum(), 0);
    loop->append(&a, &b);
    loop->append(&b, &a);
    // The copy goes in front, which pushes the original loop to position 1. Its edges are new
    // records, but they point at the same points a and b.
    fLoop* copy = loops.insert(*loop, 0);
    EXPECT_EQ(copy->GetNodeNum(), 2);
    EXPECT_NE(copy->GetFirst(), loop->GetFirst());
    EXPECT_EQ(copy->GetFirst()->pStart, &a);
    fLineList* asList = *copy;
    EXPECT_EQ(asList->GetNodeNum(), 2);
    // This frees the original with its edges, so the pointer loop must not be used from here on.
    // The copy keeps its two edges.
    loops.DeleteNode(1);
    EXPECT_EQ(loops.GetNodeNum(), 1);
    EXPECT_EQ(loops.GetFirst()->GetNodeNum(), 2);
}

TEST(TriFaceList, FormsAndCursor)
{
    fTriFaceList tris;
    f3dTriFace* empty = tris.append();
    EXPECT_EQ(empty->atom_type, 6);
    f3dTriFace src;
    src.pt[1].Set(1, 0, 0);
    src.pt[2].Set(0, 1, 0);
    src.id = 42;
    f3dTriFace* copy = tris.append(src);
    EXPECT_EQ(copy->id, 0) << "only the vertices are copied";
    EXPECT_EQ(copy->pt[1].x, 1);
    tris.append(f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), f3dPoint(0, 1, 0));
    // The three points lie on one line, so they span no plane and the call throws. The insert
    // below fails the same way with two equal points.
    EXPECT_EQ(ThrownText([&] { tris.append(f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), f3dPoint(2, 0, 0)); }),
        "点坐标或矢量的除数为零!");
    EXPECT_EQ(ThrownText([&] { tris.insert(f3dPoint(0, 0, 0), f3dPoint(0, 0, 0), f3dPoint(2, 0, 0), 0); }),
        "点坐标或矢量的除数为零!");
    // The two failed calls leave nothing behind: the count covers just the three successful
    // appends.
    EXPECT_EQ(tris.GetNodeNum(), 3);
    tris.GetByIndex(1);
    EXPECT_EQ(tris.GetCurrentIndex(), 1) << "index access moves the cursor";
    tris.insert(src, 0);
    EXPECT_EQ(tris.GetNodeNum(), 4);
}

TEST(PolyFaceList, IdsIndexAndDeletion)
{
    fPolyFaceList faces;
    f3dPolyFace* f1 = faces.append();
    f3dPolyFace* f2 = faces.append();
    // Inserted at the front, this face still gets the next id, 3, so the ids in list order are 3,
    // 1, 2.
    f3dPolyFace* f0 = faces.insert(0);
    EXPECT_EQ(f1->GetId(), 1);
    EXPECT_EQ(f2->GetId(), 2);
    EXPECT_EQ(f0->GetId(), 3);
    EXPECT_EQ(&faces[2], f2);
    // Indexing with [] moves the cursor too, here to the face just read.
    EXPECT_EQ(faces.GetCurrentIndex(), 2);
    EXPECT_EQ(faces.DeleteById(7), 0);
    EXPECT_EQ(faces.DeleteById(1), 1);
    EXPECT_EQ(faces.GetNodeNum(), 2);
    // The id freed by deleting face 1 is not given out again.
    EXPECT_EQ(faces.append()->GetId(), 4);
}

TEST(PolyFaceList, DeletingAFaceFreesEverythingItOwns)
{
    // The leak checker of the test build reports anything left behind.
    fPtList points;
    f3dPoint* a = points.append(0, 0, 0, 0);
    f3dPoint* b = points.append(1, 0, 0, 0);
    f3dPoint* c = points.append(0, 1, 0, 0);
    fPolyFaceList faces;
    f3dPolyFace* face = faces.append();
    face->outerEdges.append(a, b);
    face->outerEdges.append(b, c);
    face->outerEdges.append(c, a);
    // The hole makes the face own a nested list as well as its outer edges and triangles, so the
    // deletion has to reach down two levels.
    fLoop* hole = face->innerLoops.append();
    hole->append(a, b);
    face->ExplodeToTriFace();
    // Without a triangle list the deletion below would not exercise that part of the ownership, so
    // the test stops here if there is none.
    ASSERT_NE(face->GetTriFaceList(), nullptr);
    faces.DeleteAt(0);
    EXPECT_EQ(faces.GetNodeNum(), 0);
    EXPECT_EQ(points.GetNodeNum(), 3) << "the points belong to their own list";
}

} // namespace
