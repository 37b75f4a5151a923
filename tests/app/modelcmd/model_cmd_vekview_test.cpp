// The modelling commands through the main frame: menu entries and tool bar buttons, prompts, picks
// handed to the view's dispatcher, Esc and right click, undo, and the progress window.
#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "commands/command_table.h"
#include "commands/model_commands.h"
#include "dialogs/nodecmd/node_cmd_dialogs.h"
#include "frame_test_support.h"
#include "model/tower/undo.h"
#include "model/document/vekdoc_dialogs.h"

#include <algorithm>

using namespace frametest;

namespace {

// Runs modelling commands by id against a started application and checks the tower, the prompts
// and the undo records they leave. A test builds nodes and angles straight in the tower, queues
// the answers for the dialogs it expects, issues the command through the frame and then feeds
// picks to the view. Queueing comes before the step that opens the dialog, because the dialog is
// answered while that step runs. The view and tower pointers are fetched anew in SetUp, after the
// application has started.
class ModelCommandsFrame : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        // The undo history is reached through a global accessor, so it is emptied here; the tests
        // compare its record count with absolute numbers.
        UndoBuffers().OnViewUpdate();
        // This dialog object is also shared, and a count entered by one test would otherwise still
        // be in it for the next.
        DivideJgDlg() = CDivideJgDlg();
        // Drops whatever start-up reported, so that prompts and messages read later come from the
        // test's own steps.
        ui.ClearEvents();
    }
    // Adds the node directly, not through a command, so it leaves no undo record: undoing a later
    // command keeps these nodes.
    CNode* Node(double x, double y, double z)
    {
        CNode* n = tower->Node.Add(true);
        n->pos = f3dPoint(x, y, z);
        n->SetLayer("SPQ");
        return n;
    }
    // The order of the nodes matters: s becomes the start end, from which the offset direction is
    // reckoned.
    CJgPart* Jg(CNode* s, CNode* e)
    {
        CJgPart* jg = tower->Jg.Add(true);
        jg->startNode = s;
        jg->endNode = e;
        jg->SetLayer("SZQ");
        jg->SetStartPos(s->pos);
        jg->SetEndPos(e->pos);
        return jg;
    }
    // The second argument tells the dispatcher the kind of thing picked, 0 for a node and 1 for
    // any other part.
    void Pick(const CPart* part) { view->OnPickFinish(part->handle, part->partType == PART_TYPE_NODE ? 0 : 1); }
    void AnswerCtrlPoint(double x, double y, double z, int symmetry)
    {
        // The values are captured by copy because the answer runs after this helper has returned.
        // OnAdd puts the point in the dialog's list before OK closes it.
        ui.AnswerDialogAs<CCtrlPointDlg>("CCtrlPointDlg", IDOK, [=](CCtrlPointDlg& d) {
            d.m_fX = x;
            d.m_fY = y;
            d.m_fZ = z;
            d.m_iSymmetry = symmetry;
            d.OnAdd();
        });
    }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

TEST_F(ModelCommandsFrame, EveryCommandHasItsMenuEntryAndToolBarButtonEnabled)
{
    const uint32_t ids[] = { 40035, 32788, 32789, 32791, 32795, 32792, 32794, 32796, 32798, 32927, 32774, 32790, 32959 };
    for (uint32_t id : ids) {
        EXPECT_TRUE(Frame()->QueryCommandUI(id).enabled) << id;
        EXPECT_NE(FindModelCommandByMenu(id), nullptr) << id;
    }
    // The buttons of the input and member bars are the same commands.
    std::vector<uint32_t> buttons = Frame()->ToolBarCommands(Frame()->GetToolBar(CMainFrame::InputBar));
    const std::vector<uint32_t> member = Frame()->ToolBarCommands(Frame()->GetToolBar(CMainFrame::MemberBar));
    buttons.insert(buttons.end(), member.begin(), member.end());
    for (uint32_t id : ids) {
        if (id != 32790) { // F7 and the menu only
            EXPECT_NE(std::find(buttons.begin(), buttons.end(), id), buttons.end()) << id;
        }
    }
}

TEST_F(ModelCommandsFrame, PickCommandsPromptForEachPickAndEndWithEscOrRightClick)
{
    const struct {
        uint32_t id;
        int32_t code;
    } rows[] = { { 32788, kPickDivideJg }, { 32789, kPickDivideCross }, { 32791, kPickDivideNodes },
        { 32795, kPickCrossNode }, { 32796, kPickOffsetNode }, { 32798, kPickEqualHeightNode },
        { 32927, kPickAxisCoordNode }, { 32774, kPickSubdivide }, { 32959, kPickSingleJgPos } };
    CNode* a = Node(0, 0, 0);
    for (const auto& row : rows) {
        ui.ClearEvents();
        ASSERT_TRUE(Frame()->OnCommand(row.id)) << row.id;
        EXPECT_EQ(view->m_nPickOperCode, row.code);
        ASSERT_FALSE(Prompts().empty()) << row.id;
        const int32_t nodes = tower->Node.GetNodeNum();
        // A command with two picks is left half done here, so cancelling is also tested with one
        // pick already taken.
        if (FindPickOperation(row.code)->picks == 2) {
            // The first pick asks for the second.
            Pick(a);
            EXPECT_GE(Prompts().size(), 2u) << row.id;
        }
        // Odd ids are ended with Esc and even ones with a right click, so both ways out are
        // covered: 32789 takes Esc, 32788 the right click.
        if (row.id % 2)
            view->OnKeyDown(27);
        else
            view->OnContextMenu(10, 10);
        EXPECT_EQ(view->m_nPickOperCode, kPickOperNone) << row.id;
        EXPECT_EQ(tower->Node.GetNodeNum(), nodes);
        EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    }
}

TEST_F(ModelCommandsFrame, ControlPointsFromTheMenuAndOneUndo)
{
    // Symmetry 4 turns the one point entered into four nodes, and the single undo below must take
    // back all four.
    AnswerCtrlPoint(1000, 2000, -500, 4);
    ASSERT_TRUE(Frame()->OnCommand(40035));
    EXPECT_EQ(tower->Node.GetNodeNum(), 4);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    EXPECT_EQ(tower->DispNodeSet.GetNodeNum(), 4);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Node.GetNodeNum(), 0);
}

TEST_F(ModelCommandsFrame, DivisionThroughThePickDispatcher)
{
    CJgPart* g = Jg(Node(0, 0, 0), Node(0, 0, 3000));
    ASSERT_TRUE(Frame()->OnCommand(32788));
    EXPECT_EQ(Prompts().back(), CString("请选择一根待分角钢!"));
    // Three equal parts need two dividing nodes, so the two end nodes become four in total, and
    // undo returns to two.
    ui.AnswerDialogAs<CDivideJgDlg>("CDivideJgDlg", IDOK, [](CDivideJgDlg& d) { d.m_nCount = 3; });
    Pick(g);
    EXPECT_EQ(tower->Node.GetNodeNum(), 4);
    // Still armed for the next angle; a node is refused with the text.
    EXPECT_EQ(view->m_nPickOperCode, kPickDivideJg);
    Pick(g->startNode);
    EXPECT_EQ(ui.LastMessage(), CString("没有选中合适的角钢构件"));
    EXPECT_EQ(view->m_nPickCount, 0);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Node.GetNodeNum(), 2);
}

TEST_F(ModelCommandsFrame, OffsetNodeShowsItsMarkPromptThenClearsIt)
{
    CNode* s = Node(0, 0, 0);
    CJgPart* g = Jg(s, Node(0, 0, 3000));
    CNode* n = Node(0, 0, 1500);
    ASSERT_TRUE(Frame()->OnCommand(32796));
    Pick(n);
    // Queued between the picks, since it is the second pick, the datum angle, that opens this
    // dialog.
    ui.AnswerDialogAs<COffsetNodeDlg>("COffsetNodeDlg", IDOK, [](COffsetNodeDlg& d) {
        d.m_fUpOffset = 500;
        d.m_fDownOffset = 0;
        d.m_iSymmetry = 0;
    });
    Pick(g);
    EXPECT_EQ(Prompts().back(), CString("红色标记表示偏移点沿基准角钢上偏移方向(起始端方向)"));
    EXPECT_EQ(tower->Node.GetNodeNum(), 4);
    // The up offset runs towards the start end at z 0, so 1500 - 500 gives 1000. The zero down
    // offset adds no node, which leaves three nodes plus one.
    EXPECT_EQ(tower->Node.GetTail()->pos, f3dPoint(0, 0, 1000));
}

TEST_F(ModelCommandsFrame, SingleAnglePositioningReportsFailureThroughTheDispatcher)
{
    CNode* s = Node(0, 0, 0);
    ASSERT_TRUE(Frame()->OnCommand(32959));
    EXPECT_EQ(Prompts().back(), CString("请选择需要重新到位的角钢"));
    // A node is picked where an angle is wanted. Two messages follow, the refusal of the part and
    // then the failure of the command, so they are read from the end of the list.
    Pick(s);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_GE(messages.size(), 2u);
    EXPECT_EQ(messages[messages.size() - 2], CString("选择了错误的塔构件!"));
    EXPECT_EQ(messages.back(), CString("单角钢到位计算失败"));
}

TEST_F(ModelCommandsFrame, WholeTowerPositioningShowsTheProgressWindow)
{
    tower->GenStraightBody(2000, 4000, 10000);
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(32790));
    EXPECT_EQ(ui.EventsOf(UIEvent::progressBegin).size(), 1u);
    // The last step reported must be 100, whatever steps came before it.
    EXPECT_EQ(ui.EventsOf(UIEvent::progressSet).back().percent, 100);
    EXPECT_EQ(ui.EventsOf(UIEvent::progressEnd).size(), 1u);
}

TEST_F(ModelCommandsFrame, UndoNeverCrossesFileNew)
{
    // The view's update is what empties the rings; without its hook there is nothing to test.
    if (!g_pfnClearUndoHistory)
        GTEST_SKIP() << "the view's update does not clear the undo history in this build";
    AnswerCtrlPoint(1000, 2000, 0, 0);
    ASSERT_TRUE(Frame()->OnCommand(40035));
    // Makes sure there is a record to lose; otherwise the zero checked at the end would prove
    // nothing.
    ASSERT_EQ(UndoBuffers().kinds.GetCount(), 1);
    // File New opens its dialogs and message while the command runs, so all three answers are
    // queued first.
    ui.AnswerDialog("CTowerBodyInputDlg", IDOK, [](CDialogRecord& r) {
        static_cast<CTowerBodyInputDlg&>(r).m_iInputMethod = CTowerBodyInputDlg::kSimpleSquareTower;
    });
    ui.AnswerMessage(IDNO);
    ui.AnswerDialog("CNewTowerDlg", IDOK);
    ASSERT_TRUE(Frame()->OnCommand(57600));
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_FALSE(Frame()->QueryCommandUI(57643).enabled);
}

} // namespace
