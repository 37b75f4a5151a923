// Splitting and merging angles through the main frame: 打断角钢 with its prompts, pick filters and
// the refusal of a wrong pick; 合并角钢 with its modal line picks on the display server.
#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "commands/reshape_commands.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/props/group_jg_dlgs.h"
#include "model/parts/angle/groupjg.h"
#include "frame_test_support.h"
#include "model/tower/view_items.h"

#include <QTimer>

using namespace frametest;

namespace {

class ReshapeFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ui.ClearEvents();
        CombineJgSymmetryDlg() = CSymmetryDlg();
    }
    CNode* Node(double x, double y, double z)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        AddViewNode(n);
        return n;
    }
    CJgPart* Jg(CNode* s, CNode* e)
    {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetStartPos(s->pos);
        jg->SetEndPos(e->pos);
        jg->normX = f3dPoint(0, -1, 0);
        jg->normY = f3dPoint(-1, 0, 0);
        s->fatherJgHandle = e->fatherJgHandle = jg->handle;
        AddViewRod(jg);
        return jg;
    }
    std::vector<CString> Prompts() const
    {
        std::vector<CString> texts;
        for (const UIEvent& e : ui.EventsOf(UIEvent::prompt))
            texts.push_back(e.text);
        return texts;
    }
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }
    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

TEST_F(ReshapeFrame, SplitFromTheMenuWithItsPrompts)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(335).enabled);
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CJgPart* a = Jg(s, e);
    CNode* at = Node(0, 0, 2000);
    at->fatherJgHandle = a->handle;
    ASSERT_TRUE(Frame()->OnCommand(335));
    EXPECT_EQ(view->m_nPickOperCode, kPickBreakJg);
    EXPECT_EQ(Prompts().back(), CString("请首先选择要截断的角钢!"));
    // A node first is refused and the command waits for the angle again.
    Pick(at);
    EXPECT_EQ(ui.LastMessage(), CString("选中了不适宜的塔构件,请重新选择待截断的角钢!"));
    EXPECT_EQ(view->m_nPickCount, 0);
    Pick(a);
    EXPECT_EQ(Prompts().back(), CString("请继续选择此角钢上待截断处的节点!"));
    Pick(at);
    ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
    CJgPart* b = tower->Jg.GetTail();
    EXPECT_EQ(a->endNode, at);
    EXPECT_EQ(b->startNode, at);
    EXPECT_EQ(b->endNode, e);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_TRUE(tower->IsModified());
    // Still armed: the member's own end node changes nothing.
    EXPECT_EQ(view->m_nPickOperCode, kPickBreakJg);
    Pick(a);
    Pick(s);
    EXPECT_EQ(tower->Jg.GetNodeNum(), 2);
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
}

TEST_F(ReshapeFrame, MergeFromTheMenuWaitsForLinePicksUntilARightClick)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32944).enabled);
    CNode* n1 = Node(0, 0, 2000);
    CJgPart* a = Jg(Node(0, 0, 0), n1);
    CJgPart* b = Jg(n1, Node(0, 0, 4000));
    // The right click reaches the display server while it waits for the first angle.
    QTimer::singleShot(50, view, [this] { view->OnContextMenu(10, 10); });
    ASSERT_TRUE(Frame()->OnCommand(32944));
    EXPECT_EQ(Prompts().back(), CString("请依次选择,要组合为一根角钢的子角钢"));
    EXPECT_EQ(tower->Jg.GetNodeNum(), 2);
    EXPECT_EQ(a->endNode, n1);
    EXPECT_EQ(b->startNode, n1);
    EXPECT_FALSE(view->IsCommandRunning());
    // The lock was given back: the command starts again.
    QTimer::singleShot(50, view, [this] { view->OnKeyDown(27); });
    ASSERT_TRUE(Frame()->OnCommand(32944));
    EXPECT_FALSE(view->IsCommandRunning());
}

TEST_F(ReshapeFrame, ConvertTheSelectedAngleToACombinedAngleAndBack)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32901).enabled);
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 3000));
    const uint32_t h = a->handle;
    view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
    ui.AnswerDialogAs<CGroupJgStyleDlg>("CGroupJgStyleDlg", IDOK, [](CGroupJgStyleDlg& d) { d.m_iStyle = GROUP_JG_T; });
    ASSERT_TRUE(Frame()->OnCommand(32901));
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根角钢为组合角钢!"));
    ASSERT_NE(tower->GroupJg.FromHandle(h), nullptr);
    EXPECT_TRUE(tower->IsModified());
    view->Entities()->SetEntitySelected(static_cast<int32_t>(h), 1);
    ASSERT_TRUE(Frame()->OnCommand(32973));
    EXPECT_EQ(ui.LastMessage(), CString("已成功转换1根组合角钢为单角钢!"));
    EXPECT_NE(tower->Jg.FromHandle(h), nullptr);
    EXPECT_EQ(tower->GroupJg.GetNodeNum(), 0);
}

} // namespace
