// Tower-body cross nodes: one bolt through the crossing angles, washers by the gap.
#include "design_fixture.h"

#include "design/plate/cross_node_ls.h"
#include "model/parts/bolt/lspart.h"
#include "platform/ui.h"

using namespace designtest;

namespace {

class CrossNodeLsTest : public DesignTest {
protected:
    // The diagonals of the fixture with B facing A across a gap.
    CrossingDiagonals Make(double gap)
    {
        CrossingDiagonals c = MakeCrossingDiagonals();
        c.b->SetWingNormX(f3dPoint(0, 1, 0), 1);
        c.b->SetStartPos(c.b->GetStartPos() + f3dPoint(0, -gap, 0));
        c.b->SetEndPos(c.b->GetEndPos() + f3dPoint(0, -gap, 0));
        return c;
    }
};

TEST_F(CrossNodeLsTest, BatchLaysOneBoltWithWashersForTheGap)
{
    CrossingDiagonals c = Make(6);
    ui.AnswerMessage(IDYES, "真的要设计所有塔身斜材交叉点吗？");
    EXPECT_EQ(DesignAllCrossNodes(ctx), 1);
    EXPECT_EQ(ui.LastMessage(), CString("塔身斜材交叉点设计完毕!\n共设计1个交叉点螺栓"));
    ASSERT_EQ(tower.Ls.GetNodeNum(), 1);
    CLsPart* bolt = tower.Ls.GetFirst();
    // M20 and a 6 mm gap: two 3 mm washers, no question.
    EXPECT_EQ(bolt->gasket.count, 2);
    EXPECT_EQ(bolt->gasket.thick, 3);
    EXPECT_EQ(bolt->PosDesign().posStyle, LS_POS_JG_CROSS);
    EXPECT_EQ(c.a->lsRefList->GetNodeNum(), 1);
    EXPECT_EQ(c.b->lsRefList->GetNodeNum(), 1);
    CPlankPart* joint = tower.Plank.FromHandle(c.cross->linkRec.plankHandle[0]);
    ASSERT_NE(joint, nullptr);
    EXPECT_EQ(joint->designType, 6);
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

// A second run finds the crossing designed: it says so and lays no bolt (it said "设计完毕").
TEST_F(CrossNodeLsTest, BatchOverDesignedCrossingsSaysNothingWasLaid)
{
    Make(6);
    ui.AnswerMessage(IDYES, "真的要设计所有塔身斜材交叉点吗？");
    ASSERT_EQ(DesignAllCrossNodes(ctx), 1);
    ui.ClearEvents();
    ui.AnswerMessage(IDYES, "真的要设计所有塔身斜材交叉点吗？");
    EXPECT_EQ(DesignAllCrossNodes(ctx), 1);
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "真的要设计所有塔身斜材交叉点吗？", "选择了已设计的节点",
                                 "塔身斜材交叉点(1个)此前都已设计,未布置新的螺栓" }));
    EXPECT_EQ(tower.Ls.GetNodeNum(), 1);
}

TEST_F(CrossNodeLsTest, ThickWasherAsksForAPadPlate)
{
    CrossingDiagonals c = Make(7);
    ui.AnswerMessage(IDNO, "垫圈太厚（8mm），是否需要改换垫板（Y/N）？");
    EXPECT_EQ(DesignCrossNodeLs(ctx, c.cross, 0), 1);
    CLsPart* bolt = tower.Ls.GetFirst();
    ASSERT_NE(bolt, nullptr);
    EXPECT_EQ(bolt->gasket.count, 1);
    EXPECT_EQ(bolt->gasket.thick, 8);
}

TEST_F(CrossNodeLsTest, DesignedNodeIsRefusedAndNothingChanges)
{
    CrossingDiagonals c = Make(6);
    c.cross->linkRec.plankHandle[0] = 0x40;
    EXPECT_EQ(DesignCrossNodeLs(ctx, c.cross, 0), 0);
    EXPECT_EQ(ui.LastMessage(), CString("选择了已设计的节点"));
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    c.cross->attachType = 0;
    EXPECT_EQ(DesignCrossNodeLs(ctx, c.cross, 1), 0);
    EXPECT_EQ(ui.LastMessage(), CString("选择节点不是交叉节点"));
}

} // namespace
