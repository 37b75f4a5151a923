// Leg-normal design: kept, by the other leg, by a reference angle and a near normal; the messages
// of loops and conflicts, cycles through other angles, the plane normal of two lines and the
// removal of an opened or closed leg angle.
#include "legnorm_fixture.h"

#include "model/parts/angle/jgpart_legnorm.h"

namespace {

using legnormtest::TowerTest;

CString WithHandle(const char* format, uint32_t handle)
{
    CString text;
    text.Format(format, handle);
    return text;
}

const char* const kLoopText = "角钢0X%X肢法线X\\Y肢互相依附,肢法线计算错误";
const char* const kXConflictText = "角钢0X%X--X肢法线设计依据角钢与近似法线相冲突,肢法线计算可能不准!";
const char* const kYConflictText = "角钢0X%X--Y肢法线设计依据角钢与近似法线相冲突,肢法线计算可能不准!";
const char* const kCycleText = "角钢0X%X肢法线经其它角钢循环依附自身,肢法线计算错误";

// J is vertical from (0,0,0) to (0,0,1000); the reference angle R runs along +x from the origin,
// so the plane of the two has the normal (0,1,0) by CalFaceNormByLines.
class LegNorm : public TowerTest {
protected:
    void SetUp() override
    {
        j = VerticalJg();
        r = Jg(Node(0, 0, 0), Node(1000, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, -1, 0));
        j->isModified = 0;
        j->EditNormXDesign().refJgHandle = r->handle;
        j->EditNormYDesign().refJgHandle = r->handle;
    }

    CJgPart* j = nullptr;
    CJgPart* r = nullptr;
};

TEST_F(LegNorm, SpecifiedNormalKeepsItsDirection)
{
    j->EditNormXDesign().specified = 1;
    j->normX.Set(0, -3, 3); // made unit and perpendicular to the member axis
    j->DesignWingNormX();
    EXPECT_POINT_NEAR(j->normX, 0, -1, 0);
    EXPECT_EQ(j->NormXDesign().specified, 1);
    EXPECT_EQ(j->isModified, 1);
    EXPECT_EQ(j->normCalCount, 0);
    EXPECT_TRUE(ui.Messages().empty());
}

struct NearCase {
    bool xLeg;
    f3dPoint nearNorm;
    f3dPoint expected;
};

TEST_F(LegNorm, ByReferenceAngleOnTheNearNormalsSide)
{
    const NearCase cases[] = {
        { true, { 0, 1, 0 }, { 0, 1, 0 } },
        { true, { 0, -1, 0 }, { 0, -1, 0 } }, // opposite side: reversed
        { true, { 0, -0.1, 5 }, { 0, -1, 0 } }, // only the side counts
        { true, { 0, 0, 0 }, { 0, 1, 0 } },
        { false, { 0, -1, 0 }, { 0, -1, 0 } },
        { false, { 0.2, 3, 0 }, { 0, 1, 0 } },
    };
    for (const NearCase& c : cases) {
        j->normX.Set(1, 0, 0);
        j->normY.Set(1, 0, 0);
        CJgNormPara& design = c.xLeg ? j->EditNormXDesign() : j->EditNormYDesign();
        design.nearNorm = c.nearNorm;
        design.specified = 0;
        if (c.xLeg)
            j->DesignWingNormX();
        else
            j->DesignWingNormY();
        const f3dPoint got = c.xLeg ? j->normX : j->normY;
        EXPECT_NEAR(got.x, c.expected.x, 1e-12);
        EXPECT_NEAR(got.y, c.expected.y, 1e-12);
        EXPECT_NEAR(got.z, c.expected.z, 1e-12);
        EXPECT_EQ(design.specified, 0);
    }
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(j->normCalCount, 0);
}

TEST_F(LegNorm, XFollowsTheYLegDesignedByReference)
{
    j->normX.Set(5, 5, 0);
    j->EditNormXDesign().byOtherWing = 1;
    j->EditNormYDesign().nearNorm.Set(0, -1, 0);
    j->DesignWingNormX();
    EXPECT_POINT_NEAR(j->normY, 0, -1, 0);
    EXPECT_POINT_NEAR(j->normX, 1, 0, 0); // unit(end - start) x normY
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(j->normCalCount, 0);
}

TEST_F(LegNorm, YFollowsTheXLegDesignedByReference)
{
    j->EditNormYDesign().byOtherWing = 1;
    j->EditNormXDesign().nearNorm.Set(0, 1, 0);
    j->DesignWingNormY();
    EXPECT_POINT_NEAR(j->normX, 0, 1, 0);
    EXPECT_POINT_NEAR(j->normY, 1, 0, 0); // normX x unit(end - start)
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LegNorm, BothLegsFollowingEachOtherShowTheMessageOnce)
{
    j->EditNormXDesign().byOtherWing = 1;
    j->EditNormYDesign().byOtherWing = 1;
    for (bool xFirst : { true, false }) {
        ui.ClearEvents();
        if (xFirst)
            j->DesignWingNormX();
        else
            j->DesignWingNormY();
        ASSERT_EQ(ui.Messages().size(), 1u) << xFirst;
        EXPECT_EQ(ui.Messages()[0], WithHandle(kLoopText, j->handle));
        EXPECT_EQ(j->normCalCount, 0);
        // The inner legs derive from the unchanged normals: the right-angled legs stay.
        EXPECT_POINT_NEAR(j->normX, 0, -1, 0);
        EXPECT_POINT_NEAR(j->normY, -1, 0, 0);
    }
}

TEST_F(LegNorm, MissingReferenceTakesTheNearNormalOnce)
{
    j->EditNormXDesign().refJgHandle = 0x999;
    j->EditNormXDesign().nearNorm.Set(0, -2, 0);
    j->DesignWingNormX();
    EXPECT_EQ(j->normX.x, 0.0); // stored as given, not made unit
    EXPECT_EQ(j->normX.y, -2.0);
    EXPECT_EQ(j->NormXDesign().specified, 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], WithHandle(kXConflictText, j->handle));
    // Designing again keeps it without a message.
    j->DesignWingNormX();
    EXPECT_POINT_NEAR(j->normX, 0, -1, 0);
    EXPECT_EQ(ui.Messages().size(), 1u);

    j->EditNormYDesign().refJgHandle = 0;
    j->EditNormYDesign().nearNorm.Set(-1, 0, 0);
    j->DesignWingNormY();
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[1], WithHandle(kYConflictText, j->handle));
    EXPECT_EQ(j->NormYDesign().specified, 1);
}

// A reference in line with the angle (or none) and no near normal either: the leg keeps the
// normal it has, still with the conflict said; it took the empty near normal, and the angle had no
// plane for its legs (a joint's redesign of an angle in a walk of edits left it so).
TEST_F(LegNorm, NoPlaneAndNoNearNormalKeepTheNormalTheLegHas)
{
    for (const bool missing : { false, true }) {
        SCOPED_TRACE(missing ? "no reference" : "a reference in line");
        ui.ClearEvents();
        r->startPos.Set(0, 0, 2000);
        r->endPos.Set(0, 0, 3000);
        j->EditNormXDesign() = CJgNormPara();
        j->EditNormXDesign().refJgHandle = missing ? 0x999 : r->handle;
        j->normX.Set(0, -1, 0);
        j->DesignWingNormX();
        EXPECT_POINT_NEAR(j->normX, 0, -1, 0);
        EXPECT_EQ(j->NormXDesign().specified, 1);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0], WithHandle(kXConflictText, j->handle));
    }
    // A leg without a normal still takes the near normal, empty as it is: there is nothing to keep.
    j->EditNormYDesign() = CJgNormPara();
    j->EditNormYDesign().refJgHandle = 0x999;
    j->normY.Set(0, 0, 0);
    j->DesignWingNormY();
    EXPECT_EQ(j->normY.mod(), 0.0);
}

TEST_F(LegNorm, CollinearReferenceIsAConflict)
{
    r->startPos.Set(0, 0, 2000);
    r->endPos.Set(0, 0, 3000);
    j->EditNormXDesign().nearNorm.Set(0, -1, 0);
    j->DesignWingNormX();
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(j->NormXDesign().specified, 1);
}

TEST_F(LegNorm, YNormalPerpendicularToTheNearNormal)
{
    j->EditNormYDesign().nearNorm.Set(1, 0, 0); // the computed (0,1,0) is perpendicular to it
    j->DesignWingNormY();
    EXPECT_POINT_NEAR(j->normY, 0, 1, 0);
    EXPECT_EQ(j->NormYDesign().specified, 1);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], WithHandle(kYConflictText, j->handle));
}

TEST_F(LegNorm, YOfAnAngleWithoutEndNodeFollowsTheXLeg)
{
    j->endNode = nullptr;
    j->EditNormXDesign().specified = 1;
    j->EditNormYDesign().nearNorm.Set(0, -1, 0); // would give (0,-1,0) by the reference
    j->DesignWingNormY();
    EXPECT_POINT_NEAR(j->normY, -1, 0, 0); // (0,-1,0) x (0,0,1)
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LegNorm, BentReferenceSpansFromItsFirstToItsLastSegment)
{
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    CJgPart* seg = Jg(Node(1000, 0, 0), Node(2000, 0, 500), f3dPoint(0, 0, 1), f3dPoint(0, -1, 0));
    bent->segList.Append(r);
    bent->segList.Append(seg);
    // The lines (0,0,0)-(0,0,1000) and (0,0,0)-(2000,0,500) span the plane y = 0.
    j->EditNormXDesign().refJgHandle = bent->handle;
    j->EditNormXDesign().nearNorm.Set(0, -1, 0);
    j->DesignWingNormX();
    EXPECT_POINT_NEAR(j->normX, 0, -1, 0);
    EXPECT_TRUE(ui.Messages().empty());
}

// A leg-normal design that reaches, through other angles, the design of an angle already being
// designed further out: the designs running further out are stood in for by their marks, as they
// are held while those designs run.
TEST_F(LegNorm, CycleThroughOtherAnglesEndsAndLeavesTheNormal)
{
    CJgPart* b = VerticalJg();
    CJgPart* c = VerticalJg();
    j->normX.Set(0, 1, 0); // the reference design would give (0,-1,0)
    j->EditNormXDesign().nearNorm.Set(0, -1, 0);
    {
        CJgNormDesignMark outer(*j);
        CJgNormDesignMark viaB(*b);
        CJgNormDesignMark viaC(*c);
        j->ClearCalFlags(); // a nested recalculation sets the leg counter back
        j->DesignWingNormX();
        EXPECT_EQ(CJgNormDesignMark::Depth(), 3);
    }
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], WithHandle(kCycleText, j->handle));
    EXPECT_POINT_NEAR(j->normX, 0, 1, 0);
    EXPECT_EQ(j->isModified, 0);
    EXPECT_EQ(j->normCalCount, 0);
    EXPECT_EQ(CJgNormDesignMark::Depth(), 0);

    // With no cycle the same design runs.
    j->DesignWingNormX();
    EXPECT_POINT_NEAR(j->normX, 0, -1, 0);
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(LegNorm, OtherAnglesRunningOrTheAnglesOwnLegAreNoCycle)
{
    CJgPart* b = VerticalJg();
    j->EditNormXDesign().nearNorm.Set(0, -1, 0);
    j->normX.Set(0, 1, 0);
    {
        CJgNormDesignMark running(*b); // another angle's design calls this one: no cycle
        EXPECT_EQ(CJgNormDesignMark::IsCycle(*j), 0);
        j->DesignWingNormX();
    }
    EXPECT_POINT_NEAR(j->normX, 0, -1, 0);
    {
        // J further out with B inside: J again is a cycle; B again is B's own legs' loop,
        // which the nesting counter cuts.
        CJgNormDesignMark own(*j);
        CJgNormDesignMark other(*b);
        EXPECT_EQ(CJgNormDesignMark::IsCycle(*j), 1);
        EXPECT_EQ(CJgNormDesignMark::IsCycle(*b), 0);
    }
    {
        CJgNormDesignMark other(*b);
        CJgNormDesignMark own(*j);
        EXPECT_EQ(CJgNormDesignMark::IsCycle(*j), 0);
        EXPECT_EQ(CJgNormDesignMark::IsCycle(*b), 1);
    }
    EXPECT_TRUE(ui.Messages().empty());
}

struct FaceCase {
    f3dPoint a1, a2, b1, b2;
    f3dPoint expected; // up to sign
};

TEST(CalFaceNormByLines, Cases)
{
    const FaceCase cases[] = {
        // crossing lines
        { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 } },
        // parallel lines 1 apart: through the diagonals
        { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 0, 0, 1 } },
        // parallel lines of opposite sense
        { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 0, 3 }, { 0, 0, 3 }, { 0, 1, 0 } },
        // nearly parallel (cos above 0.99)
        { { 0, 0, 0 }, { 100, 0, 0 }, { 0, 0, 5 }, { 100, 0, 6 }, { 0, 1, 0 } },
        // collinear: none
        { { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 }, { 0, 0, 0 } },
        // first line a point: its offset from the second line's start
        { { 0, 0, 5 }, { 0, 0, 5 }, { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 0 } },
        // second line a point
        { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 4, 0 }, { 0, 4, 0 }, { 0, 0, 1 } },
        // both points, or a point on the other line's start: none
        { { 0, 0, 0 }, { 0, 0, 0 }, { 1, 1, 1 }, { 1, 1, 1 }, { 0, 0, 0 } },
        { { 0, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 }, { 0, 0, 0 } },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const FaceCase& c = cases[i];
        const f3dPoint n = CalFaceNormByLines(c.a1, c.a2, c.b1, c.b2);
        if (c.expected.mod() == 0) {
            EXPECT_LT(n.mod(), 1e-9) << i;
            continue;
        }
        EXPECT_NEAR(n.mod(), 1, 1e-12) << i;
        EXPECT_NEAR(std::fabs(n * c.expected), 1, 1e-12) << i;
    }
}

TEST_F(LegNorm, ClearKaiHeAngleSetsTheLegsSquareAboutTheirBisector)
{
    const double s = std::sqrt(3.0) / 2;
    j->normX.Set(0, -1, 0);
    j->normY.Set(-s, -0.5, 0); // legs at 120 degrees
    j->EditNormXDesign().specified = 1;
    j->EditNormYDesign().specified = 1;
    const f3dPoint bisector = (j->normX + j->normY).normalized();
    j->ClearKaiHeAngle();
    EXPECT_NEAR(j->GetDecWingAngle(), 90, 1e-9);
    EXPECT_NEAR((j->normX + j->normY).normalized() * bisector, 1, 1e-12);
    EXPECT_NEAR(j->normX.mod(), 1, 1e-12);
    EXPECT_NEAR(j->normY.mod(), 1, 1e-12);
    // The X leg stays on its side of the bisector.
    EXPECT_GT(j->normX * f3dPoint(0, -1, 0), j->normY * f3dPoint(0, -1, 0));
    EXPECT_EQ(j->NormXDesign().specified, 1);
    EXPECT_EQ(j->NormYDesign().specified, 1);
    EXPECT_TRUE(ui.Messages().empty());

    // Legs already square stay where they are.
    j->normX.Set(0, -1, 0);
    j->normY.Set(-1, 0, 0);
    j->ClearKaiHeAngle();
    EXPECT_POINT_NEAR(j->normX, 0, -1, 0);
    EXPECT_POINT_NEAR(j->normY, -1, 0, 0);
}

} // namespace
