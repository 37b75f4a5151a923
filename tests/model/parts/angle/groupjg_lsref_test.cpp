// Combined angle: sub-angle creation, their ridge lines and leg normals by style, bolt distribution.
#include "model/parts/angle/groupjg.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

void ExpectNear(const f3dPoint& a, const f3dPoint& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

// Ridge along +z, X leg along +x, Y leg along +y.
class GroupJgTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](auto& m) { ADD_FAILURE() << m; });
        group = tower.GroupJg.Add(true);
        group->startPos.Set(0, 0, 0);
        group->endPos.Set(0, 0, 1000);
        group->normX.Set(0, -1, 0);
        group->normY.Set(-1, 0, 0);
    }

    CLsPart* Bolt(const f3dPoint& pos, const f3dPoint& norm)
    {
        CLsPart* b = tower.Ls.Add(true);
        b->basePos = pos;
        b->workNorm = norm;
        return b;
    }

    int Refs(int slot) { return group->SonJg(slot)->lsRefList->GetNodeNum(); }

    CScriptedUI ui;
    CTower tower;
    CGroupJgPart* group = nullptr;
};

TEST_F(GroupJgTest, NewCombinedAngleAndSubAngles)
{
    EXPECT_EQ(group->classFlags, 129);
    EXPECT_DOUBLE_EQ(group->jgSpace, 12.0);
    EXPECT_EQ(group->groupStyle, GROUP_JG_DIAGONAL);
    EXPECT_EQ(group->StartPosPara().offsetXStyle, 4);
    EXPECT_EQ(group->EndPosPara().offsetYStyle, 4);
    EXPECT_EQ(group->SonJg(1), nullptr);

    EXPECT_EQ(group->AppendSonJg(), 2);
    EXPECT_EQ(group->AppendSonJg(), 0);
    for (int slot : { 1, 2 }) {
        CJgPart* son = group->SonJg(slot);
        ASSERT_NE(son, nullptr);
        EXPECT_EQ(son->classFlags, 0x101);
        EXPECT_EQ(son->groupJgHandle, group->handle);
        EXPECT_EQ(son->isVirtual, 0);
    }
    group->groupStyle = GROUP_JG_CROSS;
    EXPECT_EQ(group->AppendSonJg(), 2);
    ASSERT_NE(group->SonJg(4), nullptr);
    group->groupStyle = GROUP_JG_T;
    EXPECT_EQ(group->AppendSonJg(), 0);
    EXPECT_EQ(group->SonJg(3)->isVirtual, 1);
    EXPECT_EQ(group->SonJg(4)->isVirtual, 1);
    EXPECT_EQ(group->SonJg(1)->isVirtual, 0);
}

TEST_F(GroupJgTest, RidgeLinesByStyle)
{
    group->groupStyle = GROUP_JG_CROSS;
    group->AppendSonJg();
    struct Case {
        int style;
        f3dPoint offsets[4];
        int count;
    } cases[] = {
        { GROUP_JG_DIAGONAL, { { 6, 6, 0 }, { -6, -6, 0 } }, 2 },
        { GROUP_JG_T, { { 0, 6, 0 }, { 0, -6, 0 } }, 2 },
        { GROUP_JG_CROSS, { { 6, 6, 0 }, { 6, -6, 0 }, { -6, -6, 0 }, { -6, 6, 0 } }, 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        group->groupStyle = c.style;
        group->UpdateSonJgPos();
        for (int i = 0; i < c.count; i++) {
            CJgPart* son = group->SonJg(i + 1);
            ExpectNear(son->startPos, c.offsets[i]);
            ExpectNear(son->endPos, c.offsets[i] + f3dPoint(0, 0, 1000));
            EXPECT_EQ(son->StartPosPara().ridgeStyle, JG_RIDGE_SPECIFIED);
            EXPECT_EQ(son->EndPosPara().ridgeStyle, JG_RIDGE_SPECIFIED);
        }
    }
}

// Legs 100 degrees apart (a tower leg between faces of different slopes): the four angles of a
// cross stand half the gap off both leg planes, square to them, so that the gaps on either side of
// the ridge are one plane; offsets along the legs put one pair 6.0 * tan 50 = 7.2 mm off a plane
// and the other 5.0 mm. The angles of a diagonal member keep their offsets along the legs.
TEST_F(GroupJgTest, CrossAnglesStandHalfTheGapOffLegsThatAreNotSquare)
{
    const double c = std::cos(100 * std::acos(-1.0) / 180), s = std::sin(100 * std::acos(-1.0) / 180);
    group->normY.Set(-s, c, 0);
    group->groupStyle = GROUP_JG_CROSS;
    group->AppendSonJg();
    group->UpdateSonJgPos();
    const f3dPoint nx = group->GetWingNormX(), ny = group->GetWingNormY();
    ASSERT_NEAR(group->GetWingVecY() * f3dPoint(c, s, 0), 1, 1e-9);
    const double off[4][2] = { { 6, 6 }, { 6, -6 }, { -6, -6 }, { -6, 6 } };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i + 1);
        const f3dPoint p = group->SonJg(i + 1)->startPos;
        EXPECT_NEAR(p * (ny * -1.0), off[i][0], 1e-9); // off the Y leg's plane, on the X leg's side
        EXPECT_NEAR(p * (nx * -1.0), off[i][1], 1e-9); // off the X leg's plane, on the Y leg's side
    }
    group->groupStyle = GROUP_JG_DIAGONAL;
    group->UpdateSonJgPos();
    EXPECT_NEAR(group->SonJg(1)->startPos * group->GetWingVecX(), 6, 1e-9);
    EXPECT_NEAR(group->SonJg(1)->startPos * group->GetWingVecY(), 6, 1e-9);
}

TEST_F(GroupJgTest, LegNormalsByStyle)
{
    group->groupStyle = GROUP_JG_CROSS;
    group->AppendSonJg();
    group->UpdateSonJgPos();
    group->UpdateSonJgWingNorm();
    const f3dPoint x(0, -1, 0), y(-1, 0, 0);
    const f3dPoint expect[4][2] = { { x, y }, { y, -x }, { -x, -y }, { -y, x } };
    for (int i = 0; i < 4; i++) {
        SCOPED_TRACE(i + 1);
        CJgPart* son = group->SonJg(i + 1);
        ExpectNear(son->normX, expect[i][0]);
        ExpectNear(son->normY, expect[i][1]);
        EXPECT_EQ(son->NormXDesign().specified, 1);
        EXPECT_EQ(son->NormYDesign().specified, 1);
    }
    // Parallel legs: the sub-angles keep their normals.
    group->SonJg(1)->normX.Set(1, 0, 0);
    group->normY = group->normX;
    group->UpdateSonJgWingNorm();
    ExpectNear(group->SonJg(1)->normX, f3dPoint(1, 0, 0));
}

TEST_F(GroupJgTest, BasicInfoAndPermissions)
{
    group->AppendSonJg();
    group->material = 'H';
    group->wingWide = 125;
    group->wingThick = 8;
    group->segNo = 5;
    group->permission = 0x4;
    group->UpdateSonJgBasicInfo();
    group->UpdateSonJgPerm();
    for (int slot : { 1, 2 }) {
        CJgPart* son = group->SonJg(slot);
        EXPECT_EQ(son->material, 'H');
        EXPECT_DOUBLE_EQ(son->wingWide, 125);
        EXPECT_DOUBLE_EQ(son->wingThick, 8);
        EXPECT_EQ(son->segNo, 5);
        EXPECT_EQ(son->permission, 0x4u);
        EXPECT_TRUE(son->classFlags & JG_CLASS_SON);
    }
}

TEST_F(GroupJgTest, BoltDistribution)
{
    group->groupStyle = GROUP_JG_CROSS;
    group->AppendSonJg();
    const f3dPoint nx(0, -1, 0), ny(-1, 0, 0);
    struct Case {
        int style;
        f3dPoint pos;
        f3dPoint norm;
        int expect[4]; // references per slot after the call
    } cases[] = {
        { GROUP_JG_DIAGONAL, { 45, 6, 100 }, nx, { 1, 0, 0, 0 } },
        { GROUP_JG_DIAGONAL, { -45, -6, 100 }, nx, { 0, 1, 0, 0 } },
        { GROUP_JG_DIAGONAL, { 6, -45, 100 }, ny, { 0, 1, 0, 0 } },
        { GROUP_JG_T, { 45, 6, 100 }, nx, { 1, 1, 0, 0 } },
        { GROUP_JG_T, { 6, 45, 100 }, ny, { 1, 0, 0, 0 } },
        { GROUP_JG_CROSS, { 45, 6, 100 }, nx, { 1, 1, 0, 0 } },
        { GROUP_JG_CROSS, { -45, 6, 100 }, nx, { 0, 0, 1, 1 } },
        { GROUP_JG_CROSS, { 6, 45, 100 }, ny, { 1, 0, 0, 1 } },
        { GROUP_JG_CROSS, { 6, -45, 100 }, ny, { 0, 1, 1, 0 } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.style << " " << c.pos.x << " " << c.pos.y);
        group->groupStyle = c.style;
        for (int slot = 1; slot <= 4; slot++)
            group->SonJg(slot)->lsRefList->Empty();
        CLsPart* b = Bolt(c.pos, c.norm);
        CLsRef* last = group->AppendEndLsRef(b, 7, 0, 0, 0);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetFlagWord(), 0x20007u);
        for (int slot = 1; slot <= 4; slot++)
            EXPECT_EQ(Refs(slot), c.expect[slot - 1]) << slot;
    }
}

TEST_F(GroupJgTest, BoltOnTheFrameAxisStaysWithTheCombinedAngle)
{
    group->AppendSonJg();
    CLsPart* b = Bolt({ 45, 0, 100 }, { 0, -1, 0 });
    EXPECT_EQ(group->AppendMidLsRef(b, 1, 0, 0, 0), nullptr);
    EXPECT_EQ(group->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(Refs(1) + Refs(2), 0);
    // With reuse the same bolt is found in the combined angle's own list.
    EXPECT_EQ(group->AppendMidLsRef(b, 1, 0, 0, 1), group->lsRefList->GetFirst());
    EXPECT_EQ(group->lsRefList->GetNodeNum(), 1);
    EXPECT_THROW(group->AppendLsRef(nullptr, 1, 0, 0, 1), CPtrException);
}

// The angle's own add operations on a combined angle go to its distribution.
TEST_F(GroupJgTest, AngleAppendOnCombinedAngleDistributes)
{
    group->AppendSonJg();
    CLsPart* b = Bolt({ 45, 6, 100 }, { 0, -1, 0 });
    CJgPart& asAngle = *group;
    CLsRef* ref = asAngle.AppendStartLsRef(b->GetLsRef(2));
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->GetFlagWord(), 0x10002u);
    EXPECT_EQ(Refs(1), 1);
    EXPECT_EQ(group->lsRefList->GetNodeNum(), 1);
}

} // namespace
