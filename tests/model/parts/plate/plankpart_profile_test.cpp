// CPlankPart::DesignProfile: strips, hulls with cut corners, faces of bolts, bend crossings, refusals.
#include "plankpart_profile_fixture.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/entities/line2d.h"
#include "model/parts/plate/plankpart_profile.h"
#include "platform/exceptions.h"

#include <cmath>

using profiletest::ProfileTest;

namespace {

// Distance of a point from the infinite line through a and b.
double LineDistance(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    return std::fabs((px - ax) * dy - (py - ay) * dx) / std::hypot(dx, dy);
}

} // namespace

using DesignProfile = ProfileTest;

TEST_F(DesignProfile, OneBoltGivesASquare)
{
    CPlankPart* plate = MakePlate();
    AddBolt(plate, f3dPoint(100, 50, 0));
    EXPECT_EQ(plate->DesignProfile(80), 1);
    ExpectOutline(plate, { { 70, 80, 1 }, { 70, 20, 1 }, { 130, 20, 1 }, { 130, 80, 1 } });
    EXPECT_NEAR(plate->CalArea(), 3600, 1e-9);
}

TEST_F(DesignProfile, CollinearBoltsGiveAStrip)
{
    CPlankPart* plate = MakePlate();
    AddBolt(plate, f3dPoint(0, 0, 0), 16);
    AddBolt(plate, f3dPoint(80, 0, 0), 16);
    EXPECT_EQ(plate->DesignProfile(80), 1);
    ExpectOutline(plate, { { -25, 25, 1 }, { -25, -25, 1 }, { 105, -25, 1 }, { 105, 25, 1 } });

    // Later bolts beyond either end move that end; one between changes nothing.
    CPlankPart* other = MakePlate();
    for (double x : { 0.0, 100.0, 50.0, -40.0 })
        AddBolt(other, f3dPoint(x, 0, 0));
    EXPECT_EQ(other->DesignProfile(80), 1);
    ExpectOutline(other, { { -70, 30, 1 }, { -70, -30, 1 }, { 130, -30, 1 }, { 130, 30, 1 } });
}

// The strip follows the line of the bolts, its first side to the left of the direction S -> E.
TEST_F(DesignProfile, SlantedStripAndMixedSizes)
{
    CPlankPart* plate = MakePlate();
    AddBolt(plate, f3dPoint(0, 0, 0), 24);
    AddBolt(plate, f3dPoint(60, 80, 0), 12);
    EXPECT_EQ(plate->DesignProfile(80), 1);
    // g = (0.6, 0.8), f = (-0.8, 0.6); rS = 40, rE = 20.
    ExpectOutline(plate,
        { { -24 - 32, -32 + 24, 1 }, { -24 + 32, -32 - 24, 1 }, { 72 + 16, 96 - 12, 1 },
            { 72 - 16, 96 + 12, 1 } },
        1e-9);
}

// Three M20 bolts: the hull (0, 0), (100, 0), (0, 100); the 45-degree corners are cut by chamfers
// tangent to their circles (two points each), the right angle at (0, 0) gives (-30, -30), last.
TEST_F(DesignProfile, SharpCornersAreCutByChamfers)
{
    CPlankPart* plate = MakePlate();
    AddBolt(plate, f3dPoint(0, 0, 0));
    AddBolt(plate, f3dPoint(100, 0, 0));
    AddBolt(plate, f3dPoint(0, 100, 0));
    EXPECT_EQ(plate->DesignProfile(80), 1);
    const auto v = Outline(plate);
    ASSERT_EQ(v.size(), 5u);
    EXPECT_NEAR(v[4].x, -30, 1e-9);
    EXPECT_NEAR(v[4].y, -30, 1e-9);
    // The chamfer at (100, 0) starts on the line y = -30 and ends on the slanted tangent.
    EXPECT_NEAR(v[0].y, -30, 1e-9);
    EXPECT_NEAR(v[1].x + v[1].y, 100 + 30 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(LineDistance(100, 0, v[0].x, v[0].y, v[1].x, v[1].y), 30, 1e-9);
    // The chamfer at (0, 100) runs from the slanted tangent to the line x = -30.
    EXPECT_NEAR(v[2].x + v[2].y, 100 + 30 * std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(v[3].x, -30, 1e-9);
    EXPECT_NEAR(LineDistance(0, 100, v[2].x, v[2].y, v[3].x, v[3].y), 30, 1e-9);
    EXPECT_GT(plate->CalArea(), 0); // counter-clockwise
    EXPECT_EQ(plate->CheckLsEdgeSpace(1e-6), 1);

    // With no minimum angle every corner is a single point.
    EXPECT_EQ(plate->DesignProfile(0), 1);
    EXPECT_EQ(Outline(plate).size(), 3u);
}

// The start circle is the lowest; the walk goes counter-clockwise and skips circles inside the hull.
TEST_F(DesignProfile, HullKeepsEveryBoltInside)
{
    CPlankPart* plate = MakePlate();
    const double pts[][2] = { { 50, 50 }, { 0, 100 }, { 120, 10 }, { 100, 150 }, { 10, 0 }, { 60, 90 } };
    for (const auto& p : pts)
        AddBolt(plate, f3dPoint(p[0], p[1], 0), 16);
    EXPECT_EQ(plate->DesignProfile(80), 1);
    EXPECT_GT(plate->CalArea(), 0);
    EXPECT_EQ(plate->CheckLsEdgeSpace(1e-6), 1);
    // The lowest bolt's circle touches the first edge's line from above.
    const auto v = Outline(plate);
    EXPECT_NEAR(LineDistance(10, 0, v.back().x, v.back().y, v[0].x, v[0].y), 25, 1e-6);
}

// A bolt's circle inside another's has no common tangent with it: it is passed over. The hull is
// then the two other circles, and the outline their strip, as wide as the larger circle.
TEST_F(DesignProfile, CircleInsideAnotherIsPassedOver)
{
    CPlankPart* plate = MakePlate();
    AddBolt(plate, f3dPoint(0, 0, 0), 24);
    AddBolt(plate, f3dPoint(5, 1, 0), 12);
    AddBolt(plate, f3dPoint(0, 200, 0), 20);
    EXPECT_EQ(plate->DesignProfile(80), 1);
    ExpectOutline(plate, { { -40, -40, 1 }, { 40, -40, 1 }, { 40, 240, 1 }, { -40, 240, 1 } });
    EXPECT_EQ(plate->CheckLsEdgeSpace(0.01), 1);
}

// Refusals keep the outline as it was: three faces, no bolts.
TEST_F(DesignProfile, RefusalsKeepTheOldOutline)
{
    CPlankPart* plate = MakePlate();
    SetOutline(plate, { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 } });
    EXPECT_EQ(plate->DesignProfile(80), 0);
    EXPECT_EQ(Outline(plate).size(), 3u);

    CPlankPart* three = MakePlate(3);
    AddBolt(three, f3dPoint(0, 0, 0));
    SetOutline(three, { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 } });
    EXPECT_EQ(three->DesignProfile(80), 0);
    EXPECT_EQ(Outline(three).size(), 3u);
}

// A bolt at the point of an earlier one is dropped and the outline designed around the rest, with
// the larger edge distance at that point: a strip for two points, a hull for three; two bolts at
// one point alone give the one-bolt square.
TEST_F(DesignProfile, TwoBoltsAtOnePointCountOnce)
{
    CPlankPart* strip = MakePlate();
    SetOutline(strip, { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 } });
    AddBolt(strip, f3dPoint(0, 0, 0), 16);
    AddBolt(strip, f3dPoint(100, 0, 0));
    AddBolt(strip, f3dPoint(0, 0, 0)); // M20 where the M16 stands: its 30 holds both
    EXPECT_EQ(strip->DesignProfile(80), 1);
    ExpectOutline(strip, { { -30, 30, 1 }, { -30, -30, 1 }, { 130, -30, 1 }, { 130, 30, 1 } });

    CPlankPart* hull = MakePlate();
    AddBolt(hull, f3dPoint(0, 0, 0));
    AddBolt(hull, f3dPoint(100, 0, 0));
    AddBolt(hull, f3dPoint(100, 0, 0));
    AddBolt(hull, f3dPoint(0, 100, 0));
    EXPECT_EQ(hull->DesignProfile(0), 1);
    EXPECT_EQ(Outline(hull).size(), 3u);
    EXPECT_EQ(hull->CheckLsEdgeSpace(0.01), 1);

    CPlankPart* square = MakePlate();
    AddBolt(square, f3dPoint(100, 50, 0));
    AddBolt(square, f3dPoint(100, 50, 0), 12);
    EXPECT_EQ(square->DesignProfile(80), 1);
    ExpectOutline(square, { { 70, 80, 1 }, { 70, 20, 1 }, { 130, 20, 1 }, { 130, 80, 1 } });
}

TEST_F(DesignProfile, LostBoltThrowsBeforeTouchingTheOutline)
{
    CPlankPart* plate = MakePlate();
    SetOutline(plate, { { 0, 0, 1 }, { 10, 0, 1 }, { 0, 10, 1 } });
    AddBolt(plate, f3dPoint(0, 0, 0));
    plate->lsRefList->AppendEmpty();
    EXPECT_THROW(plate->DesignProfile(80), CPtrException);
    EXPECT_EQ(Outline(plate).size(), 3u);
}

// A two-face plate bent about the y axis, its flap (x > 0 unfolded) up: a bolt on the base face and
// one on the flap 60 up give a strip across the bend line, with a bend vertex where each long edge
// crosses it.
class TwoFaceProfile : public ProfileTest {
protected:
    CPlankPart* MakeBent(const UCS_STRU& frame)
    {
        CPlankPart* plate = MakePlate(2);
        plate->ucs = frame;
        plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 0, 0), f3dPoint(0, 100, 0)); // the wrong way round
        f3dPoint n(-1, 0, 0);
        plate->EditBends().huoQuNorm[0] = World(frame, n, false);
        AddBolt(plate, World(frame, f3dPoint(-100, 50, 0), true), 20, World(frame, f3dPoint(0, 0, 1), false));
        AddBolt(plate, World(frame, f3dPoint(0, 50, 60), true), 20, World(frame, f3dPoint(-1, 0, 0), false));
        return plate;
    }

    static f3dPoint World(const UCS_STRU& f, const f3dPoint& p, bool point)
    {
        f3dPoint w = p.x * f.axis_x + p.y * f.axis_y + p.z * f.axis_z;
        return point ? f.origin + w : w;
    }
};

TEST_F(TwoFaceProfile, StripAcrossTheBendGetsBendVertices)
{
    UCS_STRU world;
    world.axis_x.Set(1, 0, 0);
    world.axis_y.Set(0, 1, 0);
    world.axis_z.Set(0, 0, 1);
    // The same plate in the world frame and in a frame turned and moved: the bend line's direction
    // (plate frame) is compared with the bend axis (world) in one frame, so both come out alike.
    UCS_STRU turned;
    turned.axis_x.Set(0, 1, 0);
    turned.axis_y.Set(0, 0, 1);
    turned.axis_z.Set(1, 0, 0);
    turned.origin.Set(500, -300, 2000);
    for (const UCS_STRU& frame : { world, turned }) {
        CPlankPart* plate = MakeBent(frame);
        EXPECT_EQ(plate->DesignProfile(80), 1);
        ExpectOutline(plate,
            { { -130, 80, 1 }, { -130, 20, 1 }, { 0, 20, 12 }, { 90, 20, 2 }, { 90, 80, 2 }, { 0, 80, 12 } },
            1e-6);
    }
}

// A bolt whose normal makes equal angles with the base normal and the bent normal stays on face 1.
TEST_F(TwoFaceProfile, TieBetweenFacesGoesToTheBaseFace)
{
    CPlankPart* plate = MakePlate(2);
    plate->EditBends().huoQuLine[0] = f3dLine(f3dPoint(0, 100, 0), f3dPoint(0, 0, 0));
    plate->EditBends().huoQuNorm[0].Set(-1, 0, 0);
    const double s = std::sqrt(0.5);
    AddBolt(plate, f3dPoint(-50, 50, 0), 20, f3dPoint(-s, 0, s));
    EXPECT_EQ(plate->DesignProfile(80), 1);
    for (const auto& v : Outline(plate))
        EXPECT_EQ(v.face, 1);
}

TEST(PlankProfileHelpers, OuterTangentOnTheRight)
{
    f2dLine t;
    EXPECT_NEAR(CalCirTangentAngle(0, 0, 30, 100, 0, 30, t), 0, 1e-12);
    EXPECT_NEAR(t.startPt.x, 0, 1e-9);
    EXPECT_NEAR(t.startPt.y, -30, 1e-9);
    EXPECT_NEAR(t.endPt.x, 100, 1e-9);
    EXPECT_NEAR(t.endPt.y, -30, 1e-9);
    // Going left, the right side is above.
    EXPECT_NEAR(CalCirTangentAngleOfCircles(f2dCircle(20, 100, 0), f2dCircle(20, 0, 0), t), GEOM_PI, 1e-12);
    EXPECT_NEAR(t.startPt.y, 20, 1e-9);
    // One circle inside the other: none, and t is left alone.
    EXPECT_EQ(CalCirTangentAngle(0, 0, 40, 5, 0, 20, t), -1.0);
    EXPECT_NEAR(t.startPt.y, 20, 1e-9);
}

TEST(PlankProfileHelpers, EdgeDistancesByDiameter)
{
    const int cases[][3]
        = { { 12, 20, 20 }, { 16, 25, 25 }, { 20, 30, 30 }, { 24, 40, 40 }, { 18, 40, 30 }, { 30, 40, 30 } };
    for (const auto& c : cases) {
        EXPECT_EQ(PlankLsEdgeDistance(c[0]), c[1]) << c[0];
        EXPECT_EQ(PlankRectEdgeDistance(c[0]), c[2]) << c[0];
    }
}
