// Single-bolt member ends: the pick step's refusals and the batch over the whole model.
#include "design_fixture.h"

#include "design/plate/single_ls_end.h"
#include "model/parts/bolt/lspart.h"
#include "platform/ui.h"

#include <vector>

using namespace designtest;

namespace {

class SingleLsEndTest : public DesignTest {
protected:
    // Ray 1 is a front member, ray 2 a side member; each starts at the middle node with one bolt.
    void SetUp() override
    {
        t = MakeVerticalWithRays(10, 8);
        t.ray2->SetLayer("SXZ");
        t.ray1->startLink.lsCount = 1;
        t.ray2->startLink.lsCount = 1;
    }
    VerticalWithRays t {};
};

TEST_F(SingleLsEndTest, BatchDesignsEachEndIntoItsOwnFaceSlot)
{
    ui.AnswerMessage(IDYES, "你真的要设计所有的塔材端点单螺栓连接吗?");
    EXPECT_EQ(DesignAllSingleLsEnds(ctx), 1);
    const uint32_t* slots = t.mid->linkRec.plankHandle;
    CPlankPart* front = tower.Plank.FromHandle(slots[0]);
    CPlankPart* side = tower.Plank.FromHandle(slots[1]);
    ASSERT_NE(front, nullptr);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(front->designType, 6);
    EXPECT_EQ(front->datumNodeHandle, t.mid->handle);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 2);
    // M20: the end distance 30 becomes the oddment.
    EXPECT_EQ(t.ray1->startOddment, 30);
    EXPECT_EQ(t.ray2->startOddment, 30);
    // Both bolts stand at the node on the vertical's gauge line: it keeps one reference.
    EXPECT_EQ(t.vertical->lsRefList->GetNodeNum(), 1);
    // Ends with two bolts (the far ends of the rays, the vertical) were passed over silently: the
    // closing message gives the count and names none.
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { CString("你真的要设计所有的塔材端点单螺栓连接吗?"), CString("共设计2个单螺栓连接") }));
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {}); // each bolt counted by one part
}

TEST_F(SingleLsEndTest, BatchSkipsTwoMembersOfTheSameFacePair)
{
    t.ray2->SetLayer("SXH");
    ui.AnswerMessage(IDYES, "你真的要设计所有的塔材端点单螺栓连接吗?");
    EXPECT_EQ(DesignAllSingleLsEnds(ctx), 1);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
}

TEST_F(SingleLsEndTest, PickStepRefusalsChangeNothing)
{
    const struct {
        const char* name;
        std::function<CPart*()> node;
        const char* want;
    } rows[] = {
        { "two bolts at the end", [&] { t.ray1->startLink.lsCount = 2; return t.mid; }, "单斜材端节点上的螺栓数不为1,不能进行单螺栓设计" },
        { "node without a father angle", [&] { t.mid->fatherJgHandle = 0; return t.mid; }, "选择了一个孤立的节点(没有父角钢的节点)" },
        { "member not ending at the node", [&] { return t.top; }, "所选单斜材,不通过当前节点" },
        { "no node picked first", [&] { return t.ray2; }, "选择了错误的塔构件!" },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        ui.ClearEvents();
        CPart* first = row.node();
        EXPECT_EQ(DesignSingleLsEnd(ctx, first, t.ray1), 0);
        EXPECT_EQ(ui.Messages().front(), CString(row.want));
        EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
        EXPECT_EQ(t.ray1->startOddment, 0);
    }
}

} // namespace
