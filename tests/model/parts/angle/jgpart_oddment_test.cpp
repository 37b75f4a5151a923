// CJgPart::CalWingOddment: lap, flat push and bend oddments and the cases that give 0.
#include "jgpart_endpos_fixture.h"

#include <cmath>

namespace {

using jgendtest::JgEndTower;
using jgendtest::P;

class JgOddment : public JgEndTower {
protected:
    void SetUp() override
    {
        JgEndTower::SetUp();
        D = AddDatumD();
        N = D->startNode;
    }
    // A ray angle from start to end at D's start node, its X leg normal -y (lying on D's Y leg,
    // whose gauge line runs at z = 70), its Y leg extending +y; library gauges (g 50 for 100).
    CJgPart* LapRay(const f3dPoint& start, const f3dPoint& end)
    {
        CNode* far = AddNode(end);
        const f3dPoint d = (end - start).normalized();
        const f3dPoint normX = P(0, -1, 0);
        const f3dPoint vecX = (d ^ normX).normalized();
        CJgPart* jg = AddJg(start, end, normX, -vecX, N, far);
        jg->useOwnGauge = 0;
        jg->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
        jg->EditStartPosPara().datumJgHandle = D->handle;
        return jg;
    }
    CJgPart* D = nullptr;
    CNode* N = nullptr;
};

TEST_F(JgOddment, LapOntoTheDatumGaugeLineInsideAndBeyondTheMember)
{
    struct Case {
        f3dPoint start;
        double sign;
    };
    // The X gauge line starts at start + 50 * (0.707, 0, -0.707) and runs at 45 degrees; it
    // meets z = 70 after |70 - z0| * sqrt 2.
    const Case cases[] = {
        { P(-1000, 0, 0), +1 },
        { P(-800, 0, 200), -1 },
    };
    for (const Case& c : cases) {
        CJgPart* ray = LapRay(c.start, c.start + P(1000, 0, 1000));
        const double z0 = c.start.z - 50 / std::sqrt(2.0);
        const double expected = c.sign * std::fabs(70 - z0) * std::sqrt(2.0);
        EXPECT_NEAR(ray->CalWingOddment(0, 0), expected, 1e-6);
        // The Y leg stands off D's legs: no lap.
        EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 1), 0);
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgOddment, LapGivesZeroWhenNothingMeets)
{
    // Gauge lines within 14.07 degrees of each other.
    CJgPart* flat = LapRay(P(-1000, 0, 0), P(0, 0, 240));
    EXPECT_DOUBLE_EQ(flat->CalWingOddment(0, 0), 0);
    // Datum angle missing or the angle itself.
    CJgPart* ray = LapRay(P(-1000, 0, 0), P(0, 0, 1000));
    ray->EditStartPosPara().datumJgHandle = 0;
    N->fatherJgHandle = 0x7777;
    EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0);
    N->fatherJgHandle = ray->handle;
    EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0);
    // No node at the end.
    ray->startNode = nullptr;
    EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0);
}

TEST_F(JgOddment, LineRidgeStylesHaveNoOddment)
{
    CJgPart* ray = LapRay(P(-1000, 0, 0), P(0, 0, 1000));
    for (int style : { JG_RIDGE_LINE_PROJ, JG_RIDGE_LINE_FLAT }) {
        ray->EditStartPosPara().ridgeStyle = style;
        EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0);
        EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 1), 0);
    }
}

TEST_F(JgOddment, FlatPushOfTheDatumEnd)
{
    // A vertical angle from D's start node; D's start is flat-pushed on the plane z = const
    // through the node. The X gauge line runs at x = -1000 + 50.
    CNode* top = AddNode(P(-1000, 0, 1000));
    CJgPart* ray = AddJg(P(-1000, 0, 0), P(-1000, 0, 1000), P(0, -1, 0), P(-1, 0, 0), N, top);
    ray->useOwnGauge = 0;
    ray->EditStartPosPara().datumJgHandle = D->handle;
    D->EditStartPosPara().baseToRidgeStyle = 1;
    struct Case {
        double nodeZ;
        double expected;
    };
    const Case cases[] = { { 30, 30 }, { -30, -30 }, { 0, 0 } };
    for (const Case& c : cases) {
        N->pos = P(-1000, 0, c.nodeZ);
        EXPECT_NEAR(ray->CalWingOddment(0, 0), c.expected, 1e-9);
        EXPECT_NEAR(ray->CalWingOddment(0, 1), c.expected, 1e-9);
    }
    // A plane parallel to the member: no crossing.
    D->EditStartPosPara().flatPlaneNorm = P(1, 0, 0);
    EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0);
    // Projection instead of flat push: no flat-push oddment (and base style 0: no bend).
    D->EditStartPosPara().flatPlaneNorm = P(0, 0, 1);
    D->EditStartPosPara().baseToRidgeStyle = 0;
    N->pos = P(-1000, 0, 30);
    EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0);
}

TEST_F(JgOddment, FlatPushAtTheDatumAnglesEnd)
{
    // The ray's end node is D's end node; D's end record decides.
    CNode* low = AddNode(P(1000, 0, -1000));
    CJgPart* ray = AddJg(P(1000, 0, -1000), P(1000, 0, 0), P(0, -1, 0), P(-1, 0, 0), low, D->endNode);
    ray->useOwnGauge = 0;
    ray->EditEndPosPara().datumJgHandle = D->handle;
    D->EditEndPosPara().baseToRidgeStyle = 1;
    // A crossing beyond the ray's end counts negative, one inside the member positive.
    D->endNode->pos = P(1000, 0, 25);
    EXPECT_NEAR(ray->CalWingOddment(1, 0), -25, 1e-9);
    D->endNode->pos = P(1000, 0, -25);
    EXPECT_NEAR(ray->CalWingOddment(1, 0), 25, 1e-9);
    EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0);
}

class JgOddmentBend : public JgOddment {
protected:
    // The ray of the bend tests: from D's middle node up and over D's X leg, X-leg normal in the
    // plane of D and the ray; own gauges g 20 (X) and 30 (Y).
    void SetUp() override
    {
        JgOddment::SetUp();
        mid = AddNode(P(0, 0, 0), D->handle);
        CNode* far = AddNode(P(0, 1000, 1000));
        ray = AddJg(P(0, 0, 0), P(0, 1000, 1000), P(0, -1, 1).normalized(), P(-1, 0, 0), mid, far);
        far->fatherJgHandle = ray->handle;
        ray->gaugeX[0] = 20;
        ray->gaugeY[0] = 30;
    }
    CNode* mid = nullptr;
    CJgPart* ray = nullptr;
};

TEST_F(JgOddmentBend, BendStyleGivesTheBaseShiftOnTheLegInTheBendPlane)
{
    ray->EditStartPosPara().basePosStyle = 9;
    // Base point: D's Y gauge point (0, 0, 70). Taken back from the ridge start: the X-leg
    // normal faces the plane of the two members, so -normX * 30 + vecX * 20 from (0, 0, 0).
    const f3dPoint normX = P(0, -1, 1).normalized();
    const f3dPoint vecX = P(1, 0, 0);
    const f3dPoint taken = normX * -30 + vecX * 20;
    const double expected = -(P(0, 0, 70) - taken).mod();
    EXPECT_NEAR(ray->CalWingOddment(0, 0), expected, 1e-6);
    EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 1), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgOddmentBend, OffsetGaugeAndOtherStylesGiveNoBendOddment)
{
    for (int style : { 0, 1, 6, 13, 14, 15 }) {
        ray->EditStartPosPara().basePosStyle = style;
        EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0) << style;
    }
}

TEST_F(JgOddmentBend, BendDatumAngleFromTheRecord)
{
    // A bend datum angle parallel to the ray makes the bend plane normal zero: no leg lies in it.
    CJgPart* H = AddJg(P(0, 0, 0), P(0, 1000, 1000), P(0, -1, 1).normalized(), P(-1, 0, 0));
    ray->EditStartPosPara().basePosStyle = 9;
    ray->EditStartPosPara().bendDatumJgHandle = H->handle;
    EXPECT_DOUBLE_EQ(ray->CalWingOddment(0, 0), 0);
    // A handle that names no angle falls back to the datum angle.
    ray->EditStartPosPara().bendDatumJgHandle = 0x7777;
    EXPECT_LT(ray->CalWingOddment(0, 0), 0);
}

} // namespace
