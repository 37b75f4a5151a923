// The modal picks: PickPoint, PickLine and PickCircle wait while the host's event loop runs, end on
// a click, a right click or Esc, honour "allow selected" and put the operation back.
#include "server_test_host.h"

using namespace servertest;

namespace {

// A point at pixel (200, 200), a line along pixel row 300 and a circle about (300, 100) of 20
// pixels on the PickServer's window.
struct ModalServer : PickServer {
    ModalServer()
    {
        entities->AddPointXyz(50, 50, 0, 0x21);
        entities->AddLineXyz(0, 25, 0, 100, 25, 0, 0x22);
        f3dCircle circle;
        circle.centre.Set(75, 75, 0);
        circle.norm.Set(0, 0, 1);
        circle.radius = 5;
        circle.id = 0x23;
        entities->AddCircle(circle);
    }
    std::function<void()> Down(int x, int y)
    {
        return [this, x, y] { operate->OnLButtonDown(x, y); };
    }
    std::function<void()> MoveTo(int x, int y)
    {
        return [this, x, y] { operate->OnMouseMove(x, y, 0); };
    }
};

TEST(ServerModalPicks, TheHostsEventsRunUntilTheClick)
{
    ModalServer s;
    s.setup->SetOperType(DRAW_OPER_ZOOM_WINDOW);
    s.host.actions = { s.MoveTo(100, 100), s.MoveTo(150, 150), [] {}, s.MoveTo(199, 201), s.Down(199, 201) };
    fAtom* got = nullptr;
    ASSERT_EQ(s.pick->PickPoint(&got, 0), 1);
    EXPECT_EQ(s.host.pumped, 5);
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(got->id, 0x21);
    EXPECT_EQ(got->atom_type, ATOM_POINT);
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_ZOOM_WINDOW);
    EXPECT_EQ(s.Object().PickFilter(), 1); // the kind's filter stays
    EXPECT_TRUE(s.Picks().empty());

    s.host.actions = { s.Down(320, 100) };
    ASSERT_EQ(s.pick->PickCircle(&got, 0), 1);
    EXPECT_EQ(got->id, 0x23);
}

TEST(ServerModalPicks, RightClickAndEscAbandon)
{
    struct {
        const char* what;
        int32_t displayMode;
        std::vector<int> keys; // 0: right click; else a key
        bool abandoned;
    } cases[] = {
        { "right click", DRAW_MODE_WIREFRAME, { 0 }, true },
        { "Esc", DRAW_MODE_WIREFRAME, { 27 }, true },
        { "right click in solid display", DRAW_MODE_SOLID, { 0 }, true },
        { "Esc does nothing in solid display", DRAW_MODE_SOLID, { 27 }, false },
        { "other keys do nothing", DRAW_MODE_WIREFRAME, { 46, 65 }, false },
    };
    for (const auto& c : cases) {
        ModalServer s;
        s.setup->SetDisplayMode(c.displayMode);
        s.setup->SetOperType(DRAW_OPER_ROTATE);
        for (int key : c.keys)
            s.host.actions.push_back(key == 0
                    ? std::function<void()>([&s] { s.operate->CancelOperation(5, 5); })
                    : std::function<void()>([&s, key] { s.operate->OnKeyDown(key); }));
        s.host.actions.push_back(s.Down(150, 300)); // then a click on the line
        f3dLine line;
        line.id = 0x77;
        const int32_t result = s.pick->PickLine(&line, 0);
        EXPECT_EQ(result, c.abandoned ? 0 : 1) << c.what;
        EXPECT_EQ(line.id, c.abandoned ? 0x77 : 0x22) << c.what; // untouched when abandoned
        EXPECT_EQ(s.setup->GetOperType(), c.abandoned ? DRAW_OPER_DEFAULT : DRAW_OPER_ROTATE) << c.what;
    }
}

TEST(ServerModalPicks, EventsFromBeforeThePickDoNotEndIt)
{
    ModalServer s;
    s.operate->CancelOperation(0, 0);
    s.operate->OnKeyDown(27);
    s.operate->OnLButtonDown(390, 10);
    s.host.actions = { s.Down(200, 200) };
    fAtom* got = nullptr;
    EXPECT_EQ(s.pick->PickPoint(&got, 0), 1);
    EXPECT_EQ(s.host.pumped, 1);
}

TEST(ServerModalPicks, AClickBesideEverythingFailsAndPutsTheOperationBack)
{
    ModalServer s;
    s.setup->SetOperType(DRAW_OPER_PAN);
    fAtom* got = reinterpret_cast<fAtom*>(1);
    s.host.actions = { s.Down(390, 390) };
    EXPECT_EQ(s.pick->PickPoint(&got, 0), 0);
    EXPECT_EQ(got, nullptr); // the search's answer is written even when it is none
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_PAN);
}

TEST(ServerModalPicks, AllowSelectedDecidesWhetherSelectedEntitiesArePicked)
{
    for (int32_t allow : { 0, 1 }) {
        ModalServer s;
        s.entities->SetEntitySelected(0x21, 1);
        s.entities->SetEntitySelected(0x22, 1);
        fAtom* got = nullptr;
        s.host.actions = { s.Down(200, 200) };
        EXPECT_EQ(s.pick->PickPoint(&got, allow), allow) << allow;
        f3dLine line;
        s.host.actions = { s.Down(150, 300) };
        EXPECT_EQ(s.pick->PickLine(&line, allow), allow) << allow;
        // Afterwards ordinary clicks pass over selected entities again.
        s.setup->SetOperType(DRAW_OPER_PICK_PROPERTIES);
        s.Click(200, 200);
        EXPECT_TRUE(s.Picks().empty()) << allow;
    }
}

TEST(ServerModalPicks, ALinePickFindsOnlyLinesAndTheHostResolvesIt)
{
    ModalServer s;
    s.entities->AddPointXyz(25, 25, 0, 0x24); // a point on the line at pixel (100, 300)
    EventSink sink;
    sink.answer = 0x55; // the sub-angle the host's user chose
    const uint32_t cookie = s.Advise(sink);
    s.setup->SetOperType(DRAW_OPER_PICK_PROPERTIES); // remembered: its filter is every kind
    f3dLine line;
    s.host.actions = { s.Down(100, 300) };
    ASSERT_EQ(s.pick->PickLine(&line, 0), 1);
    EXPECT_EQ(line.id, 0x55);
    EXPECT_EQ(line.atom_type, ATOM_LINE);
    EXPECT_NEAR(line.startPt.x, 0, 1e-9);
    EXPECT_NEAR(line.endPt.x, 100, 1e-9);
    EXPECT_EQ(sink.resolved, std::vector<int32_t> { 0x22 });
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_PICK_PROPERTIES);
    s.eventPoint->Unadvise(cookie);
}

TEST(ServerModalPicks, AHoveredEntityOfAnotherKindIsNeverHandedOut)
{
    ModalServer s;
    s.Move(150, 301); // the line is highlighted under the cursor
    ASSERT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_HOVER_LINE);
    fAtom* got = reinterpret_cast<fAtom*>(1);
    s.host.actions = { s.Down(150, 301) };
    EXPECT_EQ(s.pick->PickPoint(&got, 0), 0);
    EXPECT_EQ(got, nullptr);
    s.host.actions = { s.Down(150, 301) };
    EXPECT_EQ(s.pick->PickCircle(&got, 0), 0);
    EXPECT_EQ(got, nullptr);
}

TEST(ServerModalPicks, APickInsideAnotherOnesWaitIsRefused)
{
    ModalServer s;
    int32_t inner = -1;
    f3dLine line;
    line.id = 0x66;
    s.host.actions = { [&] { inner = s.pick->PickLine(&line, 0); }, s.Down(200, 200) };
    fAtom* got = nullptr;
    ASSERT_EQ(s.pick->PickPoint(&got, 0), 1);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(line.id, 0x66);
    EXPECT_EQ(got->id, 0x21);
}

TEST(ServerModalPicks, AFailingEventLoopAbandonsThePick)
{
    ModalServer s;
    fAtom* got = nullptr;
    // No script: the host's loop throws after its limit, which abandons the pick.
    EXPECT_EQ(s.pick->PickPoint(&got, 0), 0);
    EXPECT_EQ(s.setup->GetOperType(), DRAW_OPER_DEFAULT);
    // The modal flag is cleared: clicks pick again.
    s.Click(200, 200);
    ASSERT_EQ(s.Picks().size(), 1u);
    EXPECT_EQ(s.Picks()[0].wParam, 0x21u);

    Server alone; // never given a window: nothing to wait on
    EXPECT_EQ(alone.pick->PickPoint(&got, 0), 0);
}

} // namespace
