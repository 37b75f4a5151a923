// Frames of the renderer read back pixel by pixel: background, wireframe entities with their pens, selection
// colours and stipples, marks, preview items, axes and the stored matrices.
#include "display/entity_store.h"
#include "display/renderer.h"
#include "render_test_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <utility>

using namespace rendertest;

namespace {

constexpr uint32_t kBack = 0x00402010; // R 0x10, G 0x20, B 0x40
constexpr uint32_t kGreen = 0x0000FF00;
constexpr uint32_t kRed = 0x000000FF;
constexpr uint32_t kYellow = 0x0000FFFF;

class RenderFrameTest : public testing::Test {
protected:
    static constexpr int W = 300;
    static constexpr int H = 200;

    void SetUp() override
    {
        ASSERT_TRUE(renderer.Init(&host));
        renderer.InitDisplayState();
        view = PixelView(W, H);
        view.backColor = kBack;
    }

    void Frame() { ASSERT_TRUE(renderer.RenderFrame(view, store, scope, matrices)); }

    CWireLine* AddLine(double x1, double y1, double x2, double y2, uint32_t colour, int32_t style = 0,
        int32_t width = 1, int32_t state = 0)
    {
        f3dLine line;
        line.startPt.Set(x1, y1, 0);
        line.endPt.Set(x2, y2, 0);
        line.pen = { colour, width, style };
        line.state = state;
        return store.buffer.lineList.Append(CWireLine(line));
    }

    // True when a pixel within `radius` of world (x, y) has the colour.
    bool Near(int x, int y, uint32_t colour, int radius = 1) const
    {
        for (int dy = -radius; dy <= radius; ++dy)
            for (int dx = -radius; dx <= radius; ++dx)
                if (host.At(x + dx, y + dy) == colour)
                    return true;
        return false;
    }

    TestHost host { W, H };
    CRenderer renderer;
    CEntityStore store;
    CFrameView view;
    SCOPE_STRU scope;
    CFrameMatrices matrices;
};

} // namespace

TEST_F(RenderFrameTest, BackgroundIsTheSetColour)
{
    Frame();
    ASSERT_EQ(host.presented, 1);
    for (auto [x, y] : { std::pair { 0, 0 }, { W - 1, 0 }, { 0, H - 1 }, { W - 1, H - 1 }, { W / 2, H / 2 } })
        EXPECT_EQ(host.Pixel(x, y), kBack) << x << "," << y;
    view.backColor = 0x00FFFFFF;
    Frame();
    EXPECT_EQ(host.Pixel(W / 2, H / 2), 0x00FFFFFFu);
}

TEST_F(RenderFrameTest, UninitialisedRendererDrawsNothing)
{
    CRenderer idle;
    TestHost other(10, 10);
    EXPECT_FALSE(idle.RenderFrame(view, store, scope, matrices));
    EXPECT_EQ(other.presented, 0);
}

TEST_F(RenderFrameTest, LineIsDrawnInItsPenColourAndWidth)
{
    AddLine(10.5, 50.5, 190.5, 50.5, 0x00C08040, 0, 3);
    Frame();
    for (int x : { 12, 100, 185 })
        EXPECT_EQ(host.At(x, 50), 0x00C08040u) << x;
    EXPECT_EQ(host.At(100, 49), 0x00C08040u); // three pixels wide
    EXPECT_EQ(host.At(100, 51), 0x00C08040u);
    EXPECT_EQ(host.At(100, 53), kBack);
    EXPECT_EQ(host.At(5, 50), kBack);
}

// Pixel i along a horizontal line from its start is lit exactly when bit (i / 4) % 16 of the
// pattern is set (factor 4); the samples sit in the middle of each 4-pixel run.
TEST_F(RenderFrameTest, PenStylesGiveTheirStipples)
{
    struct Case {
        int32_t style;
        uint16_t pattern;
    } cases[] = { { 1, 0x0F0F }, { 3, 0xF93F }, { 4, 0xFABF }, { 0, 0xFFFF }, { 2, 0xFFFF } };
    for (const Case& c : cases) {
        store.buffer.lineList.Empty();
        AddLine(10.5, 50.5, 290.5, 50.5, 0x000000FF, c.style);
        Frame();
        for (int run = 0; run < 64; ++run) {
            int i = run * 4 + 2;
            bool lit = (c.pattern >> (run % 16)) & 1;
            EXPECT_EQ(host.At(10 + i, 50), lit ? kRed : kBack) << "style " << c.style << " pixel " << i;
        }
    }
}

TEST_F(RenderFrameTest, SelectedLineIsGreenAndDashedWhateverItsPen)
{
    AddLine(10.5, 50.5, 290.5, 50.5, 0x00FF0000, 3, 1, 1);
    Frame();
    int green = 0, back = 0, other = 0;
    for (int run = 0; run < 64; ++run) {
        uint32_t c = host.At(10 + run * 4 + 2, 50);
        bool lit = (0x0F0F >> (run % 16)) & 1;
        EXPECT_EQ(c, lit ? kGreen : kBack) << run;
        (c == kGreen ? green : c == kBack ? back : other)++;
    }
    EXPECT_EQ(green, 32);
    EXPECT_EQ(back, 32);
    EXPECT_EQ(other, 0);
}

// Records held whole (a label, an end point's own header) and records whose whole record a pick
// handed out draw as the compact ones do, and a selection set through the handed-out record shows.
TEST_F(RenderFrameTest, LinesHeldWholeDrawAsCompactOnes)
{
    AddLine(10.5, 50.5, 290.5, 50.5, 0x00FF0000, 3);
    AddLine(10.5, 90.5, 290.5, 120.5, 0x000000FF, 0, 2);
    Frame();
    const std::vector<uint8_t> compact = host.frame;

    store.buffer.lineList.Empty();
    AddLine(10.5, 50.5, 290.5, 50.5, 0x00FF0000, 3);
    f3dLine labelled;
    labelled.startPt.Set(10.5, 90.5, 0);
    labelled.endPt.Set(290.5, 120.5, 0);
    labelled.pen = { 0x000000FF, 2, 0 };
    std::strcpy(labelled.label, "L1");
    labelled.endPt.id = 4;
    ASSERT_NE(store.buffer.lineList.Append(CWireLine(labelled))->AtomIfMade(), nullptr);
    store.buffer.lineList.GetFirst()->Atom(); // handed out by a pick
    Frame();
    EXPECT_EQ(host.frame, compact);

    store.buffer.lineList.GetFirst()->Atom()->state = 1;
    Frame();
    EXPECT_EQ(host.At(10 + 2, 50), kGreen);
}

TEST_F(RenderFrameTest, SelectedPointIsOnePixelLargerAndGreen)
{
    f3dPoint plain;
    plain.Set(50.5, 50.5, 0);
    plain.pen.crColor = 0x00FFFFFF;
    store.buffer.ptList.Append(CWirePoint(plain));
    f3dPoint picked;
    picked.Set(150.5, 50.5, 0);
    picked.pen.crColor = 0x00FFFFFF;
    picked.state = 1;
    store.buffer.ptList.Append(CWirePoint(picked));
    Frame();
    EXPECT_EQ(host.At(50, 50), 0x00FFFFFFu);
    EXPECT_EQ(host.At(49, 49), 0x00FFFFFFu); // size 3: 49 .. 51
    EXPECT_EQ(host.At(48, 50), kBack);
    EXPECT_EQ(host.At(150, 50), kGreen);
    // Along the row through the points: 3 pixels white, 4 pixels green.
    int white = 0, green = 0;
    for (int x = 0; x < W; ++x) {
        white += host.At(x, 50) == 0x00FFFFFFu;
        green += host.At(x, 50) == kGreen;
    }
    EXPECT_EQ(white, 3);
    EXPECT_EQ(green, 4);
}

TEST_F(RenderFrameTest, MarksOfKindOneAndTwoAreRedKindThreeIsNotDrawn)
{
    struct Case {
        int32_t kind;
        int x;
        bool drawn;
    } cases[] = { { 1, 50, true }, { 2, 150, true }, { 3, 250, false } };
    for (const Case& c : cases) {
        CMark* mark = store.buffer.markList.AppendNode();
        mark->pos.Set(c.x + 0.5, 100.5, 0);
        mark->size = 10;
        mark->kind = c.kind;
    }
    view.scale = 2.0; // half-size 10 × 2 world units
    Frame();
    EXPECT_TRUE(Near(150, 100, kRed)); // the cross's centre
    EXPECT_TRUE(Near(150 + 15, 100 + 15, kRed));
    EXPECT_TRUE(Near(50 - 20, 100, kRed)); // the square's left side, 20 from the centre
    EXPECT_FALSE(Near(50, 100, kRed, 3)); // a square has no diagonals
    EXPECT_FALSE(Near(250, 100, kRed, 3));
    EXPECT_FALSE(Near(250 - 20, 100, kRed, 2));
}

TEST_F(RenderFrameTest, LineStartMarkerIsAYellowCross)
{
    view.showLineEnds = 1;
    AddLine(20.5, 100.5, 220.5, 100.5, 0x00FFFFFF);
    Frame();
    // A tenth of the way along: x 40.5; arms of point size 3 × scale 1.
    EXPECT_EQ(host.At(40, 102), kYellow);
    EXPECT_EQ(host.At(40, 98), kYellow);
    EXPECT_EQ(host.At(40, 105), kBack);
    EXPECT_EQ(host.At(120, 100), 0x00FFFFFFu);
    view.showLineEnds = 0;
    Frame();
    EXPECT_EQ(host.At(40, 102), kBack);
}

// In a view turned 45° about z the x and y arms of the cross run diagonally across the screen and
// the z arm points at the viewer: the marker shows as an X.
TEST_F(RenderFrameTest, LineStartMarkerFollowsTheTurnOfTheView)
{
    const double c = std::sqrt(0.5);
    const double turn[16] = {c, c, 0, 0, -c, c, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    std::copy(turn, turn + 16, view.rotation);
    view.showLineEnds = 1;
    // World points that the turn brings to (20.5, 100.5) and (220.5, 100.5) on the screen.
    auto unturned = [c](double x, double y) { return f3dPoint(c * x + c * y, -c * x + c * y, 0); };
    const f3dPoint a = unturned(20.5, 100.5), b = unturned(220.5, 100.5);
    AddLine(a.x, a.y, b.x, b.y, 0x00FFFFFF);
    Frame();
    // Arms of 3 × (cos 45°, sin 45°): two pixels each way along both diagonals.
    const std::pair<int, int> onArms[] = {{2, 2}, {-2, -2}, {-2, 2}, {2, -2}, {1, 1}, {-1, 1}};
    for (const auto& [dx, dy] : onArms)
        EXPECT_EQ(host.At(40 + dx, 100 + dy), kYellow) << dx << "," << dy;
    EXPECT_EQ(host.At(40, 102), kBack);
    EXPECT_EQ(host.At(40, 98), kBack);
    EXPECT_EQ(host.At(43, 103), kBack);
    EXPECT_EQ(host.At(120, 100), 0x00FFFFFFu);
}

// The markers leave nothing behind in the renderer's state: points of the next frame are drawn
// plain, at their own size and colour.
TEST_F(RenderFrameTest, PointsAfterLineStartMarkersArePlain)
{
    view.showLineEnds = 1;
    AddLine(20.5, 100.5, 220.5, 100.5, 0x00FFFFFF);
    Frame();
    ASSERT_EQ(host.At(40, 102), kYellow);
    f3dPoint pt;
    pt.Set(150.5, 50.5, 0);
    pt.pen.crColor = 0x000000FF;
    store.buffer.ptList.Append(CWirePoint(pt));
    Frame();
    EXPECT_EQ(host.At(150, 50), kRed);
    EXPECT_EQ(host.At(149, 49), kRed);
    EXPECT_EQ(host.At(148, 50), kBack);
}

TEST_F(RenderFrameTest, CirclesAndRectanglesAreOutlines)
{
    f3dCircle* circle = store.buffer.circleList.AppendNode();
    circle->centre.Set(80.5, 100.5, 0);
    circle->radius = 40;
    circle->norm.Set(0, 0, 5); // any length
    circle->pen.crColor = 0x0000FFFF;
    f3dRect* rect = store.buffer.rectList.AppendNode();
    rect->startPt.Set(180.5, 60.5, 0);
    rect->endPt.Set(260.5, 140.5, 0);
    rect->pen.crColor = 0x00FF00FF;
    rect->state = 1; // selected: green and dashed
    Frame();
    EXPECT_TRUE(Near(120, 100, 0x0000FFFF));
    EXPECT_TRUE(Near(80, 140, 0x0000FFFF));
    EXPECT_TRUE(Near(40, 100, 0x0000FFFF));
    EXPECT_EQ(host.At(80, 100), kBack); // not filled
    // The selected rectangle's top side is dashed green: about half of it lit, nothing else.
    int green = 0, back = 0;
    for (int x = 184; x <= 256; ++x) {
        uint32_t c = host.At(x, 140);
        green += c == kGreen;
        back += c == kBack;
    }
    EXPECT_GT(green, 24);
    EXPECT_GT(back, 24);
    EXPECT_EQ(green + back, 73);
    EXPECT_FALSE(Near(220, 100, kGreen, 5));
    EXPECT_FALSE(Near(220, 60, 0x00FF00FF, 3));
}

TEST_F(RenderFrameTest, RawItemsFollowTheCursor)
{
    f3dLine raw(f3dPoint(0.5, 0.5, 0), f3dPoint(60.5, 0.5, 0));
    raw.pen = { 0x00FFFF00, 1, 0 };
    store.rawLines.push_back(raw);
    f3dPoint rawPt(0.5, 20.5, 0);
    rawPt.pen.crColor = 0x00FFFF00;
    store.rawPoints.push_back(rawPt);
    view.rawReference.Set(-10, -10, 0);
    view.rawCursor.Set(90, 40, 0); // shift (100, 50)
    Frame();
    EXPECT_EQ(host.At(130, 50), 0x00FFFF00u);
    EXPECT_EQ(host.At(100, 70), 0x00FFFF00u);
    EXPECT_EQ(host.At(30, 0), kBack);
}

TEST_F(RenderFrameTest, PointVectorIsAnArrowInItsPositionsColour)
{
    PointVectorRec* arrow = store.pointVectors.AppendNode();
    arrow->pos.Set(50.5, 100.5, 0);
    arrow->pos.pen.crColor = 0x0000FFFF;
    arrow->vec.Set(1, 0, 0);
    arrow->len = 100;
    view.scale = 2.0; // cone: radius 4 px, length 16 px
    Frame();
    EXPECT_EQ(host.At(100, 100), 0x0000FFFFu);
    EXPECT_EQ(host.At(160, 100), 0x0000FFFFu); // inside the cone beyond the shaft
    EXPECT_EQ(host.At(152, 102), 0x0000FFFFu);
    EXPECT_EQ(host.At(175, 100), kBack);
}

TEST_F(RenderFrameTest, PolygonFenceInProgressIsAnOutline)
{
    store.fencePts.append(f3dPoint(20.5, 20.5, 0));
    store.fencePts.append(f3dPoint(220.5, 20.5, 0));
    store.fencePts.append(f3dPoint(120.5, 180.5, 0));
    Frame(); // pick shape 1: not drawn
    EXPECT_EQ(host.At(120, 80), kBack);
    EXPECT_TRUE(Near(120, 20, kBack, 0));
    view.pickShape = 4;
    Frame();
    EXPECT_NE(host.At(120, 20), kBack);
    EXPECT_EQ(host.At(120, 80), kBack);
    view.shapeMode = 1; // completed shapes become entities; no fence outline
    Frame();
    EXPECT_EQ(host.At(120, 20), kBack);
}

TEST_F(RenderFrameTest, WireframeFrameRecomputesTheScopeAndStoresMatrices)
{
    scope.VerifyVertex(f3dPoint(5000, 5000, 5000));
    Frame();
    EXPECT_DOUBLE_EQ(scope.fMinX, -250);
    EXPECT_DOUBLE_EQ(scope.fMaxX, 250);
    EXPECT_DOUBLE_EQ(scope.fMinY, -250);
    EXPECT_DOUBLE_EQ(scope.fMaxY, 250);
    EXPECT_EQ(matrices.captureModelView, 0);
    EXPECT_NEAR(matrices.projection[0], 2.0 / W, 1e-7); // OpenGL keeps floats
    EXPECT_NEAR(matrices.projection[5], 2.0 / H, 1e-7);
    EXPECT_DOUBLE_EQ(matrices.projection[12], -1.0);
    EXPECT_DOUBLE_EQ(matrices.modelView[0], 1.0);
    EXPECT_DOUBLE_EQ(matrices.modelView[12], 0.0);

    // The model-view matrix is stored only while the capture flag is set.
    view.rotation[12] = 7;
    Frame();
    EXPECT_DOUBLE_EQ(matrices.modelView[12], 0.0);
    matrices.captureModelView = 1;
    Frame();
    EXPECT_DOUBLE_EQ(matrices.modelView[12], 7.0);
}

// The frame's scope comes from its drawing of the entities: the store's own box, field by field,
// with the rules for a flat box and for a store whose entities do not count.
TEST_F(RenderFrameTest, WireframeFrameScopeIsTheStoresScope)
{
    const auto expectStoresScope = [this](const char* what) {
        SCOPE_STRU expected;
        store.ComputeScope(expected);
        scope.VerifyVertex(f3dPoint(-7000, 7000, 7000)); // the frame starts from an empty box
        Frame();
        EXPECT_EQ(scope.fMinX, expected.fMinX) << what;
        EXPECT_EQ(scope.fMaxX, expected.fMaxX) << what;
        EXPECT_EQ(scope.fMinY, expected.fMinY) << what;
        EXPECT_EQ(scope.fMaxY, expected.fMaxY) << what;
        EXPECT_EQ(scope.fMinZ, expected.fMinZ) << what;
        EXPECT_EQ(scope.fMaxZ, expected.fMaxZ) << what;
    };
    store.buffer.markList.AppendNode()->pos.Set(400, 400, 400);
    store.rawPoints.push_back(f3dPoint(-900, -900, -900));
    expectStoresScope("marks and raw items only");
    f3dPoint pt;
    pt.Set(5.25, 7, -9);
    store.buffer.ptList.Append(CWirePoint(pt));
    expectStoresScope("one point: flat in x and y");
    f3dCircle* circle = store.buffer.circleList.AppendNode();
    circle->centre.Set(100, 120, 30);
    circle->radius = 12.5;
    circle->norm.Set(0, 0, 1);
    expectStoresScope("a point and a circle");
    AddLine(-40.5, 10.5, 60.5, 90.5, 0x00FFFFFF);
    f3dRect* rect = store.buffer.rectList.AppendNode();
    rect->startPt.Set(-60, -30, 2);
    rect->endPt.Set(20, 150, 4);
    rect->thirdPt.Set(1000, 1000, 1000); // carried, not counted
    expectStoresScope("every kind");
    view.displayMode = 2;
    view.wireOverSolid = 1;
    expectStoresScope("wireframe over solids");
}

TEST_F(RenderFrameTest, SolidModeLeavesTheScopeAlone)
{
    scope.VerifyVertex(f3dPoint(1, 2, 3));
    view.displayMode = 2;
    AddLine(10.5, 50.5, 190.5, 50.5, 0x00FFFFFF);
    Frame();
    EXPECT_DOUBLE_EQ(scope.fMinX, 1);
    EXPECT_EQ(host.At(100, 50), kBack); // wireframe is not drawn in solid mode
    view.wireOverSolid = 1;
    Frame();
    EXPECT_EQ(host.At(100, 50), 0x00FFFFFFu);
    EXPECT_DOUBLE_EQ(scope.fMinX, 10.5);
}

TEST_F(RenderFrameTest, AxisIconAndWorkAxes)
{
    view.showAxes = 1;
    Frame();
    // The icon's origin is 100 pixels from the left and 150 from the bottom; x red, y green.
    EXPECT_TRUE(Near(125, 150, kRed));
    EXPECT_TRUE(Near(100, 175, kGreen));
    EXPECT_TRUE(Near(100 + 50 + 18, 150, kRed, 5)); // the letter X beyond the tip

    view.showAxes = 0;
    view.showWorkUcs = 1;
    view.workUcs.origin.Set(200.5, 50.5, 0);
    Frame();
    EXPECT_EQ(host.At(225, 50), kRed);
    EXPECT_TRUE(Near(200, 75, kGreen));
}

// While a picture twice the window's width is rendered tile by tile, the viewport is shifted left
// by a window's width for the second tile: the icon belongs to the picture's corner, so it shows
// in the first tile only.
TEST_F(RenderFrameTest, AxisIconIsNotRepeatedInLaterTiles)
{
    view.showAxes = 1;
    view.viewBox.fMaxX = 2 * W;
    view.clientRight = 2 * W;
    Frame();
    EXPECT_TRUE(Near(125, 150, kRed));
    view.clientLeft = -W;
    view.clientRight = W;
    Frame();
    EXPECT_FALSE(Near(125, 150, kRed, 3));
}
