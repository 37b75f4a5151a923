// Base points of an angle's ends from their position records, base points taken back from the
// ridge, the angle between the legs and the angle's coordinate system.
#include "legnorm_fixture.h"

#include <numbers>

namespace {

using legnormtest::TowerTest;

// D is vertical from (0,0,0) to (0,0,1000) (X leg +x, Y leg +y); the angle J starts at the node N
// (5,0,400) on D and ends at K (1000,0,700), whose father is J itself.
class BasePos : public TowerTest {
protected:
    void SetUp() override
    {
        d = VerticalJg();
        n = Node(5, 0, 400, d->handle);
        k = Node(1000, 0, 700);
        j = Jg(n, k, f3dPoint(0, -1, 0), f3dPoint(-0.3, 0, 1));
        j->EditStartPosPara().flatPlaneNorm.Set(1, 0, 1);
        j->EditStartPosPara().specBasePos.Set(11, 22, 33);
    }

    CJgPart* d = nullptr;
    CJgPart* j = nullptr;
    CNode* n = nullptr;
    CNode* k = nullptr;
};

struct StyleCase {
    int32_t style;
    f3dPoint expected;
};

TEST_F(BasePos, StartBaseByStyleOnTheDatumAngle)
{
    // Flat-push plane x + z = 405 through N; gauges g 50 from the library.
    const StyleCase cases[] = {
        { 0, { 5, 0, 400 } },
        { 1, { 0, 0, 400 } },
        { 7, { 0, 0, 400 } },
        { 2, { 50, 0, 400 } },
        { 8, { 50, 0, 400 } },
        { 13, { 50, 0, 400 } },
        { 3, { 0, 50, 400 } },
        { 9, { 0, 50, 400 } },
        { 14, { 0, 50, 400 } },
        { 4, { 0, 0, 405 } },
        { 10, { 0, 0, 405 } },
        { 5, { 50, 0, 355 } },
        { 11, { 50, 0, 355 } },
        { 6, { 0, 50, 405 } },
        { 12, { 0, 50, 405 } },
        { 15, { 11, 22, 33 } },
        { 16, { 11, 22, 33 } },
    };
    for (const StyleCase& c : cases) {
        j->EditStartPosPara().basePosStyle = c.style;
        const f3dPoint p = j->GetStartDatumPos();
        EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.style;
        EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.style;
        EXPECT_NEAR(p.z, c.expected.z, 1e-9) << c.style;
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(BasePos, DatumAngleOfTheRecordAndWithoutOne)
{
    CJgPart* other = Jg(Node(100, 0, 0), Node(100, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    j->EditStartPosPara().basePosStyle = 1;
    j->EditStartPosPara().datumJgHandle = other->handle;
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 100, 0, 400);
    j->EditStartPosPara().datumJgHandle = kFirstHandle; // not above 0x20: the node's father
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 400);
    j->EditStartPosPara().datumJgHandle = 0x7777; // names nothing: the node's father
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 400);

    // No datum angle: the origin, except for the node itself and a given point.
    j->EditStartPosPara().datumJgHandle = 0;
    n->fatherJgHandle = 0;
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 0);
    j->EditStartPosPara().basePosStyle = 0;
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 5, 0, 400);
    j->EditStartPosPara().basePosStyle = 15;
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 11, 22, 33);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(BasePos, FlatPushOntoThePlaneThroughTheOtherEnd)
{
    j->EditStartPosPara().basePosStyle = 4;
    j->EditStartPosPara().flatPlaneNorm.Set(0, 0, 1);
    j->EditStartPosPara().flatPlaneBase = 1; // "角钢另一端": through K's base point (its node, z 700)
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 700);
    j->EditStartPosPara().flatPlaneBase = 0; // "节点"
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 400);
}

TEST_F(BasePos, BothEndsPushingOntoEachOtherEnd)
{
    // Each end would ask for the other without end; each is pushed through its own node.
    for (CJgPosPara* para : { &j->EditStartPosPara(), &j->EditEndPosPara() }) {
        para->basePosStyle = 4;
        para->flatPlaneNorm.Set(0, 0, 1);
        para->flatPlaneBase = 1;
    }
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 400);
    EXPECT_POINT_NEAR(j->GetEndDatumPos(), 1000, 0, 700); // K's father is J itself
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(BasePos, RidgeStyles)
{
    j->startPos.Set(0, 0, 400);
    j->EditStartPosPara().ridgeStyle = JG_RIDGE_LINE_FLAT;
    j->EditStartPosPara().flatPlaneNorm.Set(1, 0, 0); // plane x = 5 through N
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 5, 0, 401.5);
    j->EditStartPosPara().flatPlaneNorm.Set(0, 1, 0); // parallel to J
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 0);
    for (int32_t style : { int32_t(JG_RIDGE_LINE_PROJ), int32_t(JG_RIDGE_SPECIFIED), int32_t(7) }) {
        j->EditStartPosPara().ridgeStyle = style;
        EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 400);
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(BasePos, EndBaseAndMissingNode)
{
    j->EditEndPosPara().basePosStyle = 1;
    j->EditEndPosPara().datumJgHandle = d->handle;
    EXPECT_POINT_NEAR(j->GetEndDatumPos(), 0, 0, 700);

    j->startNode = nullptr;
    EXPECT_POINT_NEAR(j->GetStartDatumPos(), 0, 0, 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], CString("指针遭遇失败"));
}

// J horizontal from N (0,0,400) on D to K (1000,0,400): X leg down (-z), Y leg along +y.
class BerDatumPos : public TowerTest {
protected:
    void SetUp() override
    {
        d = VerticalJg();
        n = Node(0, 0, 400, d->handle);
        k = Node(1000, 0, 400);
        j = Jg(n, k, f3dPoint(0, -1, 0), f3dPoint(0, 0, 1));
        CJgPosPara& sp = j->EditStartPosPara();
        sp.offsetXStyle = 4;
        sp.offsetXDist = 7;
        sp.offsetYStyle = 4;
        sp.offsetYDist = 11;
    }

    CJgPart* d = nullptr;
    CJgPart* j = nullptr;
    CNode* n = nullptr;
    CNode* k = nullptr;
};

TEST_F(BerDatumPos, StartTakenBackAlongTheLegNormals)
{
    // The members span the plane y = 0, which faces J's X leg: the X self-offset runs along
    // normX (0,-1,0), the Y self-offset across the X leg (+z): (0,0,400) + (0,7,0) - (0,0,11).
    j->EditStartPosPara().basePosStyle = 8;
    EXPECT_POINT_NEAR(j->GetStartBerDatumPos(), 0, 7, 389);
    // Styles up to 6 and 15 give the base point itself.
    j->EditStartPosPara().basePosStyle = 1;
    EXPECT_POINT_NEAR(j->GetStartBerDatumPos(), 0, 0, 400);
    j->EditStartPosPara().basePosStyle = 15;
    j->EditStartPosPara().specBasePos.Set(1, 2, 3);
    EXPECT_POINT_NEAR(j->GetStartBerDatumPos(), 1, 2, 3);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(BerDatumPos, NearlyParallelMembersUseTheDatumLeg)
{
    k->pos.Set(10, 0, 1400);
    j->endPos = k->pos;
    j->normX.Set(0, -1, 0);
    j->normY.Set(-1, 0, 0.01);
    const f3dPoint p0 = j->startPos;
    const f3dPoint alongX = p0 - j->GetWingNormX() * 7 + j->GetWingVecX() * 11;
    const f3dPoint alongY = p0 + j->GetWingVecY() * 7 - j->GetWingNormY() * 11;
    // 8: D's X-leg normal (0,-1,0) faces J's X leg; 9: D's Y-leg normal faces J's Y leg;
    // 7: the cross product of the directions, along (0,-1,0), again faces the X leg.
    const std::pair<int32_t, f3dPoint> cases[]
        = { { 8, alongX }, { 9, alongY }, { 7, alongX }, { 12, alongY } };
    for (const auto& [style, expected] : cases) {
        j->EditStartPosPara().basePosStyle = style;
        const f3dPoint p = j->GetStartBerDatumPos();
        EXPECT_NEAR(p.x, expected.x, 1e-9) << style;
        EXPECT_NEAR(p.y, expected.y, 1e-9) << style;
        EXPECT_NEAR(p.z, expected.z, 1e-9) << style;
    }
}

TEST_F(BerDatumPos, EndUsesTheRidgeDirections)
{
    CJgPosPara& ep = j->EditEndPosPara();
    ep.basePosStyle = 9;
    ep.datumJgHandle = d->handle;
    ep.offsetXStyle = 4;
    ep.offsetXDist = 3;
    ep.offsetYStyle = 4;
    ep.offsetYDist = 4;
    EXPECT_POINT_NEAR(j->GetEndBerDatumPos(), 1000, 3, 396);
}

TEST_F(BerDatumPos, MissingDatumAngleShowsTheMessage)
{
    j->EditStartPosPara().basePosStyle = 8;
    n->fatherJgHandle = 0;
    EXPECT_POINT_NEAR(j->GetStartBerDatumPos(), 0, 0, 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], CString("指针遭遇失败"));
}

TEST_F(BasePos, WingAngles)
{
    EXPECT_DOUBLE_EQ(d->GetDecWingAngle(), 90);
    EXPECT_DOUBLE_EQ(d->GetRadWingAngle(), std::numbers::pi / 2);
    // Stored normals are used as they are, without being normalised.
    d->normY.Set(-3, -3, 0); // 45 degrees from normX: legs at 135
    EXPECT_NEAR(d->GetDecWingAngle(), 135, 1e-9);
    EXPECT_NEAR(d->GetRadWingAngle(), 0.75 * std::numbers::pi, 1e-12);
}

TEST_F(BasePos, CoordinateSystems)
{
    d->startPos.Set(1, 2, 3);
    d->endPos.Set(1, 2, 503);
    UCS_STRU ucs;
    d->BuildUCS(ucs, 0);
    EXPECT_POINT_NEAR(ucs.origin, 1, 2, 3);
    EXPECT_POINT_NEAR(ucs.axis_x, 1, 0, 0);
    EXPECT_POINT_NEAR(ucs.axis_y, 0, 1, 0);
    EXPECT_POINT_NEAR(ucs.axis_z, 0, 0, 1);
    UCS_STRU byY;
    d->BuildUCS(byY, 1);
    EXPECT_POINT_NEAR(byY.axis_x, 1, 0, 0);
    EXPECT_POINT_NEAR(byY.axis_y, 0, 1, 0);
    UCS_STRU sym;
    d->BuildUCS(sym, 2); // legs at 90 degrees: the same axes as style 0
    EXPECT_POINT_NEAR(sym.axis_x, 1, 0, 0);
    EXPECT_POINT_NEAR(sym.axis_y, 0, 1, 0);
    EXPECT_POINT_NEAR(sym.axis_z, 0, 0, 1);

    // Legs at 120 degrees: x and y at a right angle, symmetric about the leg bisector.
    const double s = std::sqrt(3.0) / 2;
    d->normY.Set(-s, -0.5, 0);
    d->BuildUCS(sym, 2);
    EXPECT_NEAR(sym.axis_x * sym.axis_y, 0, 1e-12);
    EXPECT_NEAR(sym.axis_x.mod(), 1, 1e-12);
    const f3dPoint bisector = (d->GetWingVecX() + d->GetWingVecY()).normalized();
    EXPECT_NEAR(sym.axis_x * bisector, sym.axis_y * bisector, 1e-12);
    EXPECT_GT(sym.axis_x * d->GetWingVecX(), sym.axis_y * d->GetWingVecX());
}

} // namespace
