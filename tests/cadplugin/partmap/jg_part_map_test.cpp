// The straight angle's drawing record on angles built in the plug-in's tower: length modulation,
// holes and chains, gauge lines, cut shapes of both ends, the grid of cells.
#include "plugin_fixture.h"

#include "cadplugin/partmap/jg_part_map.h"
#include "cadplugin/partmap/part_map_grid.h"
#include "platform/exceptions.h"

#include <cmath>
#include <cstring>

using namespace plugintest;

namespace {

struct JgMap : ::testing::Test {
    JgMap()
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
        g_sysSetPara.ModulateLongJg = 0;
    }
    ~JgMap() override
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
    }
    CTower& tower = PluginTower();

    // An angle 100 x 10 along z from 0 to length: the X leg along +x, the Y leg along +y.
    CJgPart* Angle(double length)
    {
        CJgPart* jg = tower.Jg.Add(true);
        std::strcpy(jg->partNo, "101");
        jg->startPos = f3dPoint(0, 0, 0);
        jg->endPos = f3dPoint(0, 0, length);
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        return jg;
    }
    // A bolt z along the angle, g from the ridge on leg 0 (X) or 1 (Y).
    CLsPart* Bolt(CJgPart* jg, int leg, double z, double g, int diameter = 20)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetDiameter(diameter);
        bolt->SetWorkNorm(leg == 0 ? jg->GetWingNormX() : jg->GetWingNormY());
        bolt->SetBasePoint(leg == 0 ? f3dPoint(g, 0, z) : f3dPoint(0, g, z));
        jg->lsRefList->Append(bolt, 0);
        return bolt;
    }
};

} // namespace

TEST(ModulateSpace, ShortSameLegGapsWidenLongGapsShrink)
{
    g_sysSetPara.SetDefaults(); // threshold 80
    struct Case {
        double space;
        bool sameLeg;
        double drawn;
    } cases[] = {
        { 1080, false, 80 + std::pow(1000.0, 0.8) }, // about 331.19
        { -1080, false, -(80 + std::pow(1000.0, 0.8)) },
        { 40, true, 58 },
        { 40, false, 40 },
        { 70, false, 70 },
        { 80, false, 80 },
        { 0.3, true, 0.3 },
        { 0.5, true, 54.05 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(ModulateSpace(c.space, c.sameLeg), c.drawn, 1e-9) << c.space;
    EXPECT_NEAR(ModulateSpace(1080, false), 331.19, 0.01);
}

TEST_F(JgMap, NullAngleFailsAndBentAngleBuildsNothing)
{
    CJgPartMap empty;
    EXPECT_FALSE(empty.Create(nullptr));
    CJgPart* bent = Angle(1000);
    bent->classFlags = JG_CLASS_BENT;
    Bolt(bent, 0, 100, 45);
    CJgPartMap map;
    EXPECT_TRUE(map.Create(bent));
    EXPECT_EQ(map.GetXHoleCount() + map.GetStartContourCount() + map.GetSizeDimCount(), 0);
}

TEST_F(JgMap, WithoutModulationTheChainsCarryTrueDistancesAndEndAtTheLength)
{
    CJgPart* jg = Angle(1200);
    Bolt(jg, 0, 1140.6, 45);
    Bolt(jg, 0, 60.3, 45);
    Bolt(jg, 0, 60.3, 75); // same station: a second circle, no second chain point
    Bolt(jg, 1, 100, 45);
    CJgPartMap map;
    ASSERT_TRUE(map.Create(jg));
    EXPECT_DOUBLE_EQ(map.length, 1200);
    EXPECT_DOUBLE_EQ(map.ModulateX(map.length), 1200);
    ASSERT_EQ(map.GetXHoleCount(), 3);
    ASSERT_EQ(map.GetYHoleCount(), 1);
    f3dCircle hole;
    ASSERT_TRUE(map.GetXHole(&hole, 0));
    EXPECT_NEAR(hole.centre.x, 60.3, 1e-9);
    EXPECT_NEAR(hole.radius, 10, 1e-9);
    ASSERT_TRUE(map.GetXHole(&hole, 2));
    EXPECT_NEAR(hole.centre.x, 1140.6, 1e-9);
    EXPECT_NEAR(hole.centre.y, -45, 1e-9);
    map.GetYHole(&hole, 0);
    EXPECT_NEAR(hole.centre.y, 45, 1e-9);

    // X chain: 60.3 exact, 1080.3 above the threshold as the labels print it (1140.6 - 60.3, tenths
    // as in the NC data), then 59.4 to the end.
    ASSERT_EQ(map.GetSizeDimCount(), 5);
    const double xDists[] = { 60.3, 1080.3, 1200 - 1140.6 };
    for (int i = 0; i < 3; ++i) {
        SIZE_DIM_STRU dim;
        map.GetSizeDim(i, &dim);
        EXPECT_NEAR(dim.dist, xDists[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(dim.dimEnd.y, -105);
        EXPECT_DOUBLE_EQ(dim.dimLinePos.y, -110);
    }
    SIZE_DIM_STRU last;
    map.GetSizeDim(2, &last);
    EXPECT_DOUBLE_EQ(last.dimEnd.x, 1200);
    SIZE_DIM_STRU yDim;
    map.GetSizeDim(3, &yDim);
    EXPECT_DOUBLE_EQ(yDim.dist, 100); // 100 > 80, labels 0 and 100 agree
    EXPECT_DOUBLE_EQ(yDim.dimEnd.y, 105);

    ASSERT_EQ(map.GetPosLabelCount(), 5);
    POS_LABEL_STRU label;
    map.GetPosLabel(2, &label);
    EXPECT_DOUBLE_EQ(label.dist, 1200);
    EXPECT_EQ(label.below, 1);
    map.GetPosLabel(4, &label);
    EXPECT_DOUBLE_EQ(label.dist, 1200);
    EXPECT_EQ(label.below, 0);
    EXPECT_DOUBLE_EQ(label.pos.y, 120);

    // Gauge lines: -45 (two stations), -75, +45.
    ASSERT_EQ(map.GetZhunJuLineCount(), 3);
    DRAW_LINE_STRU gauge;
    map.GetZhunJuLine(0, &gauge);
    EXPECT_NEAR(gauge.lineStart.y, -45, 1e-9);
    EXPECT_NEAR(gauge.lineStart.x, 60.3, 1e-9); // widened to the later hole
    EXPECT_NEAR(gauge.lineEnd.x, 1140.6 + 30, 1e-9);
    EXPECT_NEAR(gauge.dimStart.x, 1140.6 + 40, 1e-9); // the dimension stays at the first hole
    EXPECT_NEAR(gauge.dist, 45, 1e-9);
    EXPECT_FALSE(map.GetZhunJuLine(3, &gauge));
    EXPECT_FALSE(map.GetSizeDim(-1, &yDim));
    EXPECT_DOUBLE_EQ(yDim.dist, 100); // untouched
}

TEST_F(JgMap, GaugeRowsWithinOneMillimetreShareALine)
{
    CJgPartMap map;
    EXPECT_TRUE(map.AddZhunJuLine(f3dPoint(100, -45)));
    EXPECT_FALSE(map.AddZhunJuLine(f3dPoint(200, -45.6)));
    EXPECT_TRUE(map.AddZhunJuLine(f3dPoint(300, -46.5)));
    EXPECT_EQ(map.GetZhunJuLineCount(), 2);
}

TEST_F(JgMap, ModulationShortensLongGapsAndWidensShortOnes)
{
    g_sysSetPara.ModulateLongJg = 1;
    CJgPart* jg = Angle(1200);
    Bolt(jg, 0, 60, 45);
    Bolt(jg, 0, 100, 45);  // 40 on the same leg: drawn 58
    Bolt(jg, 1, 140, 45);  // 40 to the other leg: drawn 40
    Bolt(jg, 1, 1140, 45); // 460 and 540 beyond the threshold, each leg change
    Bolt(jg, 2 /* along no leg */, 600, 0);
    tower.Ls.GetTail()->SetWorkNorm(f3dPoint(0, 0, 1));
    CJgPartMap map;
    ASSERT_TRUE(map.Create(jg));
    EXPECT_EQ(map.lsStations.size(), 5u); // the bolt on no leg still counts for the modulation
    EXPECT_EQ(map.GetXHoleCount() + map.GetYHoleCount(), 4);
    EXPECT_DOUBLE_EQ(map.ModulateX(0), 0);
    EXPECT_DOUBLE_EQ(map.ModulateX(30), 30);
    EXPECT_DOUBLE_EQ(map.ModulateX(100), 60 + 58);
    EXPECT_DOUBLE_EQ(map.ModulateX(140), 60 + 58 + 40);
    const double to1140 = 60 + 58 + 40 + (80 + std::pow(380.0, 0.8)) + (80 + std::pow(460.0, 0.8));
    EXPECT_NEAR(map.ModulateX(1140), to1140, 1e-9);
    EXPECT_NEAR(map.ModulateX(1200), to1140 + 60, 1e-9);
    f3dLine edge;
    ASSERT_TRUE(map.GetOutlineEdge(&edge, 4));
    EXPECT_NEAR(edge.endPt.x, to1140 + 60, 1e-9);
    // The texts stay true: the last label shows the length.
    POS_LABEL_STRU label;
    map.GetPosLabel(map.GetPosLabelCount() - 1, &label);
    EXPECT_DOUBLE_EQ(label.dist, 1200);
}

TEST_F(JgMap, WithoutBoltsTheModulatedAngleIsDrawn200Long)
{
    g_sysSetPara.ModulateLongJg = 1;
    CJgPartMap map;
    ASSERT_TRUE(map.Create(Angle(5000)));
    EXPECT_DOUBLE_EQ(map.ModulateX(map.length), 200);
    CJgPartMap zero; // a zero length stays finite
    ASSERT_TRUE(zero.Create(Angle(0)));
    EXPECT_DOUBLE_EQ(zero.ModulateX(0), 0);
    EXPECT_TRUE(std::isfinite(zero.outlinePt[1].x));
}

TEST_F(JgMap, ABoltReferenceWithoutItsBoltRaises)
{
    CJgPart* jg = Angle(1000);
    jg->lsRefList->AppendEmpty();
    CJgPartMap map;
    EXPECT_THROW(map.Create(jg), CPtrException);
}

TEST_F(JgMap, PlainEndsAreOneLineAcrossBothLegs)
{
    CJgPartMap map;
    map.Create(Angle(1000));
    ASSERT_EQ(map.GetStartContourCount(), 1);
    ASSERT_EQ(map.GetEndContourCount(), 1);
    f3dLine line;
    map.GetEndContourLine(&line, 0);
    EXPECT_EQ(line.startPt, f3dPoint(1000, 100, 0));
    EXPECT_EQ(line.endPt, f3dPoint(1000, -100, 0));
    for (int i = 0; i < 5; ++i) {
        map.GetOutlineEdge(&line, i);
        EXPECT_EQ(line.feature, (i == 1 || i == 3) ? 1 : 0);
    }
    EXPECT_FALSE(map.GetOutlineEdge(&line, 5));
}

TEST_F(JgMap, CutLegShapesAtBothEndsAndTheirDimensions)
{
    CJgPart* jg = Angle(1200);
    for (int end = 0; end < 2; ++end) {
        jg->cutWingSide[end] = 1;
        jg->cutWing[end] = { 30, 20, 50 }; // L, W, H
    }
    CJgPartMap map;
    map.Create(jg);
    EXPECT_EQ(map.outlinePt[4], f3dPoint(30, 0, 0));
    EXPECT_EQ(map.outlinePt[6], f3dPoint(30, -10, 0));
    EXPECT_EQ(map.outlinePt[8], f3dPoint(50, -100, 0));
    EXPECT_NEAR(map.outlinePt[2].x, 15, 1e-9); // the slope from (30, 0) to (0, 20) at y = T
    EXPECT_EQ(map.outlinePt[5], f3dPoint(1170, 0, 0));
    EXPECT_NEAR(map.outlinePt[3].x, 1185, 1e-9);
    EXPECT_EQ(map.outlinePt[9], f3dPoint(1150, -100, 0));
    EXPECT_EQ(map.GetStartContourCount(), 4); // three cut lines and the plain Y leg
    EXPECT_EQ(map.GetEndContourCount(), 4);
    // The six cut dimensions, then the length: without a hole the angle had no length at all.
    ASSERT_EQ(map.GetSizeDimCount(), 7);
    SIZE_DIM_STRU dim;
    map.GetSizeDim(6, &dim);
    EXPECT_DOUBLE_EQ(dim.dist, 1200);
    EXPECT_DOUBLE_EQ(dim.dimStart.x, 0);
    EXPECT_DOUBLE_EQ(dim.dimEnd.x, 1200);
    map.GetSizeDim(2, &dim);
    EXPECT_DOUBLE_EQ(dim.dist, 20);
    EXPECT_DOUBLE_EQ(dim.dimLinePos.x, -20);
    map.GetSizeDim(5, &dim);
    EXPECT_DOUBLE_EQ(dim.dimLinePos.x, 1220);
    map.GetSizeDim(4, &dim);
    EXPECT_DOUBLE_EQ(dim.dimEnd.x, 1170);
    EXPECT_DOUBLE_EQ(dim.dimLinePos.y, -20);

    g_sysSetPara.PartMapStyle = 1; // the customer style: the same lines, no cut dimensions
    CJgPartMap customer;
    customer.Create(jg);
    EXPECT_EQ(customer.GetStartContourCount(), 4);
    EXPECT_EQ(customer.GetSizeDimCount(), 1); // the length alone
}

TEST_F(JgMap, ACutLegWithoutRootWidthKeepsTheThicknessCorner)
{
    CJgPart* jg = Angle(1000);
    jg->cutWingSide[0] = 1;
    jg->cutWing[0] = { 30, 0, 50 };
    CJgPartMap map;
    map.Create(jg);
    EXPECT_EQ(map.outlinePt[2], f3dPoint(0, 10, 0));
}

TEST_F(JgMap, CutAnglesOnBothLegs)
{
    CJgPart* jg = Angle(1000);
    const double cut[] = { 40, 20, 30, 15 }; // X L, X W, Y L, Y W
    std::copy(cut, cut + 4, jg->cutAngle);
    CJgPartMap map;
    map.Create(jg);
    EXPECT_EQ(map.outlinePt[8], f3dPoint(40, -100, 0));
    EXPECT_EQ(map.outlinePt[0], f3dPoint(30, 100, 0));
    EXPECT_EQ(map.GetStartContourCount(), 4);
    ASSERT_EQ(map.GetSizeDimCount(), 5); // the four cuts and the length of an angle without holes
    const double dists[] = { 20, 40, 15, 30, 1000 };
    for (int i = 0; i < 5; ++i) {
        SIZE_DIM_STRU dim;
        map.GetSizeDim(i, &dim);
        EXPECT_DOUBLE_EQ(dim.dist, dists[i]) << i;
    }
}

TEST_F(JgMap, TheMapRectCoversDimensionsLabelsAndOutline)
{
    CJgPart* jg = Angle(1000);
    Bolt(jg, 0, 500, 45);
    CJgPartMap map;
    map.Create(jg);
    const f2dRect rect = map.GetMapRect(5);
    EXPECT_DOUBLE_EQ(rect.startPt.x, 0);
    EXPECT_DOUBLE_EQ(rect.endPt.x, 1000);
    EXPECT_DOUBLE_EQ(rect.startPt.y, 100);
    EXPECT_DOUBLE_EQ(rect.endPt.y, -110 - 6 * 2.5 * 5);
}

TEST(PartMapGrid, CellsFillColumnsOrRows)
{
    g_sysSetPara.SetDefaults();
    const f3dPoint byColumn[] = { { 0, 0 }, { 0, -165 }, { 0, -330 }, { 0, -495 }, { 250, 0 }, { 250, -165 } };
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(GetPartMapCellOrigin(i), byColumn[i]) << i;
    EXPECT_EQ(GetPartMapCellOrigin(-1), f3dPoint(0, 0));
    g_sysSetPara.CardLayoutBaseRow = 0;
    EXPECT_EQ(GetPartMapCellOrigin(4), f3dPoint(0, -165));
    EXPECT_EQ(GetPartMapCellOrigin(3), f3dPoint(750, 0));
    g_sysSetPara.PartRowsN = 0; // counts as one cell per row
    EXPECT_EQ(GetPartMapCellOrigin(2), f3dPoint(0, -330));
    g_sysSetPara.SetDefaults();
}
