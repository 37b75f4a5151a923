// The setup and entity interfaces: pens, coordinate systems, operations, and adding, deleting and
// selecting entities.
#include "server_test_host.h"

#include "geometry/algorithms/ucs_funcs.h"

using namespace servertest;

namespace {

// Starts from the default system and moves only its origin along x, so a converted point simply
// gains x: with 100, (1, 2, 3) becomes (101, 2, 3). Tests that need other axes overwrite them in
// the returned copy.
UCS_STRU ShiftedUcs(double x)
{
    UCS_STRU ucs;
    LoadDefaultUCS(&ucs);
    ucs.origin.Set(x, 0, 0);
    return ucs;
}

TEST(ServerSetup, SetPenReturnsThePreviousPenAndStampsNewEntities)
{
    Server s;
    // The arguments run colour, style, width, so this asks for style 1 and width 3. PEN_STRU runs
    // colour, width, style; swapping the two orders would still compile.
    PEN_STRU before = s.setup->SetPenCsw(255, 1, 3);
    EXPECT_EQ(before.crColor, 0xFFFFFFu);
    EXPECT_EQ(before.width, 1);
    EXPECT_EQ(before.style, 0);
    s.entities->AddPointXyz(0, 0, 0, 0x20);
    // The pen is copied into the entity when it is added, so what counts is the pen in force at
    // that moment.
    const CWirePoint* p = s.Object().Store().buffer.ptList.GetByIndex(0);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->Pen().crColor, 255u);
    EXPECT_EQ(p->Pen().width, 3);
    EXPECT_EQ(p->Pen().style, 1);
    EXPECT_EQ(p->Id(), 0x20);
    EXPECT_EQ(p->AtomType(), ATOM_POINT);
    PEN_STRU viaSetPen = s.setup->SetPen(PEN_STRU { 0x00FF00, 2, 4 });
    // The pen handed back is the one SetPenCsw set: both setters work on the same current pen.
    EXPECT_EQ(viaSetPen.crColor, 255u);
    EXPECT_EQ(s.Object().Pen().width, 2);
    EXPECT_EQ(s.Object().Pen().style, 4);
}

TEST(ServerSetup, AnInvalidDisplaySystemIsRefused)
{
    Server s;
    UCS_STRU shifted = ShiftedUcs(100);
    ASSERT_EQ(s.setup->SetDisplayUcs(&shifted), 1);
    UCS_STRU bad = ShiftedUcs(0);
    // The product with the y axis (0, 1, 0) is 1 instead of 0, and the length is not 1 either.
    bad.axis_x.Set(2, 1, 0); // not orthogonal to y
    EXPECT_EQ(s.setup->SetDisplayUcs(&bad), 0);
    EXPECT_EQ(s.setup->SetWorkUcs(&bad), 0);
    s.entities->AddPointXyz(1, 2, 3, 0);
    const CWirePoint* p = s.Object().Store().buffer.ptList.GetByIndex(0);
    EXPECT_EQ(p->Copy(), f3dPoint(101, 2, 3)); // still converted with the shifted system
}

// Each row goes to both setters, which must agree. The zero axes are the subtle case: their
// products are all 0, so an orthogonality test alone would accept them and only the length test
// refuses them. The "not orthogonal" row is the reverse: all three axes have length 1, but x times
// y gives 0.6.
TEST(ServerSetup, CoordinateSystemsNeedUnitOrthogonalAxes)
{
    struct {
        const char* what;
        f3dPoint x, y, z;
        bool accepted;
    } cases[] = {
        { "world axes", { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, true },
        { "turned about z", { 0.6, 0.8, 0 }, { -0.8, 0.6, 0 }, { 0, 0, 1 }, true },
        { "x axis of length 2", { 2, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, false },
        { "short z axis", { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, 0.5 }, false },
        { "zero axes", { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, false },
        { "not orthogonal", { 1, 0, 0 }, { 0.6, 0.8, 0 }, { 0, 0, 1 }, false },
    };
    for (const auto& c : cases) {
        // A new server for each row, so that a refusal leaves the default system to compare with
        // and not one accepted in an earlier row.
        Server s;
        UCS_STRU ucs = ShiftedUcs(5);
        ucs.axis_x = c.x;
        ucs.axis_y = c.y;
        ucs.axis_z = c.z;
        EXPECT_EQ(s.setup->SetDisplayUcs(&ucs), c.accepted ? 1 : 0) << c.what;
        EXPECT_EQ(s.setup->SetWorkUcs(&ucs), c.accepted ? 1 : 0) << c.what;
        UCS_STRU work;
        s.setup->GetWorkUcs(&work);
        EXPECT_EQ(work.axis_x, c.accepted ? c.x : f3dPoint(1, 0, 0)) << c.what;
        EXPECT_EQ(work.origin, c.accepted ? f3dPoint(5, 0, 0) : f3dPoint(0, 0, 0)) << c.what;
        // Entities keep being converted with the system in force.
        s.entities->AddPointXyz(1, 0, 0, 1);
        const CWirePoint* p = s.Object().Store().buffer.ptList.GetByIndex(0);
        // (1, 0, 0) lands on the origin plus the x axis. For the system turned about z that is (5
        // + 0.6, 0.8, 0); after a refusal the point stays where it was given.
        EXPECT_EQ(p->Copy(), c.accepted ? f3dPoint(5 + c.x.x, c.x.y, c.x.z) : f3dPoint(1, 0, 0)) << c.what;
    }
}

// Only picking for properties resets the filter to -1; the other operations leave the 2 set
// beforehand. The last row passes a type that is not accepted and ends in the default operation.
TEST(ServerSetup, OperationsSetCursorAndFilter)
{
    Server s;
    struct Case {
        int32_t filterBefore;
        int32_t type;
        int32_t expectType;
        int32_t expectFilter;
        int32_t expectCursor;
    } cases[] = {
        { 2, DRAW_OPER_PICK_PROPERTIES, 4, -1, DRAW_CURSOR_PICK_PROPERTIES },
        { 2, DRAW_OPER_ROTATE, 3, 2, DRAW_CURSOR_ROTATE },
        { 2, DRAW_OPER_PAN, 0, 2, DRAW_CURSOR_PAN },
        { 2, DRAW_OPER_ZOOM_WINDOW, 1, 2, DRAW_CURSOR_ZOOM_WINDOW },
        { 2, DRAW_OPER_BITMAP_WINDOW, 6, 2, DRAW_CURSOR_ZOOM_WINDOW },
        { 2, 7, DRAW_OPER_DEFAULT, 2, DRAW_CURSOR_SELECT },
    };
    for (const Case& c : cases) {
        // Set again for each row, because the server is shared and the first row leaves the filter
        // at -1.
        s.pick->SetPickFilter(c.filterBefore);
        s.setup->SetOperType(c.type);
        EXPECT_EQ(s.setup->GetOperType(), c.expectType) << c.type;
        EXPECT_EQ(s.Object().PickFilter(), c.expectFilter) << c.type;
        EXPECT_EQ(s.Object().CurrentCursor(), c.expectCursor) << c.type;
    }
    // The cursor shown before the new one is returned: the select cursor, which ending the
    // running operation showed.
    s.setup->SetOperType(DRAW_OPER_ROTATE);
    EXPECT_EQ(s.setup->SetOperType(DRAW_OPER_PAN), DRAW_CURSOR_SELECT);
    EXPECT_EQ(s.Object().ShownCursor(), DRAW_CURSOR_PAN);
}

TEST(ServerSetup, PickModeSetsShapeFilterAndCursor)
{
    Server s;
    ASSERT_EQ(s.setup->SetPickMode(DRAW_SHAPE_POINT_ENTITY), S_OK);
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_PICK_SHAPE);
    EXPECT_EQ(s.setup->GetPickMode(), DRAW_SHAPE_POINT_ENTITY);
    EXPECT_EQ(s.Object().PickFilter(), 1);
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_PICK_POINT_ENTITY);
    // Changes the shape without cancelling first: the filter of 1 that the point entity shape set
    // must not carry over to the rectangle.
    s.setup->SetPickMode(DRAW_SHAPE_RECT);
    EXPECT_EQ(s.Object().PickFilter(), -1);
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_PICK_SHAPE);
    // Cancelling resets the operation and the shape together.
    s.operate->CancelOperation(0, 0);
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_DEFAULT);
    EXPECT_EQ(s.setup->GetPickMode(), DRAW_SHAPE_NONE);
}

TEST(ServerSetup, RotateCentreRoundTripsAndDropsTheRotation)
{
    Server s;
    UCS_STRU shifted = ShiftedUcs(10);
    s.setup->SetDisplayUcs(&shifted);
    s.setup->SetOperType(DRAW_OPER_ROTATE);
    // Gives the key rotation a value other than the identity; without it the check of w below
    // would pass even if nothing were dropped.
    s.operate->OnKeyDown(0x21); // a key turn
    s.setup->SetRotateCentre(f3dPoint(1, 2, 3));
    // The centre is given in the display system and stored in world coordinates, 1 + 10 = 11;
    // GetRotateCentre converts it back.
    EXPECT_EQ(s.Object().RotationArcBall().Centre(), f3dPoint(11, 2, 3));
    f3dPoint back;
    s.setup->GetRotateCentre(&back);
    EXPECT_EQ(back, f3dPoint(1, 2, 3));
    // The axis icon has a ball of its own, which does not take over the rotation centre. The step
    // divisor below, in contrast, goes to both.
    EXPECT_EQ(s.Object().AxisIconArcBall().Centre(), f3dPoint(100, 150, 0));
    EXPECT_NEAR(s.Object().RotationArcBall().KeyRotation().w, 1.0, 1e-12); // ResetView followed
    double divisor = 150;
    s.setup->SetRotateStep(&divisor);
    EXPECT_EQ(s.Object().RotationArcBall().Divisor(), 150.0);
    EXPECT_EQ(s.Object().AxisIconArcBall().Divisor(), 150.0);
}

TEST(ServerEntities, ConvertsFromTheDisplaySystemExceptRawItems)
{
    Server s;
    UCS_STRU shifted = ShiftedUcs(100);
    s.setup->SetDisplayUcs(&shifted);
    f3dPoint p(1, 2, 3);
    p.id = 0x30;
    s.entities->AddPoint(p);
    s.entities->AppendRawPoint(p);
    const CEntityStore& store = s.Object().Store();
    EXPECT_EQ(store.buffer.ptList.GetByIndex(0)->Copy(), f3dPoint(101, 2, 3));
    EXPECT_EQ(store.buffer.ptList.GetByIndex(0)->Id(), 0x30);
    ASSERT_EQ(store.rawPoints.size(), 1u);
    EXPECT_EQ(store.rawPoints[0], f3dPoint(1, 2, 3));

    f3dLine line(f3dPoint(0, 0, 0), f3dPoint(5, 0, 0));
    s.entities->AddLine(line);
    EXPECT_EQ(line.startPt, f3dPoint(0, 0, 0)); // the argument is left alone
    EXPECT_EQ(store.buffer.lineList.GetByIndex(0)->Copy().endPt, f3dPoint(105, 0, 0));

    f3dCircle circle;
    circle.centre.Set(1, 1, 0);
    circle.norm.Set(0, 0, 1);
    circle.radius = 4;
    s.entities->AddCircle(circle);
    EXPECT_EQ(circle.centre, f3dPoint(1, 1, 0));
    EXPECT_EQ(store.buffer.circleList.GetByIndex(0)->centre, f3dPoint(101, 1, 0));
    // The normal is a direction, so the shift of the origin is not added to it.
    EXPECT_EQ(store.buffer.circleList.GetByIndex(0)->norm, f3dPoint(0, 0, 1));

    f3dRect rect;
    rect.SetRect(f3dPoint(0, 0, 0), f3dPoint(2, 2, 0));
    s.entities->AddRect(rect);
    // Unlike AddLine and AddCircle, AddRect changes its argument, so a caller that reuses the
    // rectangle holds world coordinates afterwards.
    EXPECT_EQ(rect.startPt, f3dPoint(100, 0, 0)); // converted in place
    EXPECT_EQ(store.buffer.rectList.GetByIndex(0)->endPt, f3dPoint(102, 2, 0));

    // The scope grows by the points, both line ends, the circle's centre and the corners.
    const SCOPE_STRU& scope = s.Object().EntityScope();
    // This minimum also shows what is left out: the circle's radius of 4 about x = 101 would reach
    // 97, and the raw point lies at x = 1.
    EXPECT_EQ(scope.fMinX, 100);
    EXPECT_EQ(scope.fMaxX, 105);
    EXPECT_EQ(scope.fMaxZ, 3);
}

TEST(ServerEntities, DeletesAndSelectsById)
{
    Server s;
    // The point and the line share id 7 on purpose, to show that points are searched before lines.
    s.entities->AddPointXyz(0, 0, 0, 7);
    s.entities->AddLineXyz(0, 0, 0, 1, 1, 1, 7);
    f3dCircle circle;
    circle.id = 9;
    s.entities->AddCircle(circle);
    const CDrawBuffer& b = s.Object().Store().buffer;

    EXPECT_EQ(s.entities->SetEntitySelected(9, 1), 0); // circles are not searched
    EXPECT_EQ(s.entities->SetEntitySelected(7, 1), 1); // the point
    EXPECT_EQ(s.pick->GetLastPicked(), b.ptList.GetByIndex(0)->AtomIfMade());
    // Id 0 stands for the last picked entity, here the point selected just above.
    EXPECT_EQ(s.entities->SetEntitySelected(0, 0), 1); // the last picked
    EXPECT_EQ(b.ptList.GetByIndex(0)->State(), 0);

    EXPECT_EQ(s.entities->SetAllSelected(1), 1);
    EXPECT_EQ(b.lineList.GetByIndex(0)->State(), 1);
    EXPECT_EQ(b.circleList.GetByIndex(0)->state, 0); // not touched
    // SetAllSelected passes circles over, so the state is set by hand to give ClearSelection
    // something to clear.
    const_cast<f3dCircle*>(b.circleList.GetByIndex(0))->state = 1;
    EXPECT_EQ(s.entities->ClearSelection(), S_OK);
    EXPECT_EQ(b.circleList.GetByIndex(0)->state, 0); // cleared too
    EXPECT_EQ(s.entities->SetEntitySelected(0, 1), 0); // the last pick was forgotten

    // Makes the point the last pick again, so that the deletion below removes the very record the
    // pointer refers to.
    s.entities->SetEntitySelected(7, 1);
    EXPECT_EQ(s.entities->DelEntity(7), 1); // the point first
    EXPECT_EQ(s.pick->GetLastPicked(), nullptr); // never left on a freed record
    EXPECT_EQ(b.ptList.GetNodeNum(), 0);
    EXPECT_EQ(b.lineList.GetNodeNum(), 1);
    EXPECT_EQ(s.entities->DelEntity(7), 1); // then the line
    EXPECT_EQ(s.entities->DelEntity(7), 0);
    // DelEntity does search circles, although SetEntitySelected does not.
    EXPECT_EQ(s.entities->DelEntity(9), 1);
}

TEST(ServerEntities, MarksArrowsAndRawItems)
{
    Server s;
    EXPECT_EQ(s.entities->ClearMarks(), 0);
    for (int i = 0; i < 3; ++i)
        s.entities->AddMark(f3dPoint(i, 0, 0), 5, 0);
    const CEntityStore& store = s.Object().Store();
    EXPECT_EQ(store.buffer.markList.GetByIndex(1)->kind, MARK_CROSS);
    EXPECT_EQ(store.buffer.markList.GetByIndex(1)->size, 5);
    // One call removes all three marks and returns 1, so the result tells success and not a
    // number. ClearMarks returns how many it removed, 2 below.
    EXPECT_EQ(s.entities->DelMark(0), 1);
    EXPECT_EQ(store.buffer.markList.GetNodeNum(), 0);
    EXPECT_EQ(s.entities->DelMark(0), 0);
    s.entities->AddMark(f3dPoint(), 1, 0);
    s.entities->AddMark(f3dPoint(), 1, 0);
    EXPECT_EQ(s.entities->ClearMarks(), 2);

    s.entities->AddPointVector(f3dPoint(1, 0, 0), f3dPoint(0, 0, 2), 10);
    EXPECT_EQ(store.pointVectors.GetNodeNum(), 1);
    s.entities->ClearPointVectors();
    EXPECT_EQ(store.pointVectors.GetNodeNum(), 0);
    s.entities->AppendRawLine(f3dPoint(0, 0, 0), f3dPoint(1, 1, 1));
    EXPECT_EQ(store.rawLines.size(), 1u);
    s.entities->ClearRawItems();
    EXPECT_TRUE(store.rawLines.empty());

    // ClearEntities keeps the marks.
    s.entities->AddMark(f3dPoint(), 1, 0);
    s.entities->AddPointXyz(0, 0, 0, 1);
    s.entities->ClearEntities();
    EXPECT_EQ(store.buffer.ptList.GetNodeNum(), 0);
    EXPECT_EQ(store.buffer.markList.GetNodeNum(), 1);
}

TEST(ServerPick, ApertureSelectedIdsAndFenceIds)
{
    Server s;
    struct {
        uint32_t in;
        double out;
    } apertures[] = { { 0, 1.0 }, { 250, 100.0 }, { 7, 7.0 }, { 100, 100.0 }, { 1, 1.0 } };
    // The aperture is held between 1 and 100 and the value in force is returned: 0 becomes 1, 250
    // becomes 100, and 7 passes unchanged.
    for (auto a : apertures)
        EXPECT_EQ(s.pick->SetPickAperture(a.in), a.out) << a.in;

    // A pointer that is not null and is never read through, so the check below proves that the
    // call itself writes null when nothing is selected.
    int32_t* ids = reinterpret_cast<int32_t*>(1);
    EXPECT_EQ(s.pick->GetSelectedIds(&ids), 0);
    EXPECT_EQ(ids, nullptr);

    f3dRect rect;
    rect.id = 0x40;
    s.entities->AddRect(rect);
    s.entities->AddPointXyz(0, 0, 0, 0x41);
    const CDrawBuffer& b = s.Object().Store().buffer;
    const_cast<f3dRect*>(b.rectList.GetByIndex(0))->state = 1;
    s.entities->SetEntitySelected(0x41, 1);
    ASSERT_EQ(s.pick->GetSelectedIds(&ids), 2);
    EXPECT_EQ(ids[0], 0x41); // points come first
    EXPECT_EQ(ids[1], 0x40);
    int32_t* again = nullptr;
    ASSERT_EQ(s.pick->GetSelectedIds(&again), 2);
    // Each call hands out a different array, so the second result does not overwrite the first.
    EXPECT_NE(again, ids);
    EXPECT_EQ(again[0], 0x41);

    // Filled with -1 to show that an empty fence leaves the caller's buffer untouched.
    int32_t fence[4] = { -1, -1, -1, -1 };
    EXPECT_EQ(s.pick->GetFenceIds(fence, 4), 0);
    EXPECT_EQ(fence[0], -1);
    EXPECT_EQ(s.pick->GetFenceIds(nullptr, 0), 0);
}

TEST(ServerPick, DelKeyAsksTheHostAndKeepsWhatItRefuses)
{
    Server s;
    s.entities->AddLineXyz(0, 0, 0, 1, 0, 0, 1);
    s.entities->AddLineXyz(0, 0, 0, 2, 0, 0, 2);
    s.entities->AddLineXyz(0, 0, 0, 3, 0, 0, 3);
    s.entities->SetAllSelected(1);
    // Static because the callback is a lambda without captures and could not reach a local
    // variable. It outlives the test, hence the clear before use.
    static std::vector<std::pair<int32_t, int32_t>> asked;
    asked.clear();
    s.setup->SetDeleteCallback([](int32_t id, int32_t type) -> int32_t {
        asked.emplace_back(id, type);
        return id != 2;
    });
    s.operate->OnKeyDown(46);
    const CDrawBuffer& b = s.Object().Store().buffer;
    ASSERT_EQ(b.lineList.GetNodeNum(), 1);
    EXPECT_EQ(b.lineList.GetByIndex(0)->Id(), 2);
    EXPECT_EQ(b.lineList.GetByIndex(0)->State(), 1); // refused, still selected
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].second, 1);

    // In solid display Del deletes nothing; Esc clears the selection only in wireframe.
    s.setup->SetDisplayMode(DRAW_MODE_SOLID);
    // With the callback gone, a refusal cannot be the reason why the line survives the next Del;
    // only the solid display can.
    s.setup->SetDeleteCallback(nullptr);
    s.operate->OnKeyDown(46);
    s.operate->OnKeyDown(27);
    EXPECT_EQ(b.lineList.GetNodeNum(), 1);
    EXPECT_EQ(b.lineList.GetByIndex(0)->State(), 1);
    s.setup->SetDisplayMode(DRAW_MODE_WIREFRAME);
    s.operate->OnKeyDown(27);
    EXPECT_EQ(b.lineList.GetByIndex(0)->State(), 0);
}

} // namespace
