// CPlankPart outline measures and redesign: rectangle outline, wrapping rectangles, area, edge check.
#include "plankpart_profile_fixture.h"

#include "geometry/entities/rect.h"
#include "model/parts/angle/jgpart.h"
#include "platform/exceptions.h"

#include <cmath>

using profiletest::ProfileTest;

using PlankMeasure = ProfileTest;

TEST_F(PlankMeasure, RectangleAroundTheBolts)
{
    CPlankPart* plate = MakePlate();
    plate->ucs.origin.Set(1000, 0, 0); // bolts are taken into the plate's frame
    AddBolt(plate, f3dPoint(1000, 0, 0), 24);
    AddBolt(plate, f3dPoint(1100, 0, 0), 18);
    EXPECT_EQ(plate->DesignRectProfile(), 1);
    ExpectOutline(plate, { { -40, 40, 1 }, { -40, -40, 1 }, { 130, -40, 1 }, { 130, 40, 1 } });
}

TEST_F(PlankMeasure, RectangleRefusals)
{
    CPlankPart* flat = MakePlate();
    SetOutline(flat, { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 } });
    EXPECT_EQ(flat->DesignRectProfile(), 0); // no bolts
    CPlankPart* bent = MakePlate(2);
    AddBolt(bent, f3dPoint(0, 0, 0));
    EXPECT_EQ(bent->DesignRectProfile(), 0);
    flat->lsRefList->AppendEmpty();
    EXPECT_THROW(flat->DesignRectProfile(), CPtrException);
    EXPECT_EQ(Outline(flat).size(), 3u);
}

TEST_F(PlankMeasure, WrappingRectangles)
{
    CPlankPart* plate = MakePlate();
    const double c = std::cos(GEOM_PI / 6);
    const double s = std::sin(GEOM_PI / 6);
    SetOutline(plate,
        { { 0, 0, 1 }, { 100 * c, 100 * s, 1 }, { 100 * c - 100 * s, 100 * s + 100 * c, 1 },
            { -100 * s, 100 * c, 1 } });
    const f2dRect tight = plate->GetMinWrapRect(0);
    EXPECT_NEAR(tight.startPt.x, 0, 1e-9);
    EXPECT_NEAR(tight.startPt.y, 0, 1e-9);
    EXPECT_NEAR(tight.endPt.x, 100, 1e-9);
    EXPECT_NEAR(tight.endPt.y, 100, 1e-9);
    EXPECT_NEAR(plate->GetMinRectArea(), 10000, 1e-6);
    const f2dRect box = plate->GetMinWrapRect(1);
    EXPECT_NEAR(box.startPt.x, -50, 1e-9);
    EXPECT_NEAR(box.startPt.y, 100 * s + 100 * c, 1e-9);
    EXPECT_NEAR(box.endPt.x, 100 * c, 1e-9);
    EXPECT_NEAR(box.endPt.y, 0, 1e-9);

    // A right triangle: the boxes along all three edges are equal; the first edge wins the tie.
    SetOutline(plate, { { 0, 0, 1 }, { 40, 0, 1 }, { 0, 30, 1 } });
    EXPECT_NEAR(plate->GetMinRectArea(), 1200, 1e-9);
    EXPECT_NEAR(plate->GetMinWrapRect(0).endPt.x, 40, 1e-9);

    CPlankPart* empty = MakePlate();
    EXPECT_EQ(empty->GetMinRectArea(), 0.0);
    const f2dRect none = empty->GetMinWrapRect(0);
    EXPECT_EQ(none.endPt.x, 0);
    EXPECT_EQ(none.endPt.y, 0);
}

// Two plates numbered alike whose outlines differ in the last digits stood on either side of a tie
// of two edges' boxes (394.7 x 200 and 399.9 x 197.4, equal areas) and got different rectangles,
// so one part had two sizes across the documents. A tie within a millionth of the area is won by
// the box with the longer shorter side, on both sides of it.
TEST_F(PlankMeasure, PlatesOnEitherSideOfATieGetOneRectangle)
{
    constexpr double kTieX = -94.71964395335257;
    for (double nudge : { 1e-8, -1e-8, 1e-13, 0.0 }) {
        SCOPED_TRACE(nudge);
        CPlankPart* plate = MakePlate();
        SetOutline(plate, { { 0, 0, 1 }, { 300, 0, 1 }, { 280, 190, 1 }, { kTieX + nudge, 200, 1 } });
        const f2dRect rect = plate->GetMinWrapRect(0);
        EXPECT_NEAR(rect.endPt.x, 300 - kTieX, 1e-6);
        EXPECT_NEAR(rect.endPt.y, 200, 1e-6);
        EXPECT_NEAR(plate->GetMinRectArea(), (300 - kTieX) * 200, 1e-3);
    }
    // Outside the tie the smaller box still wins.
    CPlankPart* plate = MakePlate();
    SetOutline(plate, { { 0, 0, 1 }, { 300, 0, 1 }, { 280, 190, 1 }, { -100, 200, 1 } });
    EXPECT_NEAR(std::min(plate->GetMinWrapRect(0).endPt.y, plate->GetMinWrapRect(0).endPt.x), 197.3, 0.1);
}

TEST_F(PlankMeasure, SignedArea)
{
    CPlankPart* plate = MakePlate();
    SetOutline(plate, { { 0, 0, 1 }, { 100, 0, 1 }, { 100, 50, 1 }, { 0, 50, 1 } });
    EXPECT_NEAR(plate->CalArea(), 5000, 1e-9);
    SetOutline(plate, { { 0, 50, 1 }, { 100, 50, 1 }, { 100, 0, 1 }, { 0, 0, 1 } });
    EXPECT_NEAR(plate->CalArea(), -5000, 1e-9);
    // A concave L and a vertex repeated at the first one's place.
    SetOutline(
        plate, { { 0, 0, 1 }, { 100, 0, 1 }, { 100, 10, 1 }, { 10, 10, 1 }, { 10, 100, 1 }, { 0, 100, 1 } });
    EXPECT_NEAR(plate->CalArea(), 1900, 1e-9);
    SetOutline(plate, { { 0, 0, 1 }, { 100, 0, 1 }, { 0, 0, 1 }, { 0, 50, 1 } });
    EXPECT_NEAR(plate->CalArea(), 0, 1e-9);
    SetOutline(plate, { { 0, 0, 1 }, { 100, 0, 1 } });
    EXPECT_EQ(plate->CalArea(), 0);
}

// An M20 bolt (edge distance 30) with tolerance 2 passes 29 mm from an edge and fails at 27; at a
// corner the distance to the corner counts; outside the outline fails.
TEST_F(PlankMeasure, EdgeDistanceCheck)
{
    struct Case {
        f3dPoint bolt;
        int pass;
    };
    const Case cases[] = {
        { f3dPoint(100, 29, 0), 1 },
        { f3dPoint(100, 27, 0), 0 },
        { f3dPoint(171, 100, 0), 1 },
        { f3dPoint(173, 100, 0), 0 },
        { f3dPoint(220, 100, 0), 0 },
        { f3dPoint(100, 100, 0), 1 },
    };
    for (const Case& c : cases) {
        CPlankPart* plate = MakePlate();
        SetOutline(plate, { { 0, 0, 1 }, { 200, 0, 1 }, { 200, 200, 1 }, { 0, 200, 1 } });
        AddBolt(plate, c.bolt);
        EXPECT_EQ(plate->CheckLsEdgeSpace(2), c.pass) << c.bolt.x << "," << c.bolt.y;
    }
    CPlankPart* few = MakePlate();
    AddBolt(few, f3dPoint(0, 0, 0));
    EXPECT_EQ(few->CheckLsEdgeSpace(0), 1);
}

// An outline that crosses itself (a spike from the top edge down through the bottom one, as a
// misplaced bend vertex cuts a slit) fails, though the bolt stands clear of every edge; the same
// outline without the spike passes.
TEST_F(PlankMeasure, EdgeCheckFailsAnOutlineThatCrossesItself)
{
    CPlankPart* plate = MakePlate();
    SetOutline(plate, { { 0, 0, 1 }, { 400, 0, 1 }, { 400, 400, 1 }, { 0, 400, 1 } });
    AddBolt(plate, f3dPoint(100, 300, 0));
    EXPECT_EQ(plate->CheckLsEdgeSpace(0), 1);
    SetOutline(plate, { { 0, 0, 1 }, { 400, 0, 1 }, { 400, 400, 1 }, { 200, -50, 1 }, { 0, 400, 1 } });
    EXPECT_EQ(plate->CheckLsEdgeSpace(0), 0);
}

// A three-face plate with a cut: the bend point closes the region between the cut pair.
TEST_F(PlankMeasure, EdgeCheckOfACutThreeFacePlate)
{
    CPlankPart* plate = MakePlate(3);
    plate->EditBends().huoQuPoint.Set(0, 0, 0);
    SetOutline(plate,
        { { 0, -100, 2 }, { 100, -100, 2 }, { 100, 0, 12 }, { 100, 100, 1 }, { 0, 100, 13 }, { -100, 100, 3 },
            { -100, 0, 3 } });
    // Near the bend point, inside the region with it, outside the region without it.
    AddBolt(plate, f3dPoint(40, 40, 0));
    EXPECT_EQ(plate->CheckLsEdgeSpace(0), 1);
    AddBolt(plate, f3dPoint(-40, -40, 0));
    EXPECT_EQ(plate->CheckLsEdgeSpace(0), 0);
}

TEST_F(PlankMeasure, ReDesignBuildsTheFrameFromTheRecords)
{
    CJgPart* jg = tower.Jg.Add(true);
    jg->startPos.Set(0, 0, 0);
    jg->endPos.Set(0, 1000, 0);
    CPlankPart* plate = MakePlate();
    plate->EditDesignRecords().datumPoint.datum_pos_style = 0;
    plate->EditDesignRecords().datumPoint.pos.Set(10, 20, 30);
    plate->EditDesignRecords().normDesign.vector.Set(0, 0, 1);
    plate->EditDesignRecords().normDesign.bManual = 1;
    plate->datumJgHandle = jg->handle;
    plate->ucs.axis_x.Set(0, 0, 1);
    plate->ucs.axis_z.Set(1, 0, 0);
    AddBolt(plate, f3dPoint(110, 70, 30));
    EXPECT_EQ(plate->ReDesign(), 1);
    const UCS_STRU& u = plate->ucs;
    EXPECT_NEAR(u.axis_y.y, 1, 1e-12);
    EXPECT_NEAR(u.axis_x.x, 1, 1e-12);
    EXPECT_NEAR(u.axis_z.z, 1, 1e-12);
    EXPECT_NEAR(u.origin.z, 30, 1e-12);
    ExpectOutline(plate, { { 70, 80, 1 }, { 70, 20, 1 }, { 130, 20, 1 }, { 130, 80, 1 } });
    // A second bolt at the same point changes nothing of the outline.
    AddBolt(plate, f3dPoint(110, 70, 30), 16);
    plate->vertexList.Empty();
    EXPECT_EQ(plate->ReDesign(), 1);
    ExpectOutline(plate, { { 70, 80, 1 }, { 70, 20, 1 }, { 130, 20, 1 }, { 130, 80, 1 } });

    // Without the datum angle y comes from inters_vec: perpendicular to z.
    plate->datumJgHandle = 0x7777;
    EXPECT_EQ(plate->ReDesign(), 1);
    EXPECT_NEAR(plate->ucs.axis_y * plate->ucs.axis_z, 0, 1e-12);
    EXPECT_NEAR(plate->ucs.axis_y.mod(), 1, 1e-12);
}

// A plate read from a file has empty design records: it keeps its frame and bent normal, and only
// its outline is rebuilt (with the minimum corner angle of the settings, 80 by default).
TEST_F(PlankMeasure, ReDesignOfAPlateFromAFileKeepsItsFrame)
{
    EXPECT_EQ(sys.minPlankEdgeAngle, 80);
    CPlankPart* plate = MakePlate(2);
    plate->ucs.origin.Set(500, 600, 700);
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 100, 0), f3dPoint(0, 0, 0));
    plate->EditBends().huoQuNorm[0].Set(-1, 0, 0);
    AddBolt(plate, f3dPoint(500, 600, 700));
    AddBolt(plate, f3dPoint(500 - 100, 600, 700));
    AddBolt(plate, f3dPoint(500, 600 + 100, 700));
    EXPECT_EQ(plate->ReDesign(), 1);
    EXPECT_NEAR(plate->ucs.origin.x, 500, 1e-12);
    EXPECT_NEAR(plate->ucs.axis_z.z, 1, 1e-12);
    EXPECT_NEAR(plate->Bends().huoQuNorm[0].x, -1, 1e-12);
    // Three bolts with right-angle and 45-degree corners: two chamfers and a point.
    EXPECT_EQ(Outline(plate).size(), 5u);

    sys.minPlankEdgeAngle = 0;
    EXPECT_EQ(plate->ReDesign(), 1);
    EXPECT_EQ(Outline(plate).size(), 3u);
    sys.minPlankEdgeAngle = 80;
}

TEST_F(PlankMeasure, ReDesignOfAThreeFacePlateLeavesTheOutline)
{
    CPlankPart* plate = MakePlate(3);
    SetOutline(plate, { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 } });
    plate->EditDesignRecords().huoQuNormDesign[0].vector.Set(0, 1, 0);
    plate->EditDesignRecords().huoQuNormDesign[0].bManual = 1;
    EXPECT_EQ(plate->ReDesign(), 0);
    EXPECT_NEAR(plate->Bends().huoQuNorm[0].y, 1, 1e-12);
    EXPECT_EQ(Outline(plate).size(), 3u);
}
