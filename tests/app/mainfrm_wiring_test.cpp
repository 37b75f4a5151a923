// The main frame's view commands over the real display server: which commands run, the enabled
// states of the commands that need a selection or an undo step, and the arming of the pick rows.
#include "app/cmdlock_dispatch.h"
#include "app/vekview.h"
#include "app/viewcmd/view_cmd_dialogs.h"
#include "app/viewcmd/view_cmd_picks.h"
#include "app/viewcmd/view_commands.h"
#include "frame_test_support.h"
#include "model/tower/undo.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "test_env.h"

#include <QAction>

#include <cstdlib>
#include <fstream>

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
        // The hosts these tests start are waited for until they have read the load file or
        // ended, however busy the machine: a deadline would remove the file under a slow host.
        SetAcadDrawReadWait(NoReadDeadline);
    }
    void TearDown() override { SetAcadDrawReadWait(std::chrono::seconds(10)); }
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
    const std::filesystem::path acad = vektest::Home() / "acad.exe";
    std::ofstream(acad) << "#!/bin/sh\n";
    std::filesystem::permissions(acad, std::filesystem::perms::owner_all);
    ui.AnswerDialogAs<CLocateAcadFileDlg>(
        "CFileDialog", IDOK, [&](CLocateAcadFileDlg& d) { d.m_sFileName = CString(acad.string()); });
    EXPECT_TRUE(Frame()->OnCommand(32906));
    EXPECT_EQ(view->m_sAcadPath, CString(acad.string()));
    EXPECT_EQ(GetProfileString("ACAD", "ACAD_PATH"), CString(acad.string()));
    ui.AnswerDialog("CAttachPartTblDlg", IDOK);
    EXPECT_TRUE(Frame()->OnCommand(32819));
}

// F8 starts the CAD host named by ACAD_PATH (here a stand-in that notes what it was given and
// what the load file held, then says it has read it); the load file lies in the configuration
// root, not beside the host, and is gone afterwards.
TEST_F(FrameWiring, AcadDrawStartsTheHostWithThePlugIn)
{
    const auto folder = vektest::Home() / "cad host";
    std::filesystem::create_directories(folder);
    const auto host = folder / "h";
    {
        std::ofstream script(host);
        script << "#!/bin/sh\ncd \"$(dirname \"$0\")\"\ncat \"$VEK_HOME/Acad.rx\" > seen.txt\necho \"$@\" >> seen.txt\n"
                  "sleep 0.3\ntouch \"$2\"\n";
    }
    std::filesystem::permissions(host, std::filesystem::perms::owner_all);
    ASSERT_TRUE(WriteProfileString("ACAD", "ACAD_PATH", CString(host.string())));
    QAction* f8 = nullptr;
    for (QAction* action : Frame()->findChildren<QAction*>())
        if (action->property("cmdId").toUInt() == 32773)
            f8 = action;
    ASSERT_NE(f8, nullptr);
    EXPECT_EQ(f8->shortcut(), QKeySequence(Qt::Key_F8));
    f8->trigger();
    EXPECT_EQ(view->m_sAcadPath, CString(host.string()));
    EXPECT_FALSE(std::filesystem::exists(folder / "Acad.rx"));
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "Acad.rx"));
    std::ifstream seen(folder / "seen.txt");
    std::string rx, args;
    std::getline(seen, rx);
    std::getline(seen, args);
    EXPECT_EQ(rx, GetProgramFolderText().Str() + "MapZun.arx");
    EXPECT_EQ(args.rfind("--loaded " + (vektest::Home() / "Acad.rx.read-").string(), 0), 0u) << args;
    EXPECT_TRUE(ui.Events().empty());
}

// Without a value the cadhost beside vek is the host. The real host, copied under another name
// into a folder of its own, reads the load file of the configuration root and says so; F8 then
// removes it and the host, whose input is not ours, ends at the end of its input. Nothing is
// written beside the host.
TEST_F(FrameWiring, AcadDrawStartsTheRealHost)
{
    const auto beside = AcadHostPath(CString());
    EXPECT_EQ(beside, GetProgramFolder() / "cadhost");
    ASSERT_TRUE(std::filesystem::exists(beside));
    const auto folder = vektest::Home() / "my cad";
    std::filesystem::create_directories(folder);
    const auto host = folder / "drawhost";
    std::filesystem::copy_file(beside, host);
    ASSERT_TRUE(WriteProfileString("ACAD", "ACAD_PATH", CString(host.string())));
    // Without a display the host runs on its command line, whose input here is empty.
    std::vector<std::pair<const char*, std::string>> displays;
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY" })
        if (const char* value = std::getenv(name)) {
            displays.emplace_back(name, value);
            ::unsetenv(name);
        }
    EXPECT_TRUE(ViewAcadDraw(view->m_sAcadPath, NoReadDeadline));
    for (const auto& [name, value] : displays)
        ::setenv(name, value.c_str(), 1);
    EXPECT_TRUE(ui.Events().empty());
    for (const auto& dir : { folder, vektest::Home() })
        for (const auto& entry : std::filesystem::directory_iterator(dir))
            EXPECT_NE(entry.path().filename().string().rfind("Acad.rx", 0), 0u) << "left behind: " << entry.path();
}

TEST_F(FrameWiring, AcadDrawSaysWhenTheHostCannotStart)
{
    const auto missing = vektest::Home() / "nohost";
    ASSERT_TRUE(WriteProfileString("ACAD", "ACAD_PATH", CString(missing.string())));
    EXPECT_TRUE(Frame()->OnCommand(32773));
    ASSERT_EQ(ui.Events().size(), 1u);
    EXPECT_NE(ui.Events()[0].text.Str().find("绘图模块未能启动"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "Acad.rx"));
    ui.ClearEvents();
    // A load file that cannot be written (a folder stands in its place) starts nothing.
    std::filesystem::create_directory(vektest::Home() / "Acad.rx");
    EXPECT_TRUE(Frame()->OnCommand(32773));
    ASSERT_EQ(ui.Events().size(), 1u);
    EXPECT_EQ(ui.Events()[0].text, CString("绘图启动文件创建失败,不能启动绘图模块!"));
    std::filesystem::remove(vektest::Home() / "Acad.rx");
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
