// Matching the ends of a combined member's angles after a design: every angle as long as the member.
#include "model/parts/angle/groupjg.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// A combined angle of two sub-angles along +z from node a to node b, 4000 mm.
class GroupJgEndsTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](auto& m) { ADD_FAILURE() << m; });
        previous = CTower::SetCurTower(&tower);
        a = tower.Node.Add(true);
        b = tower.Node.Add(true);
        b->pos.Set(0, 0, 4000);
        group = tower.GroupJg.Add(true);
        group->startNode = a;
        group->endNode = b;
        group->startPos.Set(0, 0, 0);
        group->endPos.Set(0, 0, 4000);
        group->normX.Set(0, -1, 0);
        group->normY.Set(-1, 0, 0);
        group->wingWide = 100;
        group->wingThick = 10;
        ASSERT_EQ(group->AppendSonJg(), 2);
        group->UpdateSonJgBasicInfo();
        group->UpdateSonJgPos();
        group->UpdateSonJgWingNorm();
    }
    void TearDown() override { CTower::SetCurTower(previous); }
    // A bolt laid on the sub-angle's X leg from its end (1) or start (0), so far from the cut end.
    CLsPart* BoltFromEnd(CJgPart* jg, int end, double fromCutEnd)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->SetDiameter(20);
        bolt->workNorm = jg->normX;
        CLsPosPara& pos = bolt->EditPosDesign();
        pos.posStyle = LS_POS_JG_END;
        pos.datumJg1Handle = jg->handle;
        pos.direction = end;
        pos.offsetWing = 0;
        pos.wingOffset = 55;
        pos.lenOffset = fromCutEnd;
        bolt->CalBasePos();
        jg->lsRefList->Append(bolt, 1);
        return bolt;
    }

    CScriptedUI ui;
    CTower tower;
    CTower* previous = nullptr;
    CNode* a = nullptr;
    CNode* b = nullptr;
    CGroupJgPart* group = nullptr;
};

// A design gave one sub-angle's end an oddment of its own (a ray giving way 5 mm to the datum
// angle; a start reaching 20 mm further): the member 4000 mm long, its angles 3995 and 4020 mm.
// Each end takes the longest oddment of its angles, the member too, so every angle is as long as
// the member; the bolts laid from a lengthened end stay where they stand, further from it.
TEST_F(GroupJgEndsTest, EachEndTakesTheLongestOddmentOfItsAngles)
{
    CJgPart* first = group->SonJg(1);
    CJgPart* second = group->SonJg(2);
    first->SetEndOddment(-5);
    second->SetStartOddment(20);
    CLsPart* bolt = BoltFromEnd(first, 1, 40);
    const f3dPoint before = bolt->basePos;

    EXPECT_EQ(MatchSonJgEnds(tower, *group), 2);
    for (CJgPart* jg : { static_cast<CJgPart*>(group), first, second }) {
        EXPECT_DOUBLE_EQ(jg->startOddment, 20) << std::hex << jg->handle;
        EXPECT_DOUBLE_EQ(jg->endOddment, 0) << std::hex << jg->handle;
        EXPECT_NEAR(jg->GetLength(), 4020, 1e-6) << std::hex << jg->handle;
    }
    EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 45);
    bolt->CalBasePos();
    EXPECT_NEAR((bolt->basePos - before).mod(), 0, 1e-9);
    EXPECT_EQ(MatchSonJgEnds(tower, *group), 0) << "matched ends are left alone";
}

// At a node with a bent plate the ends are left as the plate laid them: it lays a sub-angle's end
// back from its bend line, over which the longer end would reach.
TEST_F(GroupJgEndsTest, AnEndAtABentPlateIsLeftAsLaid)
{
    CPlankPart* plate = tower.Plank.Add(true);
    plate->faceCount = 2;
    plate->datumNodeHandle = b->handle;
    group->SonJg(2)->SetEndOddment(-13);
    group->SonJg(1)->SetStartOddment(-5);
    EXPECT_TRUE(EndAtABentPlate(tower, *group, 1));
    EXPECT_FALSE(EndAtABentPlate(tower, *group, 0));
    EXPECT_EQ(MatchSonJgEnds(tower, *group), 1);
    EXPECT_DOUBLE_EQ(group->SonJg(2)->endOddment, -13);
    EXPECT_DOUBLE_EQ(group->SonJg(1)->endOddment, 0);
    EXPECT_DOUBLE_EQ(group->SonJg(1)->startOddment, 0);
    EXPECT_DOUBLE_EQ(group->SonJg(2)->startOddment, 0);
}

} // namespace
