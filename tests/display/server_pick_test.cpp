// Picking through the server object: clicks, the aperture and tie-breaks, fences and their
// notices, shapes added as entities, the hover cursor and the modal picks.
#include "server_test_host.h"

#include <cstring>

using namespace servertest;

namespace {

TEST(ServerPicking, AClickPicksAndReportsThePoint)
{
    PickServer s;
    s.entities->AddPointXyz(50, 50, 0, 0x20);
    s.Click(205, 203); // 5.8 pixels away: within twice the aperture
    auto picks = s.Picks();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].message, WM_DRAW_PICKED);
    EXPECT_EQ(picks[0].wParam, 0x20u);
    EXPECT_EQ(picks[0].lParam, 0);
    ASSERT_NE(s.pick->GetLastPicked(), nullptr);
    EXPECT_EQ(s.pick->GetLastPicked()->id, 0x20);
    EXPECT_EQ(s.pick->GetLastPicked()->state, 1);
    // Selected entities are passed over by ordinary clicks; nothing under the cursor posts nothing.
    s.Click(200, 200);
    s.Click(300, 300);
    EXPECT_EQ(s.Picks().size(), 1u);
}

// The host reads the records it picked through the addresses it was given, several at once (the
// part editor keeps each pick's), with every header field a line was added with: its feature
// (a plate's edge carries a face number there), its label and its ends' own headers.
TEST(ServerPicking, PickedRecordsAreTheRecordsAddedAndStayWhereTheyWere)
{
    PickServer s;
    f3dPoint vertex(50, 50, 0);
    vertex.id = 0x20;
    s.entities->AddPoint(vertex);
    f3dLine edge(f3dPoint(0, 80, 0), f3dPoint(100, 80, 0));
    edge.id = 0x21;
    edge.feature = 4;
    std::strcpy(edge.label, "边");
    edge.endPt.id = 9;
    s.entities->AddLine(edge);

    s.Click(200, 200);
    const fAtom* first = s.pick->GetLastPicked();
    ASSERT_NE(first, nullptr);
    s.Click(300, 80); // pixel row of y = 80
    const fAtom* second = s.pick->GetLastPicked();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(first, second);

    EXPECT_EQ(first->atom_type, ATOM_POINT);
    EXPECT_EQ(first->id, 0x20);
    EXPECT_EQ(first->state, 1);
    EXPECT_EQ(static_cast<const f3dPoint*>(first)->x, 50);
    const auto* line = static_cast<const f3dLine*>(second);
    EXPECT_EQ(line->atom_type, edge.atom_type);
    EXPECT_EQ(line->feature, 4);
    EXPECT_STREQ(line->label, "边");
    EXPECT_EQ(line->endPt.id, 9);
    EXPECT_EQ(line->endPt.x, 100);
    EXPECT_EQ(line->state, 1);
    // The selection cleared by the server shows in the records the host holds.
    s.entities->ClearSelection();
    EXPECT_EQ(first->state, 0);
    EXPECT_EQ(line->state, 0);
    EXPECT_TRUE(s.pick->GetSelectedIds(nullptr) == 0);
}

TEST(ServerPicking, PointsComeFirstAndTheApertureDiffersByKind)
{
    PickServer s;
    s.entities->AddLineXyz(0, 50, 0, 100, 50, 0, 0x30); // pixel row 200
    s.entities->AddPointXyz(50, 51, 0, 0x31); // pixel (200, 196)
    s.Click(200, 199); // the line is nearer, but points are searched first
    ASSERT_EQ(s.Picks().size(), 1u);
    EXPECT_EQ(s.Picks()[0].wParam, 0x31u);
    s.entities->ClearSelection();
    s.host.posted.clear();
    s.Click(300, 205); // 5 pixels from the line: beyond the aperture of 4
    EXPECT_TRUE(s.Picks().empty());
    s.Click(300, 203);
    ASSERT_EQ(s.Picks().size(), 1u);
    EXPECT_EQ(s.Picks()[0].wParam, 0x30u);
    EXPECT_EQ(s.Picks()[0].lParam, 1);
}

// Two lines drawn over each other from a shared end, at different depths, as a member lying across
// the view is drawn over the one in front of it: wherever along the overlap it is clicked, the line
// nearer the viewer there is picked, whichever was added first; the same click again passes over it,
// now selected, to the one behind. Line F runs across the window at row 200, at z = 1000; line G
// starts at F's left end and runs along it to x = 60, leaning 0.1 off it, going back to z = -3000
// (so it is behind F wherever they overlap) or forward to z = 5000 (in front of F).
TEST(ServerPicking, OfTwoLinesDrawnOverEachOtherTheOneNearerWhereClickedIsPicked)
{
    constexpr uint32_t kF = 0x70, kG = 0x71;
    struct {
        double gEndZ;
        uint32_t nearer, behind;
    } depths[] = { { -3000, kF, kG }, { 5000, kG, kF } };
    struct {
        int x, y;
    } clicks[] = { { 20, 200 }, { 120, 200 }, { 200, 201 }, { 236, 199 } };
    for (const auto& d : depths)
        for (bool fFirst : { true, false })
            for (const auto& c : clicks) {
                PickServer s;
                for (int i = 0; i < 2; ++i) {
                    if ((i == 0) == fFirst)
                        s.entities->AddLineXyz(0, 50, 1000, 100, 50, 1000, kF);
                    else
                        s.entities->AddLineXyz(0, 50, 1000, 60, 50.1, d.gEndZ, kG);
                }
                s.Click(c.x, c.y);
                s.Click(c.x, c.y);
                const auto picks = s.Picks();
                ASSERT_EQ(picks.size(), 2u) << d.gEndZ << ' ' << fFirst << ' ' << c.x;
                EXPECT_EQ(picks[0].wParam, d.nearer) << d.gEndZ << ' ' << fFirst << ' ' << c.x;
                EXPECT_EQ(picks[1].wParam, d.behind) << d.gEndZ << ' ' << fFirst << ' ' << c.x;
            }
}

// A circle is picked on its outline, within the aperture; a click well inside it, away from every
// outline, picks nothing. Circle 0x60 has its centre at pixel (200, 200) and a radius of 20
// pixels; 0x61, inside it, 8.
TEST(ServerPicking, ACircleIsPickedOnItsOutline)
{
    auto addCircle = [](PickServer& s, double radius, int32_t id) {
        f3dCircle circle;
        circle.centre.Set(50, 50, 0);
        circle.norm.Set(0, 0, 1);
        circle.radius = radius;
        circle.id = id;
        s.entities->AddCircle(circle);
    };
    struct {
        int x, y;
        uint32_t picked; // 0: nothing
    } cases[] = {
        { 223, 200, 0x60 }, // 3 pixels beyond the outline
        { 225, 200, 0 }, // 5 pixels beyond: outside the aperture
        { 217, 200, 0x60 }, // 3 pixels inside the outline
        { 214, 200, 0 }, // inside, 6 pixels from the outline and from the inner one
        { 210, 200, 0x61 }, // on the inner outline's aperture
        { 200, 200, 0 }, // the centre: far from both outlines
    };
    for (const auto& c : cases) {
        PickServer s;
        addCircle(s, 5, 0x60);
        addCircle(s, 2, 0x61);
        s.Click(c.x, c.y);
        auto picks = s.Picks();
        if (!c.picked) {
            EXPECT_TRUE(picks.empty()) << c.x;
            continue;
        }
        ASSERT_EQ(picks.size(), 1u) << c.x;
        EXPECT_EQ(picks[0].wParam, c.picked) << c.x;
        EXPECT_EQ(picks[0].lParam, 3) << c.x;
    }
    // A point inside a circle is still found first.
    PickServer s;
    addCircle(s, 5, 0x60);
    s.entities->AddPointXyz(52, 50, 0, 0x62);
    s.Click(206, 200);
    ASSERT_EQ(s.Picks().size(), 1u);
    EXPECT_EQ(s.Picks()[0].wParam, 0x62u);
}

TEST(ServerPicking, PickForPropertiesLetsTheHostResolveALine)
{
    PickServer s;
    s.entities->AddLineXyz(0, 50, 0, 100, 50, 0, 0x40);
    ComPtr<IConnectionPointContainer> container;
    ASSERT_EQ(s.setup.As(IID_IConnectionPointContainer, &container), S_OK);
    ComPtr<IConnectionPoint> point;
    ASSERT_EQ(container->FindConnectionPoint(IID_IDrawEvents, point.Put()), S_OK);
    EventSink sink;
    sink.answer = 0x41; // the sub-angle the user chose
    uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    s.setup->SetOperType(DRAW_OPER_PICK_PROPERTIES);
    s.Click(100, 200);
    ASSERT_EQ(s.Picks().size(), 1u);
    EXPECT_EQ(s.Picks()[0].wParam, 0x41u);
    EXPECT_EQ(sink.resolved, std::vector<int32_t> { 0x40 });
    point->Unadvise(cookie);
}

TEST(ServerPicking, RectangleFencesByDragDirection)
{
    // Line a lies wholly inside pixels (100..300, 100..300); line b crosses its outline.
    struct {
        int x1, y1, x2, y2;
        std::vector<int32_t> caught;
    } cases[] = {
        { 100, 100, 300, 300, { 0x102, 0x50 } }, // to the right: wholly inside only
        { 300, 300, 100, 100, { 0x102, 0x50, 0x51 } }, // to the left: crossing too
        { 100, 100, 100, 300, {} }, // equal x: no line (and no width for points)
    };
    for (const auto& c : cases) {
        PickServer s;
        s.entities->AddPointXyz(50, 50, 0, 0x102);
        s.entities->AddLineXyz(40, 40, 0, 60, 60, 0, 0x50);
        s.entities->AddLineXyz(50, 50, 0, 90, 50, 0, 0x51);
        s.setup->SetPickMode(DRAW_SHAPE_RECT);
        s.Click(c.x1, c.y1);
        s.operate->OnMouseMove(c.x2, c.y2, 0);
        s.Click(c.x2, c.y2);
        auto picks = s.Picks();
        ASSERT_EQ(picks.size(), 1u);
        EXPECT_EQ(picks[0].message, WM_DRAW_FENCED);
        EXPECT_EQ(picks[0].wParam, c.caught.size());
        std::vector<int32_t> ids(c.caught.size() + 1, -1);
        EXPECT_EQ(s.pick->GetFenceIds(ids.data(), static_cast<int32_t>(ids.size())),
            static_cast<int32_t>(c.caught.size()));
        ids.pop_back();
        EXPECT_EQ(ids, c.caught);
    }
}

TEST(ServerPicking, LineFenceComparesTheWholeFilter)
{
    for (int32_t filter : { -1, 3 }) {
        PickServer s;
        s.entities->AddLineXyz(50, 0, 0, 50, 100, 0, 0x60);
        s.setup->SetPickMode(DRAW_SHAPE_LINE);
        s.pick->SetPickFilter(filter);
        s.Click(100, 200);
        s.Click(300, 200);
        // The second click reports the point entity under it (none: 0), then the fence its catch,
        // also when it caught nothing.
        auto picks = s.Picks();
        ASSERT_EQ(picks.size(), 2u) << filter;
        EXPECT_EQ(picks[0].message, WM_DRAW_PICKED);
        EXPECT_EQ(picks[0].wParam, 0u);
        EXPECT_EQ(picks[1].message, WM_DRAW_FENCED);
        EXPECT_EQ(picks[1].wParam, filter == -1 ? 1u : 0u);
    }
}

TEST(ServerPicking, PolygonFenceNeedsThreeClicks)
{
    PickServer s;
    s.entities->AddPointXyz(50, 50, 0, 0x70);
    s.setup->SetPickMode(DRAW_SHAPE_POLYGON);
    s.Click(100, 100);
    s.Click(300, 100);
    s.setup->SetOperType(DRAW_OPER_DEFAULT); // two clicks: nothing caught, nothing posted
    EXPECT_TRUE(s.Picks().empty());

    s.setup->SetPickMode(DRAW_SHAPE_POLYGON);
    s.Click(100, 100);
    s.Click(300, 100);
    s.Click(200, 350);
    s.setup->SetOperType(DRAW_OPER_DEFAULT); // ends the operation: the fence is reported
    auto picks = s.Picks();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].message, WM_DRAW_FENCED);
    EXPECT_EQ(picks[0].wParam, 1u);
    EXPECT_EQ(s.setup->GetPickMode(), DRAW_SHAPE_NONE);
}

TEST(ServerPicking, ShapesAreAddedAsEntitiesInShapeMode)
{
    PickServer s;
    s.setup->SetShapeMode(1);
    s.setup->SetPickMode(DRAW_SHAPE_LINE);
    s.Click(40, 360);
    s.Click(360, 40);
    const CDrawBuffer& b = s.Object().Store().buffer;
    ASSERT_EQ(b.lineList.GetNodeNum(), 1);
    EXPECT_NEAR(b.lineList.GetByIndex(0)->Copy().startPt.x, 10, 1e-3);
    EXPECT_NEAR(b.lineList.GetByIndex(0)->Copy().endPt.y, 90, 1e-3);
    EXPECT_EQ(b.lineList.GetByIndex(0)->Id(), 0);
    // The second click reports the point entity under it (none here).
    ASSERT_EQ(s.Picks().size(), 1u);
    EXPECT_EQ(s.Picks()[0].wParam, 0u);
}

TEST(ServerPicking, PointEntityPickReportsMissesWithTypeCode100)
{
    PickServer s;
    s.setup->SetPickMode(DRAW_SHAPE_POINT_ENTITY);
    s.Click(300, 300);
    auto picks = s.Picks();
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0].wParam, 0u);
    EXPECT_EQ(picks[0].lParam, 100);
}

TEST(ServerPicking, HoverShowsTheKindsCursorAndThePoint)
{
    PickServer s;
    s.entities->AddPointXyz(50, 50, 0, 0x80);
    s.operate->OnMouseMove(201, 201, 0);
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_HOVER_POINT);
    f3dPoint hovered;
    ASSERT_EQ(s.operate->GetHoverPoint(&hovered), 1);
    EXPECT_EQ(hovered.id, 0x80);
    s.operate->OnMouseMove(300, 300, 0);
    EXPECT_EQ(s.operate->GetHoverPoint(&hovered), 0);
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_SELECT);
}

TEST(ServerPicking, ModalPicksWaitForTheUser)
{
    PickServer s;
    s.entities->AddPointXyz(50, 50, 0, 0x90);
    s.entities->AddLineXyz(0, 25, 0, 100, 25, 0, 0x91);
    s.setup->SetOperType(DRAW_OPER_ROTATE);

    fAtom* got = nullptr;
    s.host.actions = { [&] { s.operate->OnLButtonDown(200, 200); } };
    ASSERT_EQ(s.pick->PickPoint(&got, 0), 1);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->id, 0x90);
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_ROTATE); // put back
    EXPECT_TRUE(s.Picks().empty()); // a modal click posts nothing

    f3dLine line;
    s.host.actions = { [&] { s.operate->OnLButtonDown(150, 300); } };
    ASSERT_EQ(s.pick->PickLine(&line, 0), 1);
    EXPECT_EQ(line.id, 0x91);
    EXPECT_NEAR(line.endPt.x, 100, 1e-9);

    // A click beside everything: FALSE, the operation put back.
    s.host.actions = { [&] { s.operate->OnLButtonDown(390, 10); } };
    EXPECT_EQ(s.pick->PickLine(&line, 0), 0);
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_ROTATE);
    // A right click abandons: FALSE and the default selection.
    s.host.actions = { [&] { s.operate->CancelOperation(0, 0); } };
    EXPECT_EQ(s.pick->PickLine(&line, 0), 0);
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_DEFAULT);
}

} // namespace
