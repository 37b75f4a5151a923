// Clearing the design results of the whole tower, and deleting the connection of one node face.
#include "design_fixture.h"

#include "design/plate/clear_design.h"
#include "model/base/client_mode.h"
#include "model/base/handle_session.h"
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

namespace {

// A node with a plate in each face slot: front, side and any face; the front plate holds a bolt.
class DeleteLinkTest : public DesignTest {
protected:
    void SetUp() override
    {
        t = MakeVerticalWithRays();
        for (int i = 0; i < 3; ++i) {
            plates[i] = tower.Plank.Add(true)->handle;
            t.mid->linkRec.plankHandle[i] = plates[i];
        }
        CLsPart* bolt = tower.Ls.Add(true);
        tower.Plank.FromHandle(plates[0])->AppendLsRef(bolt->GetLsRef(1), 0);
    }
    VerticalWithRays t {};
    uint32_t plates[3] = {};
};

TEST_F(DeleteLinkTest, ViewKindChoosesTheFaceSlot)
{
    const struct {
        int32_t viewType;
        int slot;
    } rows[] = { { 1, 0 }, { 2, 0 }, { 3, 1 }, { 4, 1 }, { 5, 2 }, { 0, 2 } };
    for (const auto& row : rows) {
        SetUp();
        view.viewType = row.viewType;
        EXPECT_EQ(DeleteLink(ctx, t.mid), 1) << row.viewType;
        EXPECT_EQ(ui.LastMessage(), CString("成功删除此连接!"));
        for (int i = 0; i < 3; ++i) {
            const bool gone = i == row.slot;
            EXPECT_EQ(tower.Plank.FromHandle(plates[i]) == nullptr, gone) << row.viewType << " " << i;
            EXPECT_EQ(t.mid->linkRec.plankHandle[i], gone ? 0u : plates[i]) << row.viewType << " " << i;
        }
    }
}

TEST_F(DeleteLinkTest, FrontPlateGoesWithItsBolt)
{
    EXPECT_EQ(DeleteLink(ctx, t.mid), 1);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 2);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(view.modified, 1);
    // The slot is empty now: nothing more to delete there.
    EXPECT_EQ(DeleteLink(ctx, t.mid), 0);
    EXPECT_EQ(ui.LastMessage(), CString("无连接可删除!"));
}

TEST_F(DeleteLinkTest, SlotBelow32CountsAsEmpty)
{
    t.mid->linkRec.plankHandle[0] = 31;
    EXPECT_EQ(DeleteLink(ctx, t.mid), 0);
    EXPECT_EQ(ui.LastMessage(), CString("无连接可删除!"));
    EXPECT_EQ(t.mid->linkRec.plankHandle[0], 31u);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 3);
}

class OneUserSession : public IHandleSession {
public:
    uint32_t GetNewHandle() override { return next++; }
    uint32_t GetCurUserPerm() const override { return 0x2; }
    uint32_t next = 0x1000;
};

TEST_F(DeleteLinkTest, ClientModeNeedsTheNodesRight)
{
    OneUserSession session;
    CClientSessionScope scope(&session);
    t.mid->permission = 0x4;
    EXPECT_EQ(DeleteLink(ctx, t.mid), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有此节点的修改权限！"));
    EXPECT_EQ(tower.Plank.GetNodeNum(), 3);
    t.mid->permission = 0x2;
    EXPECT_EQ(DeleteLink(ctx, t.mid), 1);
}

} // namespace
