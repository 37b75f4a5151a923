// The plate drawing record: outline, extents and outline dimensions of flat and bent plates, hole
// rays and their spacings, bend zones, notes and marks, the three-face plate's notch, and the
// coordinate tables of the card form.
#include "plugin_fixture.h"

#include "cadplugin/partmap/plank_part_map.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "platform/exceptions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace plugintest;

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

struct PlankMapTest : ::testing::Test {
    PlankMapTest()
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
    }
    ~PlankMapTest() override
    {
        PluginTower().Empty();
        g_sysSetPara.SetDefaults();
    }
    CPlankPart* Plate(std::initializer_list<std::array<double, 3>> vertices, int faces = 1)
    {
        CPlankPart* plate = PluginTower().Plank.Add(true);
        plate->ucs.axis_x = f3dPoint(1, 0, 0);
        plate->ucs.axis_y = f3dPoint(0, 1, 0);
        plate->ucs.axis_z = f3dPoint(0, 0, 1);
        plate->faceCount = faces;
        for (const auto& v : vertices) {
            f3dPoint* p = plate->vertexList.append(v[0], v[1], 0);
            p->feature = int32_t(v[2]);
        }
        return plate;
    }
    CLsPart* Bolt(CPlankPart* plate, double x, double y, uint32_t rays, int diameter = 20)
    {
        CLsPart* bolt = PluginTower().Ls.Add(true);
        bolt->SetDiameter(diameter);
        bolt->SetWorkNorm(f3dPoint(0, 0, 1));
        bolt->SetBasePoint(f3dPoint(x, y, 0));
        bolt->rayNoWord = rays;
        plate->lsRefList->Append(bolt, 0);
        return bolt;
    }
    // A plate bent once along y = bendY: base face below, face 2 above, turned by angle about x.
    CPlankPart* TwoFace(double y0, double bendY, double y1, double angleDeg, int radius, double x0 = 0, double x1 = 100)
    {
        CPlankPart* plate = Plate({ { x0, y0, 1 }, { x1, y0, 1 }, { x1, bendY, 12 }, { x1, y1, 2 }, { x0, y1, 2 },
                                    { x0, bendY, 12 } },
                                  2);
        plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(x0, bendY, 0), f3dPoint(x1, bendY, 0));
        plate->EditBends().huoQuLine[0].feature = radius;
        const double a = angleDeg / 180 * std::numbers::pi;
        plate->EditBends().huoQuNorm[0] = f3dPoint(0, -std::sin(a), std::cos(a));
        return plate;
    }
    std::vector<f3dLine> LinesOfKind(const CPlankPartMap& map, int kind)
    {
        std::vector<f3dLine> found;
        for (const f3dLine& line : map.lines)
            if (line.feature == kind)
                found.push_back(line);
        return found;
    }
};

struct DimCase {
    double x, y, angle, dist; // the dimension line's place: x for vertical, y for horizontal ones
};

void ExpectDims(const std::vector<SIZE_DIM_STRU>& dims, const std::vector<DimCase>& expected)
{
    ASSERT_EQ(dims.size(), expected.size());
    for (size_t i = 0; i < dims.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(dims[i].angle, expected[i].angle, 1e-12);
        EXPECT_DOUBLE_EQ(dims[i].dist, expected[i].dist);
        if (expected[i].angle == 0)
            EXPECT_DOUBLE_EQ(dims[i].dimLinePos.y, expected[i].y);
        else
            EXPECT_DOUBLE_EQ(dims[i].dimLinePos.x, expected[i].x);
    }
}

} // namespace

TEST_F(PlankMapTest, FlatRectangleIsMeasuredBelowAboveAndFromTheLeft)
{
    g_sysSetPara.DimPlankOutline = 1;
    CPlankPart* plate = Plate({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 50, 1 }, { 0, 50, 1 } });
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    EXPECT_EQ(LinesOfKind(map, PLANK_LINE_OUTLINE).size(), 4u);
    // Bottom edge below at -80, right edge on the left at -80 (the left edge is on the extreme
    // line itself), top edge above at 130; no right dimension.
    ExpectDims(map.outlineDims, { { 0, -80, 0, 100 }, { -80, 0, kHalfPi, 50 }, { 0, 130, 0, 100 } });
    EXPECT_DOUBLE_EQ(map.mapRect.startPt.x, 0);
    EXPECT_DOUBLE_EQ(map.mapRect.startPt.y, 50);
    EXPECT_DOUBLE_EQ(map.mapRect.endPt.x, 100);
    EXPECT_DOUBLE_EQ(map.mapRect.endPt.y, 0);
    // The first of the two longest edges: the bottom one, along +x.
    EXPECT_DOUBLE_EQ(map.longEdgeMid.x, 50);
    EXPECT_DOUBLE_EQ(map.longEdgeMid.y, 0);
    EXPECT_DOUBLE_EQ(map.longEdgeAngle, 0);
}

TEST_F(PlankMapTest, TheFrameOriginAlwaysLiesInsideTheExtents)
{
    g_sysSetPara.DimPlankOutline = 1;
    CPlankPart* plate = Plate({ { 20, 10, 1 }, { 120, 10, 1 }, { 120, 60, 1 }, { 20, 60, 1 } });
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    EXPECT_DOUBLE_EQ(map.mapRect.startPt.x, 0);
    EXPECT_DOUBLE_EQ(map.mapRect.endPt.y, 0);
    for (const SIZE_DIM_STRU& dim : map.outlineDims) {
        if (dim.angle == 0 && dim.dimLinePos.y < 0) {
            EXPECT_DOUBLE_EQ(dim.dimLinePos.y, -80);
        }
        if (dim.angle != 0 && dim.dimLinePos.x < 0) {
            EXPECT_DOUBLE_EQ(dim.dimLinePos.x, -80);
        }
    }
}

TEST_F(PlankMapTest, BentBuildersDimensionEveryEdgeOnEverySideItPasses)
{
    g_sysSetPara.DimPlankOutline = 1;
    CPlankPart* plate = Plate({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 50, 1 }, { 0, 50, 1 } }, 2);
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 25, 0), f3dPoint(100, 25, 0));
    plate->EditBends().huoQuNorm[0] = f3dPoint(0, 0, 1);
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    // The bottom edge on top and the left edge on the left measured the top and right edges'
    // stretches a second time, their texts one over the other: each stretch of a side is
    // dimensioned once.
    ExpectDims(map.outlineDims, { { 0, 130, 0, 100 }, { 0, -80, 0, 100 }, { -80, 0, kHalfPi, 50 },
                                  { 180, 0, kHalfPi, 50 } });
}

TEST_F(PlankMapTest, AnExtentOfExactlyOneIsNotDimensioned)
{
    g_sysSetPara.DimPlankOutline = 1;
    CPlankPart* plate = Plate({ { 0, 0, 1 }, { 1, 0, 1 }, { 1, 50, 1 }, { 0, 50, 1 } });
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    for (const SIZE_DIM_STRU& dim : map.outlineDims)
        EXPECT_DOUBLE_EQ(dim.dist, 50);
}

TEST_F(PlankMapTest, FaceCountsOutsideOneToThreeBuildNothingButAFoldedPlateIsAlwaysBuilt)
{
    for (int faces : { 0, 4 }) {
        CPlankPartMap map;
        EXPECT_FALSE(map.Create(Plate({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 50, 1 } }, faces)));
        EXPECT_TRUE(map.lines.empty());
    }
    CPlankPart* folded = Plate({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 50, 1 } }, 1);
    folded->designType = 5;
    folded->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 20, 0), f3dPoint(100, 20, 0));
    folded->EditBends().huoQuLine[1] = f3dLine(f3dPoint(20, 0, 0), f3dPoint(20, 50, 0));
    CPlankPartMap map;
    EXPECT_TRUE(map.Create(folded));
    EXPECT_EQ(LinesOfKind(map, PLANK_LINE_BEND).size(), 2u);
}

TEST_F(PlankMapTest, HolesGoToEveryRayOfTheirWordAndKeepTheirClearance)
{
    CPlankPart* plate = Plate({ { 0, 0, 1 }, { 200, 0, 1 }, { 200, 100, 1 }, { 0, 100, 1 } });
    CLsPart* bolt = Bolt(plate, 50, 40, 0b101, 16);
    bolt->holeDIncrement = 1.5;
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    ASSERT_EQ(map.lsRays.size(), 2u);
    EXPECT_EQ(map.lsRays[0].rayNo, 1);
    EXPECT_EQ(map.lsRays[1].rayNo, 3);
    ASSERT_EQ(map.holes.size(), 1u);
    EXPECT_DOUBLE_EQ(map.holes[0].radius, 8);
    EXPECT_EQ(map.holes[0].feature, 15);
    EXPECT_DOUBLE_EQ(map.holes[0].centre.x, 50);
    EXPECT_DOUBLE_EQ(map.holes[0].centre.y, 40);
}

TEST_F(PlankMapTest, RayPointsAreKeptInOrderAlongTheRay)
{
    CPlankPartMap map;
    const f3dPoint left(0, 0, 0), middle(50, 0, 0), right(100, 0, 0);
    map.AddLsRayPoint(middle, 1);
    map.AddLsRayPoint(left, 1);
    map.AddLsRayPoint(right, 1); // before the start of middle -> left: goes first
    ASSERT_EQ(map.lsRays[0].pts.size(), 3u);
    EXPECT_DOUBLE_EQ(map.lsRays[0].pts[0].x, 100);
    EXPECT_DOUBLE_EQ(map.lsRays[0].pts[1].x, 50);
    EXPECT_DOUBLE_EQ(map.lsRays[0].pts[2].x, 0);

    // A hole on a known one meets both neighbouring segments at an end: it is appended.
    CPlankPartMap again;
    for (double x : { 0.0, 40.0, 100.0, 40.0 })
        again.AddLsRayPoint(f3dPoint(x, 0, 0), 2);
    again.CreateRayLsDims();
    ASSERT_EQ(again.rayLsDims.size(), 3u);
    EXPECT_DOUBLE_EQ(again.rayLsDims[0].dist, 40);
    EXPECT_DOUBLE_EQ(again.rayLsDims[1].dist, 60);
    EXPECT_DOUBLE_EQ(again.rayLsDims[2].dist, 60); // from 100 back to 40
    EXPECT_DOUBLE_EQ(again.rayLsDims[0].dimLinePos.x, 20);
    // One ray alone draws no ray line; two rays draw each.
    f3dLine line;
    EXPECT_FALSE(again.GetLsRayLine(0, &line));
    again.AddLsRayPoint(f3dPoint(0, 10, 0), 3);
    again.AddLsRayPoint(f3dPoint(0, 90, 0), 3);
    ASSERT_TRUE(again.GetLsRayLine(1, &line));
    EXPECT_DOUBLE_EQ(line.endPt.y, 90);
}

TEST_F(PlankMapTest, ARadiusOfZeroDrawsTheBendLineWithoutItsZone)
{
    CPlankPart* plate = TwoFace(-50, 0, 50, 90, 0, -50, 50);
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    EXPECT_EQ(LinesOfKind(map, PLANK_LINE_OUTLINE).size(), 6u);
    EXPECT_TRUE(LinesOfKind(map, PLANK_LINE_BEND_ZONE).empty());
    const std::vector<f3dLine> bend = LinesOfKind(map, PLANK_LINE_BEND);
    ASSERT_EQ(bend.size(), 1u);
    // The chord of the circle of half the larger side (50) about the frame origin.
    EXPECT_NEAR(bend[0].startPt.x, -50, 1e-9);
    EXPECT_NEAR(bend[0].endPt.x, 50, 1e-9);
    // Along +x: the note 2 toward +y, read along +x, the mark shifted back by 22.
    ASSERT_EQ(map.huoQuTexts.size(), 1u);
    EXPECT_EQ(map.huoQuTexts[0].text, "外曲90.0°");
    EXPECT_NEAR(map.huoQuTexts[0].pos.x, 0, 1e-9);
    EXPECT_NEAR(map.huoQuTexts[0].pos.y, 2, 1e-9);
    EXPECT_GT(map.huoQuTexts[0].dir.x, 0);
    EXPECT_DOUBLE_EQ(map.huoQuMarks[0].shift, -22.0);
    EXPECT_NEAR(map.huoQuMarks[0].faceDir.y, -1, 1e-9); // the base face lies below
}

TEST_F(PlankMapTest, ARightAngleBendOfRadiusTenUsesUpFourPointTwoNineMillimetres)
{
    CPlankPart* plate = TwoFace(-50, 0, 50, 90, 10, -50, 50);
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    const std::vector<f3dLine> zone = LinesOfKind(map, PLANK_LINE_BEND_ZONE);
    ASSERT_EQ(zone.size(), 2u);
    const double c = 20 - 10 * std::numbers::pi / 2; // 4.292
    EXPECT_NEAR(zone[0].startPt.y, -c / 2, 1e-9); // 2.146 toward the base face
    EXPECT_NEAR(zone[1].startPt.y, c / 2, 1e-9);
}

TEST_F(PlankMapTest, AShallowBendOfRadiusOneHasNoZone)
{
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(TwoFace(-50, 0, 50, 30, 1, -50, 50)));
    EXPECT_TRUE(LinesOfKind(map, PLANK_LINE_BEND_ZONE).empty());
    EXPECT_EQ(map.huoQuTexts[0].text, "外曲30.0°");
}

TEST_F(PlankMapTest, ABendFartherThanHalfThePlateKeepsItsOutlineSegmentAndItsNoteReadsLeftToRight)
{
    // Bend at y = 60 beyond the circle of 50: the segment from (100, 60) to (0, 60), along -x.
    CPlankPart* plate = TwoFace(0, 60, 100, 45, 0);
    plate->EditBends().huoQuNorm[0] = f3dPoint(0, std::sin(std::numbers::pi / 4), std::cos(std::numbers::pi / 4));
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    const std::vector<f3dLine> bend = LinesOfKind(map, PLANK_LINE_BEND);
    ASSERT_EQ(bend.size(), 1u);
    EXPECT_DOUBLE_EQ(bend[0].startPt.x, 100);
    EXPECT_DOUBLE_EQ(bend[0].endPt.x, 0);
    const ALIGN_TEXT_STRU& note = map.huoQuTexts[0];
    EXPECT_EQ(note.text, "内曲45.0°"); // the face turns toward the base face's side
    EXPECT_NEAR(note.pos.x, 50, 1e-9);
    EXPECT_NEAR(note.pos.y, 62, 1e-9);
    EXPECT_GT(note.dir.x, 0);
    EXPECT_DOUBLE_EQ(map.huoQuMarks[0].shift, 2.0);
    // The mark's bent-face line lies in the drawing plane.
    for (const f3dLine& line : map.huoQuMarks[0].line)
        EXPECT_NEAR(line.endPt.z, 0, 1e-9);
    EXPECT_GT(map.GetMapRect().endPt.x, 0);
}

TEST_F(PlankMapTest, AThreeFacePlateDrawsItsBendPointCrossAndNotchInsteadOfTheEdgeBetweenItsBentFaces)
{
    CPlankPart* plate = Plate({ { -50, -50, 1 }, { 50, -50, 1 }, { 50, 0, 1 }, { 50, 40, 3 }, { 10, 50, 3 },
                                { -10, 50, 2 }, { -50, 40, 2 }, { -50, 0, 1 } },
                              3);
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(-50, 0, 0), f3dPoint(0, 0, 0));
    plate->EditBends().huoQuLine[1] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(50, 0, 0));
    plate->EditBends().huoQuNorm[0] = plate->EditBends().huoQuNorm[1] = f3dPoint(0, 0, 1);
    plate->EditBends().huoQuPoint = f3dPoint(0, 0, 0);
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    // 7 outline edges, the cross, 2 notch lines; and the two bend lines.
    EXPECT_EQ(LinesOfKind(map, PLANK_LINE_OUTLINE).size(), 11u);
    EXPECT_EQ(LinesOfKind(map, PLANK_LINE_BEND).size(), 2u);
    for (const f3dLine& line : map.lines)
        EXPECT_FALSE(line.startPt.x == 10 && line.endPt.x == -10) << "the edge between the bent faces";
    const f3dLine& notch = map.lines[map.lines.size() - 1];
    EXPECT_DOUBLE_EQ(notch.endPt.x, -10);
    // A bend of 0 degrees: the normal along z is an outer bend.
    EXPECT_EQ(map.huoQuTexts[0].text, "外曲0.0°");

    CPlankPart* reversed = Plate({ { -50, 0, 1 }, { -50, 40, 2 }, { -10, 50, 2 }, { 10, 50, 3 }, { 50, 40, 3 },
                                   { 50, 0, 1 } },
                                 3);
    reversed->EditBends().huoQuLine[0] = plate->Bends().huoQuLine[0];
    reversed->EditBends().huoQuLine[1] = plate->Bends().huoQuLine[1];
    reversed->EditBends().huoQuNorm[0] = reversed->EditBends().huoQuNorm[1] = f3dPoint(0, 0, 1);
    CPlankPartMap broken;
    try {
        broken.Create(reversed);
        FAIL() << "no error";
    } catch (const CString& text) {
        EXPECT_STREQ(text.GetString(), "三面的连接板数据错误");
    }
    EXPECT_EQ(broken.huoQuTexts.size(), 2u); // both bends are in the record, the holes are not
}

TEST_F(PlankMapTest, ABoltReferenceWithoutItsBoltStopsTheBuild)
{
    CPlankPart* plate = Plate({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 50, 1 } });
    plate->lsRefList->AppendEmpty();
    CPlankPartMap map;
    EXPECT_THROW(map.Create(plate), CPtrException);
    EXPECT_EQ(map.lines.size(), 3u);
}

// A hole 12.25 from the corner (both ways): the bolt table gave "12.2" (the C library rounds a tie to even)
// where every other document, the angle's NC data among them, rounds a hole's position half away
// from zero.
TEST_F(PlankMapTest, TheBoltTableRoundsAHolesCoordinatesAsEveryDocument)
{
    g_sysSetPara.CreatePartCard = 1;
    g_sysSetPara.GenDecarlCoord = 1;
    g_sysSetPara.GenPolarCoord = 0;
    CPlankPart* plate = Plate({ { 0, 0, 1 }, { 100, 0, 1 }, { 100, 50, 1 }, { 0, 50, 1 } });
    Bolt(plate, 12.25, 12.25, 1);
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    ASSERT_EQ(map.lsTable.GetRowsNum(), 2);
    std::vector<std::string> row;
    for (int c = 0; c < map.lsTable.GetColumnsNum(); ++c) {
        const char* text = map.lsTable.GetGridAt(1, c)->Content.GetString();
        row.push_back(text ? text : "");
    }
    EXPECT_EQ(std::count(row.begin(), row.end(), "12.3"), 2) << "x and y, 12.25 each: " << row[2] << " " << row[3];
    EXPECT_EQ(std::count(row.begin(), row.end(), "12.2"), 0);
    g_sysSetPara.SetDefaults();
}

TEST_F(PlankMapTest, CardFormTablesGiveCoordinatesFromTheExtentsCorner)
{
    g_sysSetPara.CreatePartCard = 1;
    g_sysSetPara.GenPolarCoord = 1;
    CPlankPart* plate = Plate({ { -20, -10, 1 }, { 80, -10, 1 }, { 80, 40, 1 }, { -20, 40, 1 } });
    Bolt(plate, 0, 0, 1);
    Bolt(plate, 30, 30, 1, 16);
    CPlankPartMap map;
    ASSERT_TRUE(map.Create(plate));
    ASSERT_EQ(map.lsTable.GetColumnsNum(), 7);
    ASSERT_EQ(map.lsTable.GetRowsNum(), 3);
    auto cell = [](CFormatTable& t, int r, int c) { const char* text = t.GetGridAt(r, c)->Content.GetString();
        return std::string(text ? text : ""); };
    EXPECT_EQ(cell(map.lsTable, 0, 5), "α(度)");
    EXPECT_EQ(cell(map.lsTable, 1, 1), "M20");
    EXPECT_EQ(cell(map.lsTable, 1, 2), "20.0");
    EXPECT_EQ(cell(map.lsTable, 1, 3), "10.0");
    EXPECT_EQ(cell(map.lsTable, 1, 4), "0.0"); // the hole at the pole
    EXPECT_EQ(cell(map.lsTable, 1, 5), "0.0");
    EXPECT_EQ(cell(map.lsTable, 2, 4), "42.4");
    EXPECT_EQ(cell(map.lsTable, 2, 5), "45.0");
    EXPECT_EQ(cell(map.lsTable, 2, 6), "A");
    double high = 0;
    map.lsTable.GetRowHigh(0, high);
    EXPECT_DOUBLE_EQ(high, 5); // (int)(2.5 + 3)
    map.lsTable.GetRowHigh(1, high);
    EXPECT_DOUBLE_EQ(high, 4);
    // Vertex table: four vertices, then the pole.
    ASSERT_EQ(map.vertexTable.GetRowsNum(), 6);
    EXPECT_EQ(cell(map.vertexTable, 2, 1), "100.0");
    EXPECT_EQ(cell(map.vertexTable, 5, 0), "A");
    EXPECT_EQ(cell(map.vertexTable, 5, 1), "20.0");
    // Labels: holes 1, 2, vertices 1..4, the pole.
    ASSERT_EQ(map.huoQuTexts.size(), 7u);
    EXPECT_EQ(map.huoQuTexts[1].text, "2");
    EXPECT_DOUBLE_EQ(map.huoQuTexts[1].pos.x, 35);
    EXPECT_EQ(map.huoQuTexts[6].text, "A");

    g_sysSetPara.GenDecarlCoord = 0;
    g_sysSetPara.GenPolarCoord = 0;
    CPlankPartMap plain;
    ASSERT_TRUE(plain.Create(plate));
    EXPECT_EQ(plain.lsTable.GetColumnsNum(), 2);
    EXPECT_EQ(cell(plain.lsTable, 1, 0), "");
    EXPECT_EQ(plain.vertexTable.GetRowsNum(), 0);
    EXPECT_EQ(plain.huoQuTexts.size(), 6u); // still numbered
}
