// Face drawing systems fitted to a segment's angles, and the bolt lines of an angle's drawn leg.
#include "face_tower.h"

#include "model/parts/bolt/lspart.h"
#include "platform/exceptions.h"

using namespace facetest;

namespace {

void ExpectAxes(const UCS_STRU& ucs, f3dPoint x, f3dPoint y, f3dPoint z)
{
    EXPECT_TRUE(Near(ucs.axis_x, x) && std::fabs(ucs.axis_x.z - x.z) < 1e-9) << ucs.axis_x.x << "," << ucs.axis_x.y << "," << ucs.axis_x.z;
    EXPECT_TRUE(Near(ucs.axis_y, y) && std::fabs(ucs.axis_y.z - y.z) < 1e-9) << ucs.axis_y.x << "," << ucs.axis_y.y << "," << ucs.axis_y.z;
    EXPECT_TRUE(Near(ucs.axis_z, z) && std::fabs(ucs.axis_z.z - z.z) < 1e-9) << ucs.axis_z.x << "," << ucs.axis_z.y << "," << ucs.axis_z.z;
    EXPECT_EQ(ucs.origin, f3dPoint());
}

} // namespace

// The fitted axes are of unit length: d x X alone is shorter when d leans towards X, and would
// shrink the drawing across the face.
TEST_F(FaceTower, TheFrontFaceNeedsTwoAnglesTheSideFaceOne)
{
    // an inclined angle: from (0,-500,0) to (300,-200,1000)
    CJgPart* inclined = Angle(Node(0, -500, 0), Node(300, -200, 1000), "SZQ", 1);
    CHandleList<CJgPart*> one;
    one.Append(inclined);
    UCS_STRU ucs;
    GetFrontFaceUcs(ucs, one);
    ExpectAxes(ucs, f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));
    GetSideFaceUcs(ucs, one);
    // d = (300, 300, 1000)/|d|, z = d x (0,-1,0) = (1000, 0, -300)/|d| turned to x >= 0, y = z x X
    const double k = std::sqrt(1000.0 * 1000 + 300 * 300);
    ExpectAxes(ucs, f3dPoint(0, -1, 0), f3dPoint(-300 / k, 0, -1000 / k), f3dPoint(1000 / k, 0, -300 / k));

    CHandleList<CJgPart*> two;
    two.Append(inclined);
    two.Append(j1);
    GetFrontFaceUcs(ucs, two);
    // d x (1,0,0) = (0, 1000, -300)/|d'| with |d'| over (300,300,1000): y = z x X
    const double m = std::sqrt(300.0 * 300 + 300 * 300 + 1000 * 1000);
    const double zy = 1000 / m, zz = -300 / m, n = std::sqrt(zy * zy + zz * zz);
    ExpectAxes(ucs, f3dPoint(1, 0, 0), f3dPoint(0, zz / n, -zy / n), f3dPoint(0, zy / n, zz / n));
}

TEST_F(FaceTower, AnglesAlongTheFaceAxisOrNoneGiveTheFixedAxes)
{
    CHandleList<CJgPart*> none;
    UCS_STRU ucs;
    GetSideFaceUcs(ucs, none);
    ExpectAxes(ucs, f3dPoint(0, -1, 0), f3dPoint(0, 0, -1), f3dPoint(1, 0, 0));
    CHandleList<CJgPart*> alongX;
    alongX.Append(Angle(n1, n2, "SZQ", 1));
    alongX.Append(Angle(n3, n4, "SZQ", 1));
    GetFrontFaceUcs(ucs, alongX);
    ExpectAxes(ucs, f3dPoint(1, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1));
    CHandleList<CJgPart*> alongY;
    alongY.Append(Angle(n1, n1b, "SZ1", 1));
    GetSideFaceUcs(ucs, alongY);
    ExpectAxes(ucs, f3dPoint(0, -1, 0), f3dPoint(0, 0, -1), f3dPoint(1, 0, 0));
    // the vertical legs of the front face: the plain front view
    CHandleList<CJgPart*> legs;
    legs.Append(j1);
    legs.Append(j2);
    GetFrontFaceUcs(ucs, legs);
    ExpectAxes(ucs, f3dPoint(1, 0, 0), f3dPoint(0, 0, -1), f3dPoint(0, 1, 0));
}

TEST_F(FaceTower, BoltsJoinALineWithinOneOfItsGaugeAndTwoHundredOfItsEnds)
{
    // j1 runs up z from (-500,-500,0); its X leg lies along +x in the face plane
    auto bolt = [&](double g, double z) {
        CLsPart* ls = tower.Ls.Add(true);
        ls->SetWorkNorm(f3dPoint(0, -1, 0));
        ls->SetBasePoint(f3dPoint(-500 + g, -500, z));
        CLsRef ref;
        ref.pLs = ls;
        return ref;
    };
    CJgStruDrawing drawing(j1);
    EXPECT_EQ(drawing.AppendLsAxisLine(bolt(45, 300)), 1);
    AXIS_LINE_STRU line;
    ASSERT_TRUE(drawing.GetAxisLine(0, line));
    EXPECT_EQ(line.start, f3dPoint(45, 0, 275));
    EXPECT_EQ(line.end, f3dPoint(45, 0, 330));
    EXPECT_NEAR(line.gauge, 45, 1e-9);
    EXPECT_TRUE(Near(line.dimStart, f3dPoint(-455, -500, 340)) && line.dimStart.z == 340);
    EXPECT_EQ(line.dimEnd, f3dPoint(-500, -500, 340));
    EXPECT_EQ(line.dimLinePos, f3dPoint(-477.5, -500, 350));
    // 0.8 off the gauge line, 150 further: joins without a margin
    EXPECT_EQ(drawing.AppendLsAxisLine(bolt(45.8, 450)), 0);
    ASSERT_TRUE(drawing.GetAxisLine(0, line));
    EXPECT_EQ(line.start.z, 275);
    EXPECT_EQ(line.end.z, 450);
    // 250 beyond the line's end: a new line
    EXPECT_EQ(drawing.AppendLsAxisLine(bolt(45, 700)), 1);
    EXPECT_EQ(drawing.GetAxisLineCount(), 2);
    EXPECT_FALSE(drawing.GetAxisLine(2, line));
    EXPECT_FALSE(drawing.GetAxisLine(-1, line));
    drawing.AxisLinesToWorld();
    ASSERT_TRUE(drawing.GetAxisLine(1, line));
    EXPECT_EQ(line.start, f3dPoint(-455, -500, 675));
    CLsRef empty;
    EXPECT_THROW(drawing.AppendLsAxisLine(empty), CPtrException);
    drawing.EmptyAxisLines();
    EXPECT_EQ(drawing.GetAxisLineCount(), 0);
    CJgStruDrawing nothing(nullptr);
    EXPECT_EQ(nothing.ucs.axis_z, f3dPoint());
}

TEST_F(FaceTower, AxisLinesOffTheLegGaugeAreDrawnAndUnusualGaugesDimensioned)
{
    InitDrawingLayers();
    SetCurLayer("DIMLINE");
    CJgStruDrawing drawing(j1);
    for (double g : { 55.0, 45.0, 30.0 }) {
        CLsPart* ls = tower.Ls.Add(true);
        ls->SetWorkNorm(f3dPoint(0, -1, 0));
        ls->SetBasePoint(f3dPoint(-500 + g, -500, 500));
        CLsRef ref;
        ref.pLs = ls;
        drawing.AppendLsAxisLine(ref);
    }
    UCS_STRU front;
    front.origin = f3dPoint();
    GetFaceDrawAxes(front, true);
    const int libGauges[4] = { 55, 45, 0, 0 };
    g_entSelSet.Reset();
    DrawJgAxisLine(GetModelSpaceRecord(), front, 10, drawing, libGauges, 55, false);
    EXPECT_EQ(host.Db().Header().clayer, "DIMLINE");
    std::vector<Drawn> lines = OfKind(DrawnEntities(host.Db()), "LINE");
    // 45 and 30 are off the leg gauge; each from z - 25 to z + 30, 2 drawing units longer each way
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].layer, "ESPECIALAXISLINE");
    EXPECT_EQ(lines[0].tag, 0u);
    EXPECT_TRUE(Near(lines[0].a, f3dPoint(-45.5, -47.5 + 2)));
    EXPECT_TRUE(Near(lines[0].b, f3dPoint(-45.5, -53 - 2)));
    EXPECT_TRUE(Near(lines[1].a, f3dPoint(-47, -45.5)));
    // only 30 matches no library gauge
    int dims = 0;
    host.Db().ForEachEntity(host.Db().ModelSpace(), [&](const cad::Entity& e) {
        if (auto* d = dynamic_cast<const cad::Dimension*>(&e)) {
            ++dims;
            EXPECT_EQ(d->text, "30");
        }
    });
    EXPECT_EQ(dims, 1);
}
