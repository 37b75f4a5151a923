// The view box: fitting, zooming by a factor and to a window, the zoom limit, the saved views, and
// the conversions between world and window.
#include "server_test_host.h"

#include <cmath>

using namespace servertest;

namespace {

// A server on a 400 × 400 host window, not rendering (no Init): the view maths alone.
// The host outlives the server object: it is the first base.
struct HostHolder {
    HostHolder(int w, int h)
        : host(w, h)
    {
    }
    TestHost host;
};

struct ViewServer : HostHolder, Server {
    ViewServer(int w = 400, int h = 400)
        : HostHolder(w, h)
    {
        // Only the client rectangle is needed; Init would also create a rendering context.
        setup->SetDisplayMode(DRAW_MODE_WIREFRAME);
        SetHost();
    }
    void SetHost()
    {
        // OnSize reads the client size from the host adopted by Init; without OpenGL here the
        // host is handed in through Init all the same (the context then draws off screen).
        setup->Init(&host);
        operate->OnSize();
    }
};

TEST(ServerView, ZoomAllFitsTheScopeToTheWindowShape)
{
    ViewServer s;
    s.entities->AddLineXyz(0, 0, 0, 100, 50, 0, 1);
    ASSERT_EQ(s.operate->ZoomAll(0.95), 1);
    const SCOPE_STRU& box = s.Object().ViewBox();
    EXPECT_NEAR(box.fMinX, -5, 1e-9);
    EXPECT_NEAR(box.fMaxX, 105, 1e-9);
    EXPECT_NEAR(box.fMinY, -30, 1e-9);
    EXPECT_NEAR(box.fMaxY, 80, 1e-9);
    EXPECT_EQ(box.fMinZ, -100000);
    EXPECT_EQ(box.fMaxZ, 100000);
    EXPECT_NEAR(s.Object().Scale(), 0.275, 1e-12);
}

TEST(ServerView, ZoomAllInSolidModeUsesTheRebuiltScope)
{
    ViewServer s;
    s.setup->SetDisplayMode(DRAW_MODE_SOLID);
    s.entities->RebuildSolids(); // no callback: the scope becomes -1000 .. 1000
    const SCOPE_STRU& scope = s.Object().EntityScope();
    EXPECT_EQ(scope.fMinX, -1000);
    EXPECT_EQ(scope.fMaxZ, 1000);
    s.operate->ZoomAll(1.0);
    EXPECT_NEAR(s.Object().ViewBox().fMinX, -1000, 1e-9);
    EXPECT_NEAR(s.Object().Scale(), 5.0, 1e-12);
}

TEST(ServerView, ZoomByAFactorAboutTheViewCentre)
{
    ViewServer s;
    s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
    s.operate->ZoomAll(1.0);
    const double scale = s.Object().Scale();
    s.operate->Zoom(2.0);
    const SCOPE_STRU& box = s.Object().ViewBox();
    EXPECT_NEAR(box.fMinX, 25, 1e-9);
    EXPECT_NEAR(box.fMaxX, 75, 1e-9);
    EXPECT_NEAR(box.fMinY, 25, 1e-9);
    EXPECT_EQ(s.Object().Scale(), scale); // not changed by Zoom itself
    s.operate->RescaleToBox();
    EXPECT_NEAR(s.Object().Scale(), scale / 2, 1e-12);
    s.operate->Zoom(1e-10); // ignored
    EXPECT_NEAR(box.fMinX, 25, 1e-9);
}

TEST(ServerView, OnSizeKeepsTheCornerAndTheScale)
{
    ViewServer s;
    s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
    s.operate->ZoomAll(1.0); // 0 .. 100 in a 400 × 400 window: 0.25 a pixel
    s.host.width = 800;
    s.host.height = 200;
    s.operate->OnSize();
    const SCOPE_STRU& box = s.Object().ViewBox();
    EXPECT_NEAR(box.fMinX, 0, 1e-9);
    EXPECT_NEAR(box.fMaxX, 200, 1e-9);
    EXPECT_NEAR(box.fMaxY, 50, 1e-9);
}

TEST(ServerView, ConversionsRoundTrip)
{
    ViewServer s;
    s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
    s.operate->ZoomAll(1.0);
    s.entities->InitDisplay();
    s.entities->Render(); // stores the projection of the frame
    double sx = 0, sy = 0;
    // The stored projection comes back from OpenGL in single precision.
    double depth = s.operate->WorldToScreen(50, 50, 0, &sx, &sy);
    EXPECT_NEAR(sx, 200, 1e-4);
    EXPECT_NEAR(sy, 200, 1e-4);
    EXPECT_NEAR(depth, 0, 1e-9); // the middle of the box's depth
    f3dPoint corner(0, 100, 0), onScreen;
    s.operate->PointToScreen3d(&corner, &onScreen);
    EXPECT_NEAR(onScreen.x, 0, 1e-4);
    EXPECT_NEAR(onScreen.y, 0, 1e-4); // y counted from the top
    f2dPoint pixel(100, 300);
    f3dPoint world;
    s.operate->PointToWorld(&world, &pixel);
    EXPECT_NEAR(world.x, 25, 1e-4);
    EXPECT_NEAR(world.y, 25, 1e-4);
}

TEST(ServerView, ZoomWindowEitherCornerOrderAndTheLimit)
{
    ViewServer a, b;
    for (ViewServer* s : { &a, &b }) {
        s->entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
        s->operate->ZoomAll(1.0);
        s->entities->InitDisplay();
        s->entities->Render();
    }
    a.operate->ZoomWindow(100, 100, 300, 200);
    b.operate->ZoomWindow(300, 200, 100, 100);
    EXPECT_NEAR(a.Object().ViewBox().fMinX, b.Object().ViewBox().fMinX, 1e-9);
    EXPECT_NEAR(a.Object().ViewBox().fMaxY, b.Object().ViewBox().fMaxY, 1e-9);
    // Single-precision projection: the figures hold to about 1e-7 relative.
    EXPECT_NEAR(a.Object().Scale(), 0.125, 1e-7); // 50 world units over 400 pixels
    EXPECT_NEAR(a.Object().ViewBox().fMinX, 25, 1e-5);
    EXPECT_NEAR(a.Object().ViewBox().fMaxX, 75, 1e-5);

    // Zoom in until the limit: then only zooming out changes the view.
    for (int i = 0; i < 20 && a.Object().Scale() > 0.0005; ++i) {
        a.operate->ZoomWindow(0, 0, 40, 40);
        a.entities->Render();
    }
    const double limit = a.Object().Scale();
    ASSERT_LE(limit, 0.0005);
    a.operate->ZoomWindow(0, 0, 40, 40);
    EXPECT_EQ(a.Object().Scale(), limit);
    a.operate->ZoomWindow(-400, -400, 800, 800);
    EXPECT_GT(a.Object().Scale(), limit);
}

TEST(ServerView, SavedViewsHoldAtMost1024)
{
    ViewServer s;
    s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
    s.operate->ZoomAll(1.0);
    double secondPushed = 0;
    for (int i = 0; i < 1025; ++i) {
        s.operate->Zoom(1.0 + i); // a different view box each time
        if (i == 1)
            secondPushed = s.Object().ViewBox().fMinX;
        s.operate->PushView();
    }
    EXPECT_EQ(s.Object().SavedViewCount(), 1024u);
    int restored = 0;
    for (int i = 0; i < 1025; ++i) {
        size_t before = s.Object().SavedViewCount();
        s.operate->PopView();
        restored += s.Object().SavedViewCount() < before;
    }
    EXPECT_EQ(restored, 1024);
    // The first view pushed was dropped; the oldest one left is the second.
    EXPECT_EQ(s.Object().ViewBox().fMinX, secondPushed);
}

TEST(ServerView, RotationDragsAndKeysTurnBothArcballs)
{
    ViewServer s;
    s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
    s.operate->ZoomAll(1.0);
    s.entities->InitDisplay();
    s.entities->Render();
    s.setup->SetOperType(DRAW_OPER_ROTATE);
    s.operate->OnKeyDown(0x21); // Page Up: 5 degrees about z
    const double sin5 = std::sin(5 * 0.01745329251994);
    EXPECT_NEAR(s.Object().RotationArcBall().KeyMatrix()[1], sin5, 1e-12);
    EXPECT_NEAR(s.Object().AxisIconArcBall().KeyRotation().v.z, std::sin(2.5 * 0.01745329251994), 1e-12);
    s.operate->ResetView();
    EXPECT_NEAR(s.Object().RotationArcBall().KeyRotation().w, 1, 1e-12);

    // A drag of 400 pixels at 0.25 world units a pixel with the divisor 400 turns one radian.
    double divisor = 400;
    s.setup->SetRotateStep(&divisor);
    s.operate->OnLButtonDown(0, 200);
    s.operate->OnMouseMove(400, 200, 1);
    const Quaternion& q = s.Object().RotationArcBall().DragRotation();
    EXPECT_NEAR(q.w, std::cos(0.5), 1e-6); // points unprojected in single precision
    EXPECT_NEAR(std::abs(q.v.y), std::sin(0.5), 1e-6);
    s.operate->OnLButtonUp(400, 200);
    EXPECT_FALSE(s.Object().RotationArcBall().IsDragging());
    EXPECT_NEAR(s.Object().RotationArcBall().DragRotation().w, 1, 1e-12);
    EXPECT_NEAR(s.Object().RotationArcBall().Accumulated()[0], std::cos(1.0), 1e-6);
}

TEST(ServerView, PanMovesTheViewBoxWithTheMouse)
{
    ViewServer s;
    s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
    s.operate->ZoomAll(1.0);
    s.setup->SetOperType(DRAW_OPER_PAN);
    s.operate->OnLButtonDown(100, 100);
    s.operate->OnMouseMove(140, 80, 1); // 40 right, 20 up
    s.operate->OnLButtonUp(140, 80);
    const SCOPE_STRU& box = s.Object().ViewBox();
    EXPECT_NEAR(box.fMinX, -10, 1e-9);
    EXPECT_NEAR(box.fMinY, -5, 1e-9);
}

TEST(ServerView, AZoomDragDividesTheScaleByItsFactor)
{
    struct {
        int up;
        double factor;
    } cases[] = { { 100, 1.3 }, { -100, 1 / 1.3 }, { 0, 1.0 } };
    for (auto c : cases) {
        ViewServer s;
        s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
        s.operate->ZoomAll(1.0);
        const double scale = s.Object().Scale();
        s.setup->SetOperType(DRAW_OPER_ZOOM);
        s.operate->OnLButtonDown(200, 200);
        s.operate->OnMouseMove(200, 200 - c.up, 1);
        s.operate->OnLButtonUp(200, 200 - c.up);
        EXPECT_NEAR(s.Object().Scale(), scale / c.factor, 1e-12) << c.up;
        EXPECT_NEAR(s.Object().ViewBox().fMaxX - s.Object().ViewBox().fMinX, 100 / c.factor, 1e-9) << c.up;
    }
}

TEST(ServerView, ADoubleClickMovesTheRotationCentreOnlyWhenRotating)
{
    ViewServer s;
    s.entities->AddLineXyz(0, 0, 0, 100, 100, 0, 1);
    s.operate->ZoomAll(1.0);
    s.entities->InitDisplay();
    s.entities->Render();
    s.setup->SetOperType(DRAW_OPER_ZOOM_WINDOW);
    s.operate->OnLButtonDblClk(200, 200);
    EXPECT_EQ(s.Object().RotationArcBall().Centre(), f3dPoint(0, 0, 0));
    s.setup->SetOperType(DRAW_OPER_ROTATE);
    s.operate->OnLButtonDblClk(200, 200);
    EXPECT_NEAR(s.Object().RotationArcBall().Centre().x, 50, 1e-4);
    EXPECT_NEAR(s.Object().RotationArcBall().Centre().y, 50, 1e-4);
}

} // namespace
