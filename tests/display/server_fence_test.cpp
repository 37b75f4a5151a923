// Fences and clicks through the server's interfaces: what the line, rectangle and polygon fences
// catch under each filter, the notices 1035 and 1036, the fence identifiers handed out within the
// caller's capacity, and the tie-breaks of the entity search.
#include "server_test_host.h"

#include "geometry/containers/body.h"

using namespace servertest;

namespace {

constexpr int32_t kPoint = 0x11, kLine = 0x12, kCircle = 0x13, kRect = 0x14;

// A point at pixel (200, 200), a line from (160, 240) to (240, 160), a circle about (200, 160) of
// 20 pixels and a rectangle from (180, 220) to (220, 180) on the PickServer's window.
struct FenceServer : PickServer {
    FenceServer()
    {
        entities->AddPointXyz(50, 50, 0, kPoint);
        entities->AddLineXyz(40, 40, 0, 60, 60, 0, kLine);
        f3dCircle circle;
        circle.centre.Set(50, 60, 0);
        circle.norm.Set(0, 0, 1);
        circle.radius = 5;
        circle.id = kCircle;
        entities->AddCircle(circle);
        f3dRect rect;
        rect.SetRect(f3dPoint(45, 45, 0), f3dPoint(55, 55, 0));
        rect.id = kRect;
        entities->AddRect(rect);
        entities->Render();
    }
    // The identifiers of the last fence, read as the host does after 1036.
    std::vector<int32_t> FenceIds()
    {
        std::vector<int32_t> ids(16, -1);
        const int32_t n = pick->GetFenceIds(ids.data(), static_cast<int32_t>(ids.size()));
        ids.resize(static_cast<size_t>(n));
        return ids;
    }
    // The number the last 1036 carried.
    int64_t LastFenceCount() const
    {
        for (auto it = host.posted.rbegin(); it != host.posted.rend(); ++it)
            if (it->message == WM_DRAW_FENCED)
                return static_cast<int64_t>(it->wParam);
        return -1;
    }
};

TEST(ServerFences, RectangleFenceByFilter)
{
    struct {
        int32_t filter;
        std::vector<int32_t> caught;
    } cases[] = {
        { -1, { kPoint, kLine, kCircle, kRect } }, { 1, { kPoint } }, { 2, { kLine } }, { 4, { kCircle } },
        { 8, { kRect } }, { 3, {} }, // the fences compare the whole filter
    };
    for (const auto& c : cases) {
        FenceServer s;
        s.setup->SetPickMode(DRAW_SHAPE_RECT);
        s.pick->SetPickFilter(c.filter);
        s.Click(100, 100);
        s.Move(300, 300);
        s.Click(300, 300);
        EXPECT_EQ(s.LastFenceCount(), static_cast<int64_t>(c.caught.size())) << c.filter;
        EXPECT_EQ(s.FenceIds(), c.caught) << c.filter;
        int32_t* selected = nullptr;
        EXPECT_EQ(s.pick->GetSelectedIds(&selected), static_cast<int32_t>(c.caught.size())) << c.filter;
    }
}

TEST(ServerFences, RectangleFenceSkipsSelectedCirclesAndRectanglesOnly)
{
    FenceServer s;
    CDrawBuffer& b = const_cast<CDrawBuffer&>(s.Object().Store().buffer);
    b.circleList.GetByIndex(0)->state = 1;
    b.rectList.GetByIndex(0)->state = 1;
    s.entities->SetEntitySelected(kPoint, 1);
    s.setup->SetPickMode(DRAW_SHAPE_RECT);
    s.Click(300, 300); // dragged to the left
    s.Move(100, 100);
    s.Click(100, 100);
    EXPECT_EQ(s.FenceIds(), (std::vector<int32_t> { kPoint, kLine }));
}

TEST(ServerFences, LineFenceCatchesCrossedLinesAndCircles)
{
    struct {
        int32_t filter;
        std::vector<int32_t> caught;
    } cases[] = {
        { -1, { kLine, kCircle } },
        { 2, { kLine } },
        { 4, { kCircle } },
        { 1, {} },
        { 8, {} },
    };
    for (const auto& c : cases) {
        FenceServer s;
        s.setup->SetPickMode(DRAW_SHAPE_LINE);
        s.pick->SetPickFilter(c.filter);
        s.Click(100, 165); // through the line and the circle, beside the point
        s.Move(300, 165);
        s.Click(300, 165);
        auto picks = s.Picks();
        ASSERT_EQ(picks.size(), 2u);
        EXPECT_EQ(picks[0].message, WM_DRAW_PICKED); // no point entity under the second click
        EXPECT_EQ(picks[0].wParam, 0u);
        EXPECT_EQ(picks[1].message, WM_DRAW_FENCED);
        EXPECT_EQ(s.FenceIds(), c.caught) << c.filter;
    }
}

TEST(ServerFences, PolygonFenceCatchesPointsAndLinesWhollyInside)
{
    struct {
        int32_t filter;
        std::vector<int32_t> caught;
    } cases[] = {
        { -1, { kPoint, kLine } },
        { 1, { kPoint } },
        { 2, { kLine } },
        { 4, {} },
    };
    for (const auto& c : cases) {
        FenceServer s;
        s.setup->SetPickMode(DRAW_SHAPE_POLYGON);
        s.pick->SetPickFilter(c.filter);
        for (auto [x, y] : { std::pair { 100, 100 }, { 300, 100 }, { 300, 300 }, { 100, 300 } })
            s.Click(x, y);
        EXPECT_EQ(s.Object().Store().fencePts.GetNodeNum(), 4);
        s.operate->CancelOperation(0, 0); // the right click closes the polygon
        EXPECT_EQ(s.FenceIds(), c.caught) << c.filter;
        // Nothing caught: nothing posted.
        EXPECT_EQ(s.LastFenceCount(), c.caught.empty() ? -1 : static_cast<int64_t>(c.caught.size()));
        EXPECT_EQ(s.Object().Store().fencePts.GetNodeNum(), 0);
    }
}

TEST(ServerFences, FenceIdsStayWithinTheCallersArray)
{
    FenceServer s;
    s.setup->SetPickMode(DRAW_SHAPE_RECT);
    s.Click(100, 100);
    s.Click(300, 300);
    int32_t ids[4] = { -1, -1, -1, -1 };
    EXPECT_EQ(s.pick->GetFenceIds(ids, 2), 4); // all four counted, two copied
    EXPECT_EQ(ids[0], kPoint);
    EXPECT_EQ(ids[1], kLine);
    EXPECT_EQ(ids[2], -1);
    EXPECT_EQ(s.pick->GetFenceIds(ids, 0), 4);
    EXPECT_EQ(s.pick->GetFenceIds(ids, -3), 4);
    EXPECT_EQ(s.pick->GetFenceIds(nullptr, 10), 4);
    EXPECT_EQ(ids[2], -1);
}

TEST(ServerClicks, EachKindIsReportedWithItsTypeCode)
{
    struct {
        int x, y;
        int32_t id, type;
    } cases[] = {
        { 203, 204, kPoint, 0 }, // 5 pixels: a point within twice the aperture
        { 237, 165, kLine, 1 }, // 1.4 pixels beside the line, 17 from the circle
        { 220, 160, kCircle, 3 }, // on the circle
        { 180, 200, kRect, 7 }, // on the rectangle's left side
    };
    for (const auto& c : cases) {
        FenceServer s;
        s.Click(c.x, c.y);
        auto picks = s.Picks();
        ASSERT_EQ(picks.size(), 1u) << c.id;
        EXPECT_EQ(picks[0].message, WM_DRAW_PICKED);
        EXPECT_EQ(picks[0].wParam, static_cast<uintptr_t>(c.id));
        EXPECT_EQ(picks[0].lParam, c.type);
        ASSERT_NE(s.pick->GetLastPicked(), nullptr);
        EXPECT_EQ(s.pick->GetLastPicked()->state, 1);
    }
}

TEST(ServerClicks, ApertureLimitsByKind)
{
    struct {
        int dy;
        bool point, line;
    } cases[] = { { 3, true, true }, { 5, true, false }, { 7, true, false }, { 9, false, false } };
    for (const auto& c : cases) {
        PickServer a, b;
        a.entities->AddPointXyz(50, 50, 0, kPoint); // pixel (200, 200)
        b.entities->AddLineXyz(0, 50, 0, 100, 50, 0, kLine); // pixel row 200
        a.Click(200, 200 + c.dy);
        b.Click(100, 200 + c.dy);
        EXPECT_EQ(a.Picks().size(), c.point ? 1u : 0u) << c.dy;
        EXPECT_EQ(b.Picks().size(), c.line ? 1u : 0u) << c.dy;
    }
}

TEST(ServerClicks, PickForPropertiesResolvesLinesOnly)
{
    FenceServer s;
    EventSink sink;
    sink.answer = 0x99;
    const uint32_t cookie = s.Advise(sink);
    s.setup->SetOperType(DRAW_OPER_PICK_PROPERTIES);
    s.Click(200, 200); // the point: reported as it is
    s.setup->SetOperType(DRAW_OPER_PICK_PROPERTIES);
    s.Click(236, 164); // the line: the host chooses the identifier
    s.setup->SetOperType(DRAW_OPER_DEFAULT);
    s.Click(220, 160); // the circle in default selection: not asked
    auto picks = s.Picks();
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[0].wParam, static_cast<uintptr_t>(kPoint));
    EXPECT_EQ(picks[1].wParam, 0x99u);
    EXPECT_EQ(picks[1].lParam, 1);
    EXPECT_EQ(picks[2].wParam, static_cast<uintptr_t>(kCircle));
    EXPECT_EQ(sink.resolved, std::vector<int32_t> { kLine });
    s.eventPoint->Unadvise(cookie);
}

TEST(ServerClicks, TieBreaksByDepthThenByDistance)
{
    // A later hit replaces the candidate when it is nearer the viewer, or else nearer the click on
    // the window: the front point wins over a back one found before it, but a back point nearer the
    // click found after it replaces it.
    for (bool frontFirst : { true, false }) {
        PickServer s;
        const f3dPoint front(50, 50, 5000), back(50.5, 50, -5000); // back is 2 pixels nearer the click
        for (int i = 0; i < 2; ++i) {
            const bool addFront = (i == 0) == frontFirst;
            const f3dPoint& p = addFront ? front : back;
            s.entities->AddPointXyz(p.x, p.y, p.z, addFront ? 0xF : 0xB);
        }
        s.Click(203, 200);
        ASSERT_EQ(s.Picks().size(), 1u);
        EXPECT_EQ(s.Picks()[0].wParam, frontFirst ? 0xBu : 0xFu) << frontFirst;
    }
    for (bool nearFirst : { true, false }) {
        PickServer s;
        for (int i = 0; i < 2; ++i) {
            const bool addNear = (i == 0) == nearFirst;
            s.entities->AddPointXyz(addNear ? 50.5 : 49, 50, 0, addNear ? 0xA : 0xC);
        }
        s.Click(203, 200); // 1 pixel from A, 7 from C, both at the middle depth
        ASSERT_EQ(s.Picks().size(), 1u);
        EXPECT_EQ(s.Picks()[0].wParam, 0xAu) << nearFirst;
    }
}

} // namespace

namespace {

fBody* g_fenceSolid = nullptr;
IDrawEntities* g_fenceEntities = nullptr;

} // namespace

// In solid display, with a solid compiled over the whole area, the fences and a click catch what they
// catch in wireframe: picking looks at the entities, never at the solids.
TEST(ServerFences, SolidsInTheViewChangeNothingThatIsPicked)
{
    fBody plate;
    for (auto [x, y] : { std::pair { -50, -50 }, { 150, -50 }, { 150, 150 }, { -50, 150 } })
        plate.vertices.append(f3dPoint(x, y, -5));
    f3dPolyFace* face = plate.faces.append();
    face->color = 0x00C0C0C0;
    plate.NewEdgeLine(face, 1, 0);
    plate.NewEdgeLine(face, 2);
    plate.NewEdgeLine(face, 3);
    plate.NewEdgeLine(face, 0);
    for (int32_t mode : { DRAW_MODE_WIREFRAME, DRAW_MODE_SOLID }) {
        FenceServer s;
        g_fenceSolid = &plate;
        g_fenceEntities = s.entities.Get();
        s.setup->SetSolidDrawCallback([] { g_fenceEntities->DrawBody(g_fenceSolid); });
        s.entities->RebuildSolids();
        s.setup->SetDisplayMode(mode);
        s.entities->Render();
        s.setup->SetPickMode(DRAW_SHAPE_RECT);
        s.Click(100, 100);
        s.Move(300, 300);
        s.Click(300, 300);
        EXPECT_EQ(s.FenceIds(), (std::vector<int32_t> { kPoint, kLine, kCircle, kRect })) << mode;
        s.entities->SetAllSelected(0);
        s.setup->SetPickMode(DRAW_SHAPE_POLYGON);
        for (auto [x, y] : { std::pair { 100, 100 }, { 300, 100 }, { 300, 300 }, { 100, 300 } })
            s.Click(x, y);
        s.operate->CancelOperation(0, 0);
        EXPECT_EQ(s.FenceIds(), (std::vector<int32_t> { kPoint, kLine })) << mode;
        s.setup->SetSolidDrawCallback(nullptr);
    }
    g_fenceSolid = nullptr;
    g_fenceEntities = nullptr;
}
