// The main frame's view commands over the real display server: which commands run, the enabled
// states of the commands that need a selection or an undo step, and the arming of the pick rows.
#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "app/viewcmd/view_cmd_dialogs.h"
#include "app/viewcmd/view_cmd_picks.h"
#include "frame_test_support.h"
#include "model/tower/undo.h"
#include "platform/settings.h"

using namespace frametest;

namespace {

class FrameWiring : public StartupFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        view = Frame()->GetVekView();
        ASSERT_NE(view, nullptr);
        tower = CTower::GetCurTower();
        ASSERT_NE(tower, nullptr);
        ui.ClearEvents();
    }
    // The tower's lines shown and every entity selected.
    void ShowAndSelectAll()
    {
        tower->GenStraightBody(2000, 4000, 10000);
        view->SetViewUcs(nullptr, nullptr, nullptr);
        ASSERT_TRUE(Frame()->OnCommand(57642));
    }

    CVekView* view = nullptr;
    CTower* tower = nullptr;
};

TEST_F(FrameWiring, CommandsOnTheSelectionNeedOne)
{
    for (uint32_t id : { 32888u, 32957u, 32841u })
        EXPECT_FALSE(Frame()->QueryCommandUI(id).enabled) << id;
    EXPECT_FALSE(Frame()->OnCommand(32957));
    ShowAndSelectAll();
    for (uint32_t id : { 32888u, 32957u, 32841u })
        EXPECT_TRUE(Frame()->QueryCommandUI(id).enabled) << id;
    view->Entities()->ClearSelection();
    EXPECT_FALSE(Frame()->QueryCommandUI(32957).enabled);
}

TEST_F(FrameWiring, UndoIsEnabledOnlyWithARecordedStep)
{
    UndoBuffers().OnViewUpdate();
    EXPECT_FALSE(Frame()->QueryCommandUI(57643).enabled);
    const uint32_t made = tower->Node.Add(true)->handle;
    {
        CUndoStep step(UNDO_NEW_NODES);
        step.AddHandle(made);
    }
    EXPECT_TRUE(Frame()->QueryCommandUI(57643).enabled);
    EXPECT_TRUE(Frame()->OnCommand(57643));
    EXPECT_FALSE(Frame()->QueryCommandUI(57643).enabled);
    EXPECT_EQ(tower->Node.FromHandle(made), nullptr);
}

TEST_F(FrameWiring, LocateAcadAndTheSupplementTable)
{
    ui.AnswerDialogAs<CLocateAcadFileDlg>(
        "CFileDialog", IDOK, [](CLocateAcadFileDlg& d) { d.m_sFileName = "/opt/cad/acad.exe"; });
    EXPECT_TRUE(Frame()->OnCommand(32906));
    EXPECT_EQ(view->m_sAcadPath, CString("/opt/cad/acad.exe"));
    EXPECT_EQ(GetProfileString("ACAD", "ACAD_PATH"), CString("/opt/cad/acad.exe"));
    ui.AnswerDialog("CAttachPartTblDlg", IDOK);
    EXPECT_TRUE(Frame()->OnCommand(32819));
}

TEST_F(FrameWiring, DelDeletesTheSelectedNodesAndAnglesWithTheirDependants)
{
    ShowAndSelectAll();
    ASSERT_GT(tower->Node.GetNodeNum(), 0);
    EXPECT_TRUE(Frame()->OnCommand(32866));
    EXPECT_EQ(tower->Node.GetNodeNum(), 0);
    EXPECT_EQ(tower->Jg.GetNodeNum(), 0);
    int32_t* ids = nullptr;
    EXPECT_EQ(view->Pick()->GetSelectedIds(&ids), 0);
}

TEST_F(FrameWiring, PickCommandsArmTheirRows)
{
    const std::pair<uint32_t, int32_t> armed[]
        = { { 32887, 21 }, { 32999, 61 }, { 32938, 5 }, { 32781, 39 } };
    for (auto [id, code] : armed) {
        ASSERT_TRUE(Frame()->OnCommand(id)) << id;
        EXPECT_EQ(view->m_nPickOperCode, code) << id;
    }
    EXPECT_NE(FindPickOperation(53), nullptr);
}

} // namespace
