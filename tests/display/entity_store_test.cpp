// The entity store: its element lists, the deletion of the selection by the Del key, clearing the selection
// and the box of all entities.
#include "display/entity_store.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>
#include <vector>

namespace {

// Builds small lists and stores of drawn entities and checks the list cursor, the deletion and
// clearing of a selection, and the box around the entities. Pt and Line make records with a chosen
// id and state, where a non-zero state means selected; the wire types wrap them for the drawing
// buffer. A list has one cursor that appending, navigation and deletion can move, so the order of
// calls matters in the list tests. The scope tests are table-driven, with one fill function for
// each row.
f3dPoint Pt(double x, double y, double z, int32_t id = 0, int32_t state = 0)
{
    f3dPoint p(x, y, z);
    p.id = id;
    p.state = state;
    return p;
}

f3dLine Line(double x1, double y1, double x2, double y2, int32_t id = 0, int32_t state = 0)
{
    f3dLine line;
    line.startPt.Set(x1, y1, 0);
    line.endPt.Set(x2, y2, 0);
    line.id = id;
    line.state = state;
    return line;
}

// Walks from GetFirst until GetNext returns null, so it moves the list's cursor and a caller must
// not rely on the old position. An empty list gives an empty vector.
template <class T> std::vector<int32_t> IdsOf(CEntityList<T>& list)
{
    std::vector<int32_t> ids;
    for (T* e = list.GetFirst(); e; e = list.GetNext())
        ids.push_back(IdOf(*e));
    return ids;
}

} // namespace

TEST(EntityList, NavigationAndIndexAccess)
{
    CEntityList<f3dLine> list;
    EXPECT_EQ(list.GetFirst(), nullptr);
    EXPECT_EQ(list.GetCursor(), nullptr);
    for (int32_t id = 1; id <= 4; ++id)
        list.Append(Line(0, 0, id, 0, id));
    EXPECT_EQ(list.GetNodeNum(), 4);
    EXPECT_EQ(list.GetCursor()->id, 4); // appending leaves the cursor on the new tail
    // At the tail GetNext returns null but leaves the cursor there, so after a loop that ends on
    // null the cursor is still valid.
    EXPECT_EQ(list.GetNext(), nullptr);
    EXPECT_EQ(list.GetCursor()->id, 4);
    // An index outside the list gives null here, whereas DeleteAt throws for it.
    EXPECT_EQ(list.GetByIndex(-1), nullptr);
    EXPECT_EQ(list.GetByIndex(4), nullptr);
    EXPECT_EQ(list.GetByIndex(0)->id, 1);
    EXPECT_EQ(list.GetByIndex(2)->id, 3);
    EXPECT_EQ(list.GetByIndex(3)->id, 4);
    EXPECT_EQ(list.GetFirst()->id, 1);
    EXPECT_EQ(list.GetNext()->id, 2);
    EXPECT_EQ(list.GetTail()->id, 4);
    // The index counts from zero and follows the cursor, which GetTail has just put on the fourth
    // record.
    EXPECT_EQ(list.GetCurrentIndex(), 3);
}

TEST(EntityList, DeleteAtOutsideTheListThrowsAndKeepsTheList)
{
    CEntityList<f3dLine> list;
    list.Append(Line(0, 0, 1, 0, 1));
    list.Append(Line(0, 0, 1, 0, 2));
    // These are the nearest indexes outside a list of two, one on each side.
    for (int32_t bad : { -1, 2 }) {
        try {
            list.DeleteAt(bad);
            ADD_FAILURE() << "no throw for index " << bad;
        } catch (const char* text) {
            // The thrown value is a plain C string, so a handler for std::exception would not
            // catch it.
            EXPECT_EQ(std::string(text), "索引号超界");
        }
    }
    EXPECT_EQ(list.GetNodeNum(), 2);
    list.DeleteAt(0); // the head: the cursor moves to the new head
    EXPECT_EQ(list.GetCursor()->id, 2);
    // This removes the only record left. The cursor has no neighbour to move to and becomes null.
    list.DeleteAt(0);
    EXPECT_EQ(list.GetNodeNum(), 0);
    EXPECT_EQ(list.GetCursor(), nullptr);
    EXPECT_EQ(list.GetFirst(), nullptr);
}

TEST(EntityList, CursorStackHolds2048Cursors)
{
    CEntityList<f3dPoint> list;
    for (int i = 0; i < 3; ++i)
        list.Append(Pt(i, 0, 0, i + 1));
    // The cursor stands on record 1 for all the pushes and is moved to the tail before the pops,
    // so finding id 1 afterwards proves that it was restored.
    list.GetFirst();
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ(list.PushStack(), 1) << i;
    // The push after the 2048th is refused with 0 and does not disturb the saved cursors, all of
    // which can still be popped.
    EXPECT_EQ(list.PushStack(), 0); // full
    list.GetTail();
    for (int i = 0; i < 2048; ++i)
        ASSERT_EQ(list.PopStack(), 1) << i;
    EXPECT_EQ(list.GetCursor()->id, 1);
    EXPECT_EQ(list.PopStack(), 0); // empty: the cursor becomes null
    EXPECT_EQ(list.GetCursor(), nullptr);
    EXPECT_EQ(list.PushStack(), 0); // no cursor, nothing saved
}

TEST(EntityList, SavedCursorOfADeletedRecordNeverDangles)
{
    CEntityList<f3dPoint> list;
    for (int i = 0; i < 3; ++i)
        list.Append(Pt(i, 0, 0, i + 1));
    list.GetByIndex(1);
    list.GetFirst();
    list.GetNext();
    ASSERT_EQ(list.PushStack(), 1); // saves record 2
    // The saved cursor points to the record deleted here. The list has to redirect its saved
    // entries on deletion, or PopStack would bring back a pointer to a record no longer in the
    // list.
    list.DeleteAt(1);
    ASSERT_EQ(list.PopStack(), 1);
    ASSERT_NE(list.GetCursor(), nullptr);
    EXPECT_EQ(list.GetCursor()->id, 1); // the neighbour before it
}

TEST(DrawBuffer, EmptyClearsAllFiveLists)
{
    CDrawBuffer buffer;
    buffer.ptList.Append(CWirePoint(Pt(1, 2, 3)));
    buffer.lineList.Append(CWireLine(Line(0, 0, 1, 1)));
    buffer.rectList.AppendNode();
    buffer.circleList.AppendNode();
    CMark* mark = buffer.markList.AppendNode();
    EXPECT_EQ(mark->kind, MARK_CROSS);
    buffer.Empty();
    // Node counts are not negative, so a sum of 0 proves that each of the five lists is empty.
    EXPECT_EQ(buffer.ptList.GetNodeNum() + buffer.lineList.GetNodeNum() + buffer.rectList.GetNodeNum()
            + buffer.circleList.GetNodeNum() + buffer.markList.GetNodeNum(),
        0);
    buffer.lineList.Append(CWireLine(Line(0, 0, 2, 2))); // still usable
    EXPECT_EQ(buffer.lineList.GetNodeNum(), 1);
}

TEST(EntityStore, ConstructedDefaults)
{
    CEntityStore store;
    EXPECT_FLOAT_EQ(store.pointSize, 3.0f);
    EXPECT_FLOAT_EQ(store.lineWidth, 1.0f);
    EXPECT_EQ(store.owner, nullptr);
    EXPECT_EQ(store.fencePts.GetNodeNum(), 0);
    EXPECT_EQ(store.pointVectors.GetNodeNum(), 0);
    EXPECT_TRUE(store.rawLines.empty());
    EXPECT_TRUE(store.rawPoints.empty());
}

TEST(EntityStore, DeleteSelectedRemovesAdjacentSelectedLines)
{
    CEntityStore store;
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 1, 0)));
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 2, 1)));
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 3, 1)));
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 4, 0)));
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 5, 1)));
    EXPECT_EQ(store.DeleteSelected(nullptr), 3);
    EXPECT_EQ(IdsOf(store.buffer.lineList), (std::vector<int32_t> { 1, 4 }));
}

TEST(EntityStore, DeleteSelectedAsksTheCallbackWithTypeCodes)
{
    CEntityStore store;
    store.buffer.ptList.Append(CWirePoint(Pt(0, 0, 0, 10, 1)));
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 11, 1)));
    f3dCircle* circle = store.buffer.circleList.AppendNode();
    circle->id = 12;
    circle->state = 1;
    f3dRect* rect = store.buffer.rectList.AppendNode();
    rect->id = 13;
    rect->state = 1;
    CMark* mark = store.buffer.markList.AppendNode();
    mark->id = 14;

    std::vector<std::pair<int32_t, int32_t>> asked;
    // The callback receives the id and a type code: 0 for a point, 1 for a line, 3 for a circle
    // and 7 for a rectangle. Returning 0 keeps the entity.
    int deleted = store.DeleteSelected([&](int32_t id, int32_t type) {
        asked.emplace_back(id, type);
        return id == 11 ? 0 : 1; // the line is refused
    });
    // Four entities are selected and one is refused, so the result counts real deletions and not
    // questions asked.
    EXPECT_EQ(deleted, 3);
    // The comparison also fixes the order of asking: points, lines, circles, then rectangles.
    EXPECT_EQ(
        asked, (std::vector<std::pair<int32_t, int32_t>> { { 10, 0 }, { 11, 1 }, { 12, 3 }, { 13, 7 } }));
    ASSERT_EQ(store.buffer.lineList.GetNodeNum(), 1);
    EXPECT_EQ(store.buffer.lineList.GetFirst()->State(), 1); // a refused entity stays selected
    EXPECT_EQ(store.buffer.markList.GetNodeNum(), 1); // marks are never deleted here
}

TEST(EntityStore, CallbackRefusingEverythingDeletesNothing)
{
    CEntityStore store;
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 1, 1)));
    store.buffer.ptList.Append(CWirePoint(Pt(0, 0, 0, 2, 1)));
    EXPECT_EQ(store.DeleteSelected([](int32_t, int32_t) { return 0; }), 0);
    EXPECT_EQ(store.buffer.lineList.GetNodeNum(), 1);
    EXPECT_EQ(store.buffer.ptList.GetNodeNum(), 1);
}

TEST(EntityStore, ClearSelectionCountsWhatWasSelected)
{
    CEntityStore store;
    EXPECT_EQ(store.ClearSelection(), 0);
    store.buffer.ptList.Append(CWirePoint(Pt(0, 0, 0, 1, 1)));
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 2, 0)));
    store.buffer.lineList.Append(CWireLine(Line(0, 0, 1, 0, 3, 5))); // any non-zero state is selected
    f3dCircle* circle = store.buffer.circleList.AppendNode();
    circle->state = 1;
    f3dRect* rect = store.buffer.rectList.AppendNode();
    rect->state = 1;
    EXPECT_EQ(store.ClearSelection(), 4);
    EXPECT_EQ(store.buffer.lineList.GetTail()->State(), 0);
    EXPECT_EQ(store.buffer.rectList.GetFirst()->state, 0);
    // A second call finds nothing, which shows that the states were reset and not merely counted.
    EXPECT_EQ(store.ClearSelection(), 0);
}

namespace {

// One row of the scope table: fill puts the entities into a new store, and the six numbers are the
// box expected from it. The name labels a failed check.
struct ScopeCase {
    const char* name;
    void (*fill)(CEntityStore&);
    double minX, maxX, minY, maxY, minZ, maxZ;
};

void FillNothing(CEntityStore&) { }
void FillSinglePoint(CEntityStore& s)
{
    s.buffer.ptList.Append(CWirePoint(Pt(5, 7, 9)));
}
// The items lie far outside the default range of -250 to 250, so counting even one of them would
// change the box.
void FillMarksOnly(CEntityStore& s)
{
    CMark* mark = s.buffer.markList.AppendNode();
    mark->pos.Set(400, 400, 400);
    PointVectorRec* arrow = s.pointVectors.AppendNode();
    arrow->pos.Set(900, 900, 900);
    s.rawPoints.push_back(Pt(-900, -900, -900));
}
void FillCircle(CEntityStore& s)
{
    f3dCircle* c = s.buffer.circleList.AppendNode();
    // The expected box is the centre plus and minus the radius on all three axes. It spans 25 to
    // 35 in z as well, although the circle itself lies flat at z = 30.
    c->centre.Set(10, 20, 30);
    c->radius = 5;
    c->norm.Set(0, 0, 1);
}
void FillVerticalLine(CEntityStore& s)
{
    f3dLine line;
    // Both ends have x = 3, so x alone lacks an extent and is widened to -247 and 253, while y and
    // z keep the line's own ranges.
    line.startPt.Set(3, 0, 1);
    line.endPt.Set(3, 10, 2);
    s.buffer.lineList.Append(CWireLine(line));
}
void FillRect(CEntityStore& s)
{
    f3dRect* r = s.buffer.rectList.AppendNode();
    r->startPt.Set(-1, -2, 0);
    r->endPt.Set(4, 6, 0);
    r->thirdPt.Set(1000, 1000, 1000); // carried, not counted
}

} // namespace

TEST(EntityStore, ComputeScopeTable)
{
    // An x or y range without width is widened by 250 on each side: the point at (5, 7) gives -245
    // to 255 and -243 to 257, and an empty store gives -250 to 250. The z range is not widened, so
    // the point keeps 9 to 9. With nothing counted, z keeps its cleared values, a minimum of
    // DBL_MAX above a maximum of -DBL_MAX, which a caller must be ready for.
    const ScopeCase cases[] = {
        { "nothing", FillNothing, -250, 250, -250, 250, DBL_MAX, -DBL_MAX },
        { "single point", FillSinglePoint, -245, 255, -243, 257, 9, 9 },
        { "marks, arrows and raw items only", FillMarksOnly, -250, 250, -250, 250, DBL_MAX, -DBL_MAX },
        { "circle by its corners", FillCircle, 5, 15, 15, 25, 25, 35 },
        { "line without x extent", FillVerticalLine, -247, 253, 0, 10, 1, 2 },
        { "rectangle by two corners", FillRect, -1, 4, -2, 6, 0, 0 },
    };
    for (const ScopeCase& c : cases) {
        SCOPE_STRU scope;
        scope.VerifyVertex(f3dPoint(-5000, -5000, -5000)); // the box is cleared first
        CEntityStore store;
        c.fill(store);
        store.ComputeScope(scope);
        EXPECT_DOUBLE_EQ(scope.fMinX, c.minX) << c.name;
        EXPECT_DOUBLE_EQ(scope.fMaxX, c.maxX) << c.name;
        EXPECT_DOUBLE_EQ(scope.fMinY, c.minY) << c.name;
        EXPECT_DOUBLE_EQ(scope.fMaxY, c.maxY) << c.name;
        EXPECT_DOUBLE_EQ(scope.fMinZ, c.minZ) << c.name;
        EXPECT_DOUBLE_EQ(scope.fMaxZ, c.maxZ) << c.name;
    }
}
