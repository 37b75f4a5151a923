// Clearing the design results of the whole tower.
#include "design_fixture.h"

#include "design/plate/clear_design.h"
#include "model/parts/bolt/lspart.h"
#include "platform/ui.h"

using namespace designtest;

namespace {

class ClearDesignTest : public DesignTest {
protected:
    // A plate with a bolt through ray 1, an oddment and a cut on ray 1, a lock on ray 2 and a
    // short angle at the middle node.
    void SetUp() override
    {
        t = MakeVerticalWithRays();
        CPlankPart* plate = tower.Plank.Add(true);
        CLsPart* bolt = tower.Ls.Add(true);
        const CLsRef ref = bolt->GetLsRef(1);
        plate->AppendLsRef(ref, 0);
        t.ray1->AppendStartLsRef(ref);
        t.ray1->SetStartOddment(-25);
        t.ray1->cutWing[0].L = 30;
        t.ray1->cutAngle[0] = 12;
        t.ray2->endLocked = 1;
        t.mid->linkRec.plankHandle[0] = plate->handle;
        shortJg = Jg(t.mid, Node(0, 300, 1500), 63, 6, f3dPoint(0, 0, -1));
        shortJg->classFlags = JG_CLASS_SHORT;
        largest = std::max(shortJg->handle, tower.Node.GetTail()->handle);
    }
    VerticalWithRays t {};
    CJgPart* shortJg = nullptr;
    uint32_t largest = 0;
};

TEST_F(ClearDesignTest, EveryDesignResultGoesAndTheCounterStartsAgain)
{
    const uint32_t hShort = shortJg->handle;
    ui.AnswerMessage(IDYES, "真的要清除所有的设计结果吗?");
    ASSERT_EQ(ClearDesignResults(ctx), 1);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(t.ray1->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(t.ray1->startOddment, 0);
    EXPECT_EQ(t.ray1->cutWing[0].L, 0);
    EXPECT_EQ(t.ray1->cutAngle[0], 0);
    EXPECT_EQ(t.ray2->endLocked, 0);
    EXPECT_EQ(tower.Jg.FromHandle(hShort), nullptr);
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], 0u);
    // The plate and bolt handles made after the angles and nodes are handed out again.
    EXPECT_EQ(tower.GetNewHandle(), largest + 1);
    EXPECT_FALSE(view.locked);
    EXPECT_EQ(view.modified, 1);
}

TEST_F(ClearDesignTest, AnsweringNoOrAHeldLockChangesNothing)
{
    ui.AnswerMessage(IDNO, "真的要清除所有的设计结果吗?");
    EXPECT_EQ(ClearDesignResults(ctx), 0);
    EXPECT_FALSE(view.locked);
    view.locked = true;
    EXPECT_EQ(ClearDesignResults(ctx), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 1);
    EXPECT_EQ(t.ray1->startOddment, -25);
}

} // namespace
