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

#include "model/parts/angle/placement_dialog.h"

#include <QTimer>

#include <cmath>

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

TEST_F(ReshapeFrame, MeasureTwoNodesFromTheToolsMenu)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32858).enabled);
    CNode* p = Node(0, 0, 0);
    CNode* q = Node(3000, 4000, 0);
    CJgPart* a = Jg(Node(0, 0, 1000), Node(0, 0, 2000));
    tower->SetModified(0);
    ASSERT_TRUE(Frame()->OnCommand(32858));
    EXPECT_EQ(view->m_nPickOperCode, kPickMeasureDist);
    EXPECT_EQ(Prompts().back(), CString("请依次选择要测量关键点所在的角钢或相应的节点"));
    Pick(p);
    EXPECT_EQ(Prompts().back(), CString("请选择另一关键点所在的角钢或相应节点"));
    Pick(q);
    EXPECT_EQ(ui.LastMessage(), CString("L = 5000.00mm"));
    EXPECT_EQ(view->m_nPickCount, 0);
    // An angle first asks for its node.
    Pick(a);
    EXPECT_EQ(Prompts().back(), CString("请选择角钢上关键点所在的节点"));
    view->OnKeyDown(27);
    EXPECT_FALSE(tower->IsModified());
}

TEST_F(ReshapeFrame, LengthOfAPickedAngleAndSquaredLegsOfTheSelection)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(0, 0, 6000));
    a->SetStartOddment(20);
    a->SetEndOddment(-10);
    ASSERT_TRUE(Frame()->OnCommand(32923));
    EXPECT_EQ(Prompts().back(), CString("请依次选择要测量长度的角钢"));
    Pick(a);
    EXPECT_EQ(ui.LastMessage(), CString("6010.0mm"));
    view->OnKeyDown(27);

    a->normY = f3dPoint(-1, 0.3, 0).normalized();
    view->Entities()->SetEntitySelected(static_cast<int32_t>(a->handle), 1);
    ASSERT_TRUE(Frame()->OnCommand(33010));
    EXPECT_EQ(ui.LastMessage(), CString("角钢开合角移除成功！"));
    EXPECT_NEAR(a->normX * a->normY, 0, 1e-9);
    EXPECT_TRUE(tower->IsModified());
}

TEST_F(ReshapeFrame, LegDirectionFromAReferenceAngle)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(32876).enabled);
    CJgPart* datum = Jg(Node(0, 0, 0), Node(0, 0, 3000));
    CJgPart* ray = Jg(datum->startNode, Node(2000, 0, 1000));
    ASSERT_TRUE(Frame()->OnCommand(32876));
    EXPECT_EQ(view->m_nPickOperCode, kPickCalJgWingDir);
    EXPECT_EQ(Prompts().back(), CString("请首先选择要计算肢方向的角钢,然后再选择一根共工作面参照角钢!"));
    ui.AnswerMessage(IDNO, "是否需要开合角处理?");
    ui.AnswerDialogAs<CJgPlaceDlg>("CJgPlaceDlg", IDOK, [](CJgPlaceDlg& d) { d.m_iPlaceMode = 0; });
    ui.AnswerDialog("CSymmetryDlg", IDOK);
    Pick(ray);
    Pick(datum);
    EXPECT_EQ(ui.LastMessage(), CString("法线方向计算成功"));
    EXPECT_NEAR(std::fabs(ray->normX.y) + std::fabs(ray->normY.y), 1, 1e-6); // one leg in the plane y = 0
    EXPECT_TRUE(tower->IsModified());
    // A node as the angle is refused.
    Pick(datum->startNode);
    Pick(datum);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], CString("选择了错误的塔构件!"));
    EXPECT_EQ(messages.back(), CString("法线方向计算失败"));
}

} // namespace
