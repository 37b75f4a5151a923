// The node plate command through the main frame: its menu entry and tool bar button, the prompt, the
// pick of a node handed to the dispatcher, refusals, the modal pick of the display server ended by a
// right click, and the command staying armed for the next node until Esc.
#include "app/cmdlock_dispatch.h"
#include "app/designcmd/design_cmd_vekview.h"
#include "app/vekview.h"
#include "design/plate/cross_node_ls.h"
#include "design/plate/jg_end_ls.h"
#include "design/plate/node_plate_cmd.h"
#include "design/plate/single_ls_end.h"
#include "design/plate/plank_designer.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "dialogs/link/link_jg_dlg.h"
#include "frame_test_support.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "tower_builder.h"

#include "pick_inputs.h"

#include <algorithm>

using namespace frametest;

namespace {

class DesignCommandsFrame : public StartupFixture {
protected:
    DesignCommandsFrame() { designsParts = true; }
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        DesPlankDlg() = CDesPlankDlg();
        ui.ClearEvents();
    }
    CNode* Node(double x, double y, double z)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer("SPQ");
        return n;
    }
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
    PickInputs picks;
};

TEST_F(DesignCommandsFrame, MenuEntryAndToolBarButtonArmThePickOfANode)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(40073).enabled);
    const std::vector<uint32_t> buttons = Frame()->ToolBarCommands(Frame()->GetToolBar(CMainFrame::DesignBar));
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), 40073u), buttons.end());
    ASSERT_TRUE(Frame()->OnCommand(40073));
    EXPECT_EQ(view->m_nPickOperCode, kPickDesignNodePlank);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请选择要设计的节点(缺省为节点板的基准点)!"));
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
}

TEST_F(DesignCommandsFrame, PerspectiveViewIsRefusedAndTheCommandStaysArmed)
{
    CNode* node = Node(0, 0, 1500);
    view->m_nViewKind = VIEW_KIND_PERSPECTIVE;
    ASSERT_TRUE(Frame()->OnCommand(40073));
    Pick(node);
    EXPECT_EQ(ui.LastMessage(), CString("不能在透视图下进行节点板设计,请转到其它视图进行节点板设计"));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(view->m_nPickOperCode, kPickDesignNodePlank);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_FALSE(ui.EventsOf(UIEvent::promptClosed).empty());
}

TEST_F(DesignCommandsFrame, CancelledKindDialogThroughTheFrame)
{
    CNode* node = Node(0, 0, 1500);
    view->m_nViewKind = VIEW_KIND_FRONT;
    ASSERT_TRUE(Frame()->OnCommand(40073));
    ui.AnswerDialog("CNodePlateTypeDlg", IDCANCEL);
    Pick(node);
    EXPECT_EQ(ui.LastMessage(), CString("设计撤消!"));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_FALSE(app->GetVekDoc()->IsModified());
}

TEST_F(DesignCommandsFrame, ModalAnglePickEndedByARightClickRefusesAnEmptyFirstFace)
{
    CNode* node = Node(0, 0, 1500);
    view->m_nViewKind = VIEW_KIND_FRONT;
    ASSERT_TRUE(Frame()->OnCommand(40073));
    ui.AnswerDialog("CNodePlateTypeDlg", IDOK);
    ui.AnswerMessage(IDYES, "你确定已经选完了第一面的所有射线角钢了吗?");
    // The right click reaches the display server while it waits for the angle.
    picks.Give({ [this] { view->OnContextMenu(10, 10); } });
    Pick(node);
    EXPECT_EQ(ui.LastMessage(), CString("第一面至少应有一根角钢才有必要进行节点板设计"));
    const std::vector<CString> prompts = Prompts();
    EXPECT_NE(std::find(prompts.begin(), prompts.end(), CString("请选择通过该处节点板第一面的各射线角钢!")), prompts.end());
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(node->linkRec.plankHandle[0], 0u);
    EXPECT_FALSE(view->IsCommandRunning());
    EXPECT_EQ(view->m_nPickOperCode, kPickDesignNodePlank);
}

} // namespace

namespace {

TEST_F(DesignCommandsFrame, ClearDesignResultsFromTheMenuAsksFirst)
{
    CPlankPart* plate = tower->Plank.Add(true);
    (void)plate;
    EXPECT_TRUE(Frame()->QueryCommandUI(32966).enabled);
    ui.AnswerMessage(IDNO, "真的要清除所有的设计结果吗?");
    ASSERT_TRUE(Frame()->OnCommand(32966));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 1);
    ui.AnswerMessage(IDYES, "真的要清除所有的设计结果吗?");
    ASSERT_TRUE(Frame()->OnCommand(32966));
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
}

} // namespace

namespace {

TEST_F(DesignCommandsFrame, AngleEndBoltsArmThePickOfTwoAnglesAndRefuseANode)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(kLayJgEndLsCommand).enabled);
    ASSERT_TRUE(Frame()->OnCommand(kLayJgEndLsCommand));
    EXPECT_EQ(view->m_nPickOperCode, kPickLayJgEndLs);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请首先选择主角钢,然后再选择一根射线角钢!"));
    CNode* a = Node(0, 0, 0);
    CNode* b = Node(0, 0, 1000);
    Pick(a);
    Pick(b);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件!"));
    // The command stays armed for the next pair until Esc.
    EXPECT_EQ(view->m_nPickOperCode, kPickLayJgEndLs);
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
}

} // namespace

namespace {

TEST_F(DesignCommandsFrame, SingleBoltMemberEndsFromTheMenu)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(kDesignSingleLsEndCommand).enabled);
    ASSERT_TRUE(Frame()->OnCommand(kDesignSingleLsEndCommand));
    EXPECT_EQ(view->m_nPickOperCode, kPickDesignSingleLsEnd);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请选择要设计的单斜材端节点,然后再选择该单斜材"));
    view->OnKeyDown(27);
    EXPECT_EQ(view->m_nPickOperCode, kPickOperNone);
    // The batch asks first; No leaves the model alone.
    EXPECT_TRUE(Frame()->QueryCommandUI(kDesignAllSingleLsEndsCommand).enabled);
    ui.AnswerMessage(IDNO, "你真的要设计所有的塔材端点单螺栓连接吗?");
    ASSERT_TRUE(Frame()->OnCommand(kDesignAllSingleLsEndsCommand));
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
}

} // namespace

namespace {

TEST_F(DesignCommandsFrame, CrossNodeCommandsFromTheMenu)
{
    EXPECT_TRUE(Frame()->QueryCommandUI(kDesignCrossNodeCommand).enabled);
    ASSERT_TRUE(Frame()->OnCommand(kDesignCrossNodeCommand));
    EXPECT_EQ(view->m_nPickOperCode, kPickDesignCrossNode);
    ASSERT_FALSE(Prompts().empty());
    EXPECT_EQ(Prompts().back(), CString("请选择要设计的交叉节点"));
    view->OnKeyDown(27);
    EXPECT_TRUE(Frame()->QueryCommandUI(kDesignAllCrossNodesCommand).enabled);
    // With no crossing node in the model nothing is designed, and the message says so (it said
    // "塔身斜材交叉点设计完毕!").
    ui.AnswerMessage(IDYES, "真的要设计所有塔身斜材交叉点吗？");
    ASSERT_TRUE(Frame()->OnCommand(kDesignAllCrossNodesCommand));
    EXPECT_EQ(ui.LastMessage().Str().rfind("没有找到塔身斜材交叉点", 0), 0u) << ui.LastMessage().Str();
}

} // namespace

namespace {

// A crossing of two diagonals 75x6 joined by one bolt, picked after the menu entry: the bolt keeps
// the grip it was sized by, the two legs and the 6 mm gap its washers fill (it was stored as 0).
TEST_F(DesignCommandsFrame, CrossNodeBoltStoresItsGrip)
{
    CJgPart* a = vektest::AddAngle(*tower, Node(-1000, 0, 0), Node(1000, 0, 2000), 75, 6, f3dPoint(0, -1, 0), "SXQ");
    CJgPart* b = vektest::AddAngle(*tower, Node(1000, 0, 0), Node(-1000, 0, 2000), 75, 6, f3dPoint(0, 1, 0), "SXQ");
    b->SetStartPos(b->GetStartPos() + f3dPoint(0, -6, 0));
    b->SetEndPos(b->GetEndPos() + f3dPoint(0, -6, 0));
    CNode* cross = Node(0, 0, 1000);
    cross->attachType = NODE_ATTACH_CROSS;
    cross->attachJg[0] = a->handle;
    cross->attachJg[1] = b->handle;
    cross->fatherJgHandle = a->handle;
    view->m_nViewKind = VIEW_KIND_FRONT;
    ASSERT_TRUE(Frame()->OnCommand(kDesignCrossNodeCommand));
    ui.AnswerDialogAs<CSymmetryDlg>("CSymmetryDlg", IDOK, [](CSymmetryDlg& d) { d.m_iSymmetry = 0; });
    Pick(cross);
    view->OnKeyDown(27);
    EXPECT_EQ(ui.LastMessage(), CString("此交叉点设计成功"));
    ASSERT_EQ(tower->Ls.GetNodeNum(), 1);
    const CLsPart* bolt = tower->Ls.GetFirst();
    EXPECT_DOUBLE_EQ(bolt->throughThick, 18);
    EXPECT_EQ(bolt->gasket.count, 2);
}

} // namespace

namespace {

// A vertical 100X10 through its middle node N, the father of N, and a 63X5 diagonal in the front
// face linked from above down to N with one M16 bolt at N. The single-bolt end, picked after the
// menu entry or designed by the batch of every such end, chose the bolt's length for both legs but
// stored its grip as 0; now it keeps the 15 mm it passes, and the end fits a detailer.
class SingleBoltEndsFrame : public DesignCommandsFrame {
protected:
    void MakeDiagonalEndingOnAVertical()
    {
        CNode* top = Node(0, 0, 0);
        CNode* bottom = Node(0, 0, 3000);
        mid = Node(0, 0, 1500);
        vertical = vektest::AddAngle(*tower, top, bottom, 100, 10, f3dPoint(0, -1, 0), "SZQ");
        for (CNode* n : { top, bottom, mid }) {
            n->fatherJgHandle = vertical->handle;
            n->SetLayer("SZQ");
        }
        CNode* far = Node(1500, 0, 0);
        far->SetLayer("SXQ");
        LinkJgDlg() = CLinkJgDlg();
        ui.AnswerDialogAs<CLinkJgDlg>("CLinkJgDlg", IDOK, [](CLinkJgDlg& d) {
            d.m_iPosition = 1; // 塔身
            d.m_iJgType = 1; // 斜材
            d.m_sJgGuiGe = "63X5";
            d.m_nEndLsCount = 1;
            d.m_sEndLsGuiGe = "16";
        });
        view->m_nViewKind = VIEW_KIND_FRONT;
        ASSERT_TRUE(Frame()->OnCommand(32775));
        Pick(far);
        Pick(mid);
        view->OnKeyDown(27);
        ASSERT_EQ(tower->Jg.GetNodeNum(), 2);
        diagonal = tower->Jg.GetByIndex(1);
        ASSERT_EQ(diagonal->endNode, mid);
        ASSERT_EQ(diagonal->endLink.lsCount, 1);
        ui.ClearEvents();
    }
    void ExpectOneBoltThroughBothLegs()
    {
        ASSERT_EQ(tower->Ls.GetNodeNum(), 1);
        const CLsPart* bolt = tower->Ls.GetFirst();
        EXPECT_EQ(bolt->GetDiameter(), 16);
        EXPECT_DOUBLE_EQ(bolt->throughThick, 15);
    }
    CNode* mid = nullptr;
    CJgPart* vertical = nullptr;
    CJgPart* diagonal = nullptr;
};

TEST_F(SingleBoltEndsFrame, PickedEndStoresTheGripOfBothLegs)
{
    ASSERT_NO_FATAL_FAILURE(MakeDiagonalEndingOnAVertical());
    ui.AnswerDialog("CInputDlg", IDOK); // "切割间隙" as offered
    ASSERT_TRUE(Frame()->OnCommand(kDesignSingleLsEndCommand));
    Pick(mid);
    Pick(diagonal);
    view->OnKeyDown(27);
    EXPECT_EQ(ui.LastMessage(), CString("设计完毕"));
    ExpectOneBoltThroughBothLegs();
}

TEST_F(SingleBoltEndsFrame, EveryEndOfTheBatchStoresTheGripOfBothLegs)
{
    ASSERT_NO_FATAL_FAILURE(MakeDiagonalEndingOnAVertical());
    ui.AnswerMessage(IDYES, "你真的要设计所有的塔材端点单螺栓连接吗?");
    ASSERT_TRUE(Frame()->OnCommand(kDesignAllSingleLsEndsCommand));
    ExpectOneBoltThroughBothLegs();
}

} // namespace
