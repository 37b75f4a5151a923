// The foot commands through the main frame: menu entries and tool bar button, prompts, the picks
// handed to the steps, the dialogs, and deletion from the edit menu.
#include "app/cmdlock_dispatch.h"
#include "app/designcmd/design_cmd_vekview.h"
#include "design/foot/foot_plank_cmd.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/search/search_dialogs.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/footplank.h"
#include "view_clicks.h"
#include "widget_input.h"
#include "model/tower/undo.h"

#include <algorithm>

using namespace frametest;

namespace {

class FootCommandsFrame : public ViewClicksFrame {
protected:
    FootCommandsFrame() { designsParts = true; }
    void SetUp() override
    {
        ViewClicksFrame::SetUp();
        FootPlankStepDlg() = CFootPlankDlg();
        HoofPlankStepDlg() = CFootPlankDlg();
        top = Node(1000, 1000, 0);
        foot = Node(1000, 1000, 3000);
        under = Node(1000, 1000, 4000);
        leg = Jg(top, foot);
        lower = Jg(foot, under);
    }
    CString LastPrompt() const
    {
        const std::vector<UIEvent> prompts = ui.EventsOf(UIEvent::prompt);
        return prompts.empty() ? CString() : prompts.back().text;
    }
    CNode* Node(double x, double y, double z) { return AddNode(x, y, z, "LZ1"); }
    // A 125 x 10 leg angle, X leg facing +y, Y leg facing +x.
    CJgPart* Jg(CNode* s, CNode* e)
    {
        CJgPart* jg = AddJg(s, e, f3dPoint(0, 1, 0), "LZ1", 125, 10);
        jg->SetWingNormY(f3dPoint(1, 0, 0), 1);
        return jg;
    }

    CNode *top = nullptr, *foot = nullptr, *under = nullptr;
    CJgPart *leg = nullptr, *lower = nullptr;
};

TEST_F(FootCommandsFrame, EntriesAreHandledWithTheirPrompts)
{
    for (uint32_t id : { 32857u, 32899u, 32987u })
        EXPECT_TRUE(Frame()->QueryCommandUI(id).enabled) << id;
    const std::vector<uint32_t> buttons = Frame()->ToolBarCommands(Frame()->GetToolBar(CMainFrame::DesignBar));
    EXPECT_NE(std::find(buttons.begin(), buttons.end(), 32857u), buttons.end());
    const struct {
        uint32_t id;
        int32_t code;
        const char* prompt;
    } rows[] = {
        { 32857, kPickDesignFootPlank, "请选择要设计底脚板的节点及主材角钢!" },
        { 32899, kPickDesignHoofPlank, "请选择要设计底脚板的节点及主材角钢!" },
        { 32987, kPickDeleteFootPlank, "请选择要删除的底脚板的依附节点!" },
    };
    for (const auto& row : rows) {
        ASSERT_TRUE(Frame()->OnCommand(row.id));
        EXPECT_EQ(view->m_nPickOperCode, row.code);
        EXPECT_EQ(LastPrompt(), CString(row.prompt));
        view->OnKeyDown(27);
    }
}

TEST_F(FootCommandsFrame, FootDesignedFromTheMenuAndDeletedAgain)
{
    ASSERT_TRUE(Frame()->OnCommand(32857));
    ui.AnswerDialog("CFootPlankParaDlg", IDOK);
    ui.AnswerDialog("CFootPlankDlg", IDOK);
    Pick(leg);
    EXPECT_EQ(tower->Foot.GetNodeNum(), 0); // one pick is not enough
    Pick(foot);
    ASSERT_EQ(tower->Foot.GetNodeNum(), 1);
    EXPECT_GT(foot->GetCurModuleRec()->footHandle, 0x20u);
    EXPECT_GT(tower->Plank.GetNodeNum(), 1);
    EXPECT_EQ(view->m_nPickCount, 0);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    view->OnKeyDown(27);
    ASSERT_TRUE(Frame()->OnCommand(32987));
    Pick(foot);
    EXPECT_EQ(ui.LastMessage(), CString("成功删除此处底脚板"));
    EXPECT_EQ(tower->Foot.GetNodeNum(), 0);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
}

// A foot design is one undo step: 撤消 takes back the foot with its plates and bolts, gives the
// leg its end back and frees the node, and leaves the step before it alone.
TEST_F(FootCommandsFrame, UndoTakesBackTheFootDesignAsOneStep)
{
    const double oddment = leg->endOddment;
    const int32_t steps = UndoBuffers().kinds.GetCount();
    DesignFootFromMenu(foot, leg);
    ASSERT_EQ(tower->Foot.GetNodeNum(), 1);
    ASSERT_GT(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps + 1);
    ASSERT_TRUE(Frame()->OnCommand(57643));
    EXPECT_EQ(tower->Foot.GetNodeNum(), 0);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(foot->GetCurModuleRec()->footHandle, 0u);
    EXPECT_EQ(leg->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(leg->endOddment, oddment);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), steps);
    EXPECT_EQ(tower->Jg.GetNodeNum(), 2);
}

// Deleting the foot by its handle from the edit menu takes the plates and every bolt its design
// made with it, as the foot command's own deletion does, and frees the node for a new foot.
TEST_F(FootCommandsFrame, EditMenuDeletionTakesTheFootsBolts)
{
    ASSERT_TRUE(Frame()->OnCommand(32857));
    ui.AnswerDialog("CFootPlankParaDlg", IDOK);
    ui.AnswerDialogAs<CFootPlankDlg>("CFootPlankDlg", IDOK, [](CFootPlankDlg& d) {
        d.m_listAnchorLs.push_back(ANCHOR_LS_STRU { 42, 55, f3dPoint(200, 200, 0) });
    });
    Pick(foot);
    Pick(leg);
    view->OnKeyDown(27);
    const uint32_t h = foot->GetCurModuleRec()->footHandle;
    ASSERT_NE(tower->Foot.FromHandle(h), nullptr);
    ASSERT_GT(tower->Ls.GetNodeNum(), 1); // the anchor bolt and the shoe-plate bolts

    ui.AnswerDialogAs<CSearchPartDlgRecord>("CSearchPartDlg", IDOK, [h](CSearchPartDlgRecord& d) {
        d.handleText.Format("0X%X", h);
    });
    ASSERT_TRUE(Frame()->OnCommand(32864));
    EXPECT_EQ(ui.LastMessage(), CString("指定构件已被删除!"));
    EXPECT_EQ(tower->Foot.GetNodeNum(), 0);
    EXPECT_EQ(tower->Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower->Ls.GetNodeNum(), 0);
    EXPECT_EQ(leg->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(foot->GetCurModuleRec()->footHandle, 0u);
}

TEST_F(FootCommandsFrame, HoofPlateTakesANodeAndTwoAngles)
{
    ASSERT_TRUE(Frame()->OnCommand(32899));
    ui.AnswerDialog("CFootPlankParaDlg", IDOK);
    ui.AnswerDialog("CFootPlankDlg", IDOK);
    Pick(foot);
    Pick(leg);
    Pick(lower);
    ASSERT_EQ(tower->Foot.GetNodeNum(), 1);
    CFootPlank* made = tower->Foot.FromHandle(foot->GetCurModuleRec()->footHandle);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->secondJgHandle, lower->handle);
}

} // namespace

namespace {

// A shoe plate 200 mm thick (a slip for 20) is refused in the parameter window, naming the value
// and what the bolt library allows; corrected there, the foot is designed. It was taken, and the
// design failed with only "找不到M20X210规格的螺栓!".
TEST_F(FootCommandsFrame, AShoeThicknessNoBoltPassesIsRefusedInTheParameterWindow)
{
    OneWindowUI windows("CFootPlankParaDlg");
    CScopedUI scope(windows);
    bool refusedAndStillOpen = false;
    OnNextModal([&](QWidget* dialog) {
        TypeInto(dialog, "m_nUpShoeThick", QStringLiteral("200"));
        ::Click(dialog, "IDOK");
        refusedAndStillOpen = dialog->isVisible();
        if (!refusedAndStillOpen)
            return;
        TypeInto(dialog, "m_nUpShoeThick", QStringLiteral("20"));
        ::Click(dialog, "IDOK");
    });
    windows.AnswerDialog("CFootPlankDlg", IDOK);
    ASSERT_TRUE(Frame()->OnCommand(32857));
    Pick(foot);
    Pick(leg);
    view->OnKeyDown(27);
    EXPECT_TRUE(refusedAndStillOpen);
    ASSERT_FALSE(windows.Messages().empty());
    const std::string refusal = windows.Messages().front().Str();
    EXPECT_NE(refusal.find("上靴板厚度200mm超出螺栓规格库范围"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("M20X210"), std::string::npos) << refusal;
    EXPECT_NE(refusal.find("可用的靴板厚度"), std::string::npos) << refusal;
    ASSERT_EQ(tower->Foot.GetNodeNum(), 1);
    EXPECT_GT(tower->Ls.GetNodeNum(), 0);
    // The design that follows finds its bolts.
    for (size_t i = 1; i < windows.Messages().size(); ++i)
        EXPECT_EQ(windows.Messages()[i].Str().find("找不到M"), std::string::npos) << windows.Messages()[i].Str();
}

} // namespace
