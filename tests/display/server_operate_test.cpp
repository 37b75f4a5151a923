// The operate interface beyond fitting: the host's wheel zoom about the cursor, zooming about the
// rotation centre, the middle-button pan, the depth values of the conversions and the saved views.
#include "server_test_host.h"

#include <cmath>

using namespace servertest;

namespace {

// The host's mouse wheel: zoom about the cursor, then bring the scale in line.
void Wheel(Server& s, int delta)
{
    int32_t mode = 0;
    s.setup->GetZoomCentreMode(&mode);
    s.setup->SetZoomCentreMode(0);
    s.operate->Zoom(delta > 0 ? 1.1 : 1 / 1.1);
    s.operate->RescaleToBox();
    s.setup->SetZoomCentreMode(mode);
}

f3dPoint WorldUnder(Server& s, int x, int y)
{
    f2dPoint pixel(x, y);
    f3dPoint world;
    s.operate->PointToWorld(&world, &pixel);
    return world;
}

TEST(ServerOperate, TheWheelZoomsAboutTheCursor)
{
    PickServer s;
    const double scale = s.Object().Scale(); // 0.25
    s.Move(100, 300);
    const f3dPoint before = WorldUnder(s, 100, 300); // (25, 25)
    Wheel(s, 120);
    s.entities->Render(); // the conversions use the new frame's projection
    EXPECT_NEAR(s.Object().Scale(), scale / 1.1, scale * 0.01);
    const f3dPoint after = WorldUnder(s, 100, 300);
    // The point under the cursor stays within a pixel (the corners are whole pixels).
    EXPECT_NEAR(after.x, before.x, scale);
    EXPECT_NEAR(after.y, before.y, scale);
    Wheel(s, -120);
    s.entities->Render();
    EXPECT_NEAR(s.Object().Scale(), scale, scale * 0.02);
    int32_t mode = -1;
    s.setup->GetZoomCentreMode(&mode);
    EXPECT_EQ(mode, 1);
}

TEST(ServerOperate, ZoomAboutTheRotationCentreKeepsItInPlace)
{
    PickServer s;
    s.setup->SetRotateCentre(f3dPoint(25, 25, 0));
    s.setup->SetZoomCentreMode(2);
    s.operate->Zoom(2.0);
    const SCOPE_STRU& box = s.Object().ViewBox();
    EXPECT_NEAR(box.fMinX, 12.5, 1e-9); // 25 − 25 / 2
    EXPECT_NEAR(box.fMaxX, 62.5, 1e-9); // 25 + 75 / 2
    EXPECT_NEAR(box.fMinY, 12.5, 1e-9);
    EXPECT_NEAR(box.fMaxY, 62.5, 1e-9);
    EXPECT_NEAR(s.Object().Scale(), 0.25, 1e-12); // brought in line only by RescaleToBox
    s.operate->RescaleToBox();
    EXPECT_NEAR(s.Object().Scale(), 0.125, 1e-12);
}

TEST(ServerOperate, TheMiddleButtonPansInAnyOperation)
{
    PickServer s;
    s.setup->SetOperType(DRAW_OPER_ROTATE);
    s.Move(200, 200);
    s.operate->OnMouseMove(240, 180, 0x10); // 40 right, 20 up with the middle button
    const SCOPE_STRU& box = s.Object().ViewBox();
    EXPECT_NEAR(box.fMinX, -10, 1e-9);
    EXPECT_NEAR(box.fMinY, -5, 1e-9);
    EXPECT_EQ(s.Object().ShownCursor(), DRAW_CURSOR_PAN);
    EXPECT_EQ(s.Object().CurrentCursor(), DRAW_CURSOR_ROTATE); // the operation keeps its cursor
    // The zoom base box follows at once: a zoom now starts from the panned view.
    s.operate->Zoom(2.0);
    EXPECT_NEAR(box.fMinX, 15, 1e-9);
    EXPECT_NEAR(box.fMaxX, 65, 1e-9);
}

TEST(ServerOperate, DepthValuesAndTheOtherConversions)
{
    PickServer s;
    // The view box runs from −100000 to 100000 in depth: z = 50000 is a quarter of the way to the
    // viewer from the middle.
    struct {
        double z, depth;
    } cases[] = { { 0, 0 }, { 50000, 0.25 }, { -50000, -0.25 }, { 100000, 0.5 } };
    for (const auto& c : cases) {
        double sx = 0, sy = 0;
        EXPECT_NEAR(s.operate->WorldToScreen(50, 25, c.z, &sx, &sy), c.depth, 1e-6) << c.z;
        EXPECT_NEAR(sx, 200, 1e-3);
        EXPECT_NEAR(sy, 300, 1e-3);
    }
    f3dLine line(f3dPoint(0, 0, -50000), f3dPoint(100, 100, 50000));
    f2dLine onScreen;
    EXPECT_NEAR(s.operate->LineToScreen(&line, &onScreen), 0.25, 1e-6); // the nearer end
    EXPECT_NEAR(onScreen.startPt.y, 400, 1e-3);
    EXPECT_NEAR(onScreen.endPt.x, 400, 1e-3);
    EXPECT_NEAR(s.operate->LineToScreen3d(&line, &onScreen), 0.25, 1e-6);

    f3dCircle circle;
    circle.centre.Set(50, 50, 0);
    circle.radius = 7; // copied unchanged, in world units
    f2dCircle c2;
    EXPECT_NEAR(s.operate->CircleToScreen(&circle, &c2), 0, 1e-6);
    EXPECT_NEAR(c2.centre.x, 200, 1e-3);
    EXPECT_EQ(c2.radius, 7);
    f3dCircle back;
    s.operate->CircleToWorld(&back, &c2);
    EXPECT_NEAR(back.centre.x, 50, 1e-4);
    EXPECT_NEAR(back.centre.z, 0, 1e-3);
    EXPECT_EQ(back.radius, 7);

    f2dLine window;
    window.startPt.Set(0, 400);
    window.endPt.Set(400, 0);
    f3dLine world;
    s.operate->LineToWorld(&world, &window);
    EXPECT_NEAR(world.startPt.x, 0, 1e-4);
    EXPECT_NEAR(world.endPt.y, 100, 1e-4);

    // Window depth 0 is the near end of the box, 1 the far end.
    double x, y, z;
    s.operate->ScreenToWorld(&x, &y, &z, 200, 200, 0);
    EXPECT_NEAR(z, 100000, 1);
    s.operate->ScreenToWorld(&x, &y, &z, 200, 200, 1);
    EXPECT_NEAR(z, -100000, 1);
    EXPECT_NEAR(x, 50, 1e-3);
}

TEST(ServerOperate, PoppedViewsAreOverwrittenByTheNextPush)
{
    PickServer s;
    const double start = s.Object().Scale();
    s.operate->PushView(); // 1: the fitted view
    s.operate->ZoomWindow(100, 100, 300, 300);
    s.operate->PushView(); // 2: zoomed in
    s.operate->PopView(); // restores view 2 (the current one)
    s.operate->PopView(); // restores view 1
    EXPECT_NEAR(s.Object().Scale(), start, 1e-12);
    EXPECT_EQ(s.Object().SavedViewCount(), 0u);
    s.operate->ZoomWindow(0, 0, 200, 200);
    const double third = s.Object().Scale();
    s.operate->PushView(); // overwrites view 1
    s.operate->ZoomAll(1.0);
    s.operate->PopView();
    EXPECT_NEAR(s.Object().Scale(), third, 1e-12);
    s.operate->PopView(); // nothing left
    EXPECT_NEAR(s.Object().Scale(), third, 1e-12);
}

} // namespace
