// The IDrawEvents connection point: advising the host's sink, the identifier the host resolves,
// sinks that throw, and the bitmap window reported to the host.
#include "server_test_host.h"

using namespace servertest;

namespace {

// Reaches the connection point as a host does, through the container, and also checks that an
// interface which is not an event source is refused. Failures here are non-fatal, so a test
// carries on with whatever pointer came back.
ComPtr<IConnectionPoint> EventPoint(Server& s)
{
    ComPtr<IConnectionPointContainer> container;
    EXPECT_EQ(s.setup.As(IID_IConnectionPointContainer, &container), S_OK);
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDrawEvents, point.Put()), S_OK);
    IConnectionPoint* none = nullptr;
    EXPECT_EQ(container->FindConnectionPoint(IID_IDrawSetup, &none), CONNECT_E_NOCONNECTION);
    return point;
}

TEST(ServerEvents, TheHostResolvesThePickedIdentifier)
{
    Server s;
    EXPECT_EQ(s.Object().FireResolvePickedId(0x55), 0x55); // no sink: the identifier itself
    ComPtr<IConnectionPoint> point = EventPoint(s);
    IID iid;
    point->GetConnectionInterface(&iid);
    EXPECT_EQ(iid, IID_IDrawEvents);

    // Both sinks live on the stack and start with a count of one, so a balanced Advise and
    // Unadvise must bring them back to one.
    EventSink good, thrower;
    good.answer = 0x77;
    thrower.throws = true;
    uint32_t c1 = 0, c2 = 0;
    ASSERT_EQ(point->Advise(&good, &c1), S_OK);
    ASSERT_EQ(point->Advise(&thrower, &c2), S_OK);
    // The throwing sink is passed over; the last good answer stands.
    EXPECT_EQ(s.Object().FireResolvePickedId(0x55), 0x77);
    EXPECT_EQ(thrower.resolved, std::vector<int32_t> { 0x55 });
    EXPECT_EQ(good.resolved, std::vector<int32_t> { 0x55 });

    EXPECT_EQ(point->Unadvise(c1), S_OK);
    EXPECT_EQ(point->Unadvise(c2), S_OK);
    // A cookie is good for one Unadvise; using c2 again must be reported, not ignored.
    EXPECT_EQ(point->Unadvise(c2), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(good.refs, 1u);
}

TEST(ServerEvents, ABitmapWindowIsReportedNormalised)
{
    TestHost host(300, 200);
    Server s;
    s.setup->Init(&host);
    s.operate->OnSize();
    ComPtr<IConnectionPoint> point = EventPoint(s);
    EventSink sink;
    uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
    s.setup->SetOperType(DRAW_OPER_BITMAP_WINDOW);
    // The first corner is the lower right one, so the report has to swap both axes: (250, 150)
    // then (50, 20) becomes 50, 20, 250, 150.
    s.operate->OnLButtonDown(250, 150);
    s.operate->OnLButtonUp(250, 150);
    EXPECT_TRUE(sink.exported.empty());
    // The press alone completes the window; no button release follows.
    s.operate->OnLButtonDown(50, 20);
    ASSERT_EQ(sink.exported.size(), 1u);
    EXPECT_EQ(sink.exported[0], (std::vector<int32_t> { 50, 20, 250, 150 }));
    point->Unadvise(cookie);
}

TEST(ServerEvents, SinksStillConnectedAreReleasedWithTheObject)
{
    // Declared outside the block so that its count can still be read after the server is gone.
    EventSink sink;
    {
        Server s;
        // Destroyed before the server, as locals go in reverse order, and without an Unadvise: the
        // sink's last reference must be dropped by the teardown itself.
        ComPtr<IConnectionPoint> point = EventPoint(s);
        uint32_t cookie = 0;
        ASSERT_EQ(point->Advise(&sink, &cookie), S_OK);
        EXPECT_EQ(sink.refs, 2u);
    }
    EXPECT_EQ(sink.refs, 1u);
    EXPECT_EQ(CDrawSolid::LiveObjects(), 0);
}

} // namespace
