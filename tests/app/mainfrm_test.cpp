// The main frame: tool bars, status bar panes, menus of both resource sets, the part-editor switch,
// the workspace switch, recent files, dropped files and the picture of the window.
#include "app/libedit/libtable_editor.h"
#include "app/mainfrm_menu_table.h"
#include "app/statusbar.h"
#include "app/vekview.h"
#include "frame_test_support.h"
#include "model/library/library_tables.h"
#include "model/tower/undo.h"
#include "platform/settings.h"

#include <QDialog>
#include <QDockWidget>
#include <QDropEvent>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QTableWidget>
#include <QToolBar>
#include <QUrl>

#include <set>

using namespace frametest;

namespace {

// Adds readers for the tool bars and menus to the startup fixture. They go through Frame(), so a
// test calls Start() before it uses them; what they return is a fresh reading of the frame, which
// lets a test compare the state before and after a command.
class MainFrame : public StartupFixture {
protected:
    // Gives the command ids of a bar in button order, with 0 where a separator stands. Comparing
    // the whole vector catches a missing, added or moved button as well as a misplaced separator.
    // The handle bar is not a ToolBarKind, so it has to be read through GetHandleBar() instead.
    std::vector<uint32_t> Bar(CMainFrame::ToolBarKind kind) const
    {
        return Frame()->ToolBarCommands(Frame()->GetToolBar(kind));
    }
    // Collects the ids of the current menu. A command listed under two menus counts once here, so
    // this answers whether a command is offered, not where or how often.
    std::set<uint32_t> MenuIds() const
    {
        std::set<uint32_t> ids;
        for (const auto& [caption, id] : Frame()->MenuCommands())
            ids.insert(id);
        return ids;
    }
    // Returns the caption of the first menu entry with this id, as the path of its menus joined by
    // "/", with the accelerator after a tab. An id that is not in the menu gives an empty string,
    // so a comparison with an expected caption fails with a readable message.
    CString MenuCaption(uint32_t id) const
    {
        for (const auto& [caption, cmd] : Frame()->MenuCommands()) {
            if (cmd == id)
                return caption;
        }
        return CString();
    }
};

using Ids = std::vector<uint32_t>;

TEST_F(MainFrame, StandaloneToolBarsHoldTheirButtonsInOrder)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Bar(CMainFrame::MainBar), (Ids{57600, 57601, 57603, 0, 57643, 0, 32950, 32957, 0, 32800, 32975, 32988, 32980}));
    EXPECT_EQ(Bar(CMainFrame::InputBar),
        (Ids{40035, 32775, 32774, 32927, 0, 32788, 32791, 0, 32789, 32795, 0, 32798, 32796, 32792, 32794}));
    EXPECT_EQ(Bar(CMainFrame::MemberBar),
        (Ids{32938, 32781, 0, 32860, 32944, 32959, 32876, 32997, 32887, 32924, 0, 32915, 32916, 32999, 32858, 32923}));
    EXPECT_EQ(Bar(CMainFrame::ViewBar), (Ids{32954, 32782, 32784, 32786, 32785, 32874, 32964}));
    EXPECT_EQ(Bar(CMainFrame::ZoomBar), (Ids{32955, 32771, 32958, 32972, 32990, 0, 32778, 32779, 32777, 32780}));
    EXPECT_EQ(Bar(CMainFrame::DesignBar), (Ids{40073, 0, 40074, 32894, 32799, 32918, 0, 32914, 32873, 32919, 32857}));
    EXPECT_EQ(Frame()->ToolBarCommands(Frame()->GetHandleBar()),
        (Ids{33019, 33018, 33015, 33016, 0, 32823, 32824, 32807, 0, 32825, 32826, 32905, 32908, 0, 32950}));
    // The tool-tips are the string table's.
    QToolBar* main = Frame()->GetToolBar(CMainFrame::MainBar);
    // Separators take a place in actions() too: in the list above, index 0 is 57600 and index 11
    // is 32988, counting the zeros at 3, 5 and 8. Adding a button or separator to the bar shifts
    // these indices.
    EXPECT_EQ(main->actions()[0]->toolTip(), QStringLiteral("新建"));
    EXPECT_EQ(main->actions()[11]->toolTip(), QStringLiteral("显示角钢始终位置"));
    // Every bar but the handle bar is shown; the workspace bar too.
    for (int kind = 0; kind < CMainFrame::kToolBarCount; ++kind)
        EXPECT_FALSE(Frame()->GetToolBar(static_cast<CMainFrame::ToolBarKind>(kind))->isHidden()) << kind;
    // The loop over kToolBarCount does not reach the handle bar, which belongs to the part editor
    // and starts hidden.
    EXPECT_TRUE(Frame()->GetHandleBar()->isHidden());
    EXPECT_FALSE(Frame()->GetWorkspaceBar()->isHidden());
    EXPECT_EQ(Frame()->GetWorkspaceBar()->windowTitle(), QStringLiteral("工作区"));
    EXPECT_EQ(Frame()->GetWorkspaceTabs()->tabText(0), QStringLiteral("塔体"));
    // Two rows: the input bar is in the main bar's row, the view bar starts the next one.
    EXPECT_EQ(Frame()->toolBarArea(main), Qt::TopToolBarArea);
    EXPECT_TRUE(Frame()->toolBarBreak(Frame()->GetToolBar(CMainFrame::ViewBar)));
    EXPECT_FALSE(Frame()->toolBarBreak(Frame()->GetToolBar(CMainFrame::InputBar)));
}

TEST_F(MainFrame, ClientToolBarsLeaveOutWhatTheClientDoesNotOffer)
{
    // The login answer has to be set before Start, because a start with -c goes through it. It
    // fills in a user name and returns true to let the program go on.
    login = [](CVekApp& a) {
        a.m_sUserName = "li";
        return true;
    };
    ASSERT_TRUE(Start({"-c"}));
    EXPECT_EQ(Bar(CMainFrame::MainBar), (Ids{32992, 57603, 0, 57643, 0, 32950, 32957, 32995, 0, 32800, 32975, 32988, 32980}));
    EXPECT_EQ(Bar(CMainFrame::InputBar), (Ids{40035, 32775, 32774, 32927, 0, 32788, 32791, 0, 32789, 32795, 0, 32798, 32796}));
    EXPECT_EQ(Bar(CMainFrame::DesignBar), (Ids{40073, 0, 32894, 32799, 32918, 0, 32914, 32857}));
    // Ten commands and three separators. With 32792 and 32794 gone from the end of the bar, the
    // last group keeps 32798 and 32796, and no separator is left dangling.
    EXPECT_EQ(Frame()->GetToolBar(CMainFrame::InputBar)->actions().size(), 13);
    // The client menu still offers the step bolts and the filler plates.
    std::set<uint32_t> ids = MenuIds();
    EXPECT_TRUE(ids.count(32873));
    EXPECT_TRUE(ids.count(32919));
    for (uint32_t left : {57600u, 57601u, 32965u, 32948u, 33023u, 33024u, 33028u, 33029u, 33005u, 32792u, 32794u,
             40074u, 32967u, 33027u, 33030u, 33009u, 32966u, 32833u, 32976u, 32969u, 40079u, 32842u, 40009u, 32956u,
             33007u, 40010u, 32970u, 32819u, 32773u, 32845u, 32846u, 32875u, 33026u, 32906u, ID_FILE_MRU_FILE1})
        EXPECT_FALSE(ids.count(left)) << left;
    for (uint32_t added : {32992u, 40011u, 32984u, 32991u, 33006u})
        EXPECT_TRUE(ids.count(added)) << added;
    // The client has this command directly in the file menu, while the standalone menu holds it
    // one level deeper, under the output submenu. The id is the same, so the caption is what tells
    // the two menu sets apart.
    EXPECT_EQ(MenuCaption(33006), "文件(&F)/EXCEL材料表(&E)");
    EXPECT_EQ(MenuCaption(32795), "输入(&I)/定义中间点(&M)/普通交叉点");
    EXPECT_EQ(MenuCaption(32986), "设计(&N)/切角切肢");
    EXPECT_EQ(MenuCaption(57603), "文件(&F)/保存数据(&S)\tCtrl+S");
}

TEST_F(MainFrame, TheStandaloneMenuHoldsEveryEntryWithItsCaptionAndAccelerator)
{
    ASSERT_TRUE(Start());
    std::set<uint32_t> ids = MenuIds();
    for (const MenuEntry& entry : MainMenuEntries()) {
        // sets is a bit mask, so an entry shared by both menu sets is checked here as well.
        // Entries with id 0 carry no command to look up, and the recent-file slot is left out of
        // the comparison.
        if ((entry.sets & kMenuStandalone) && entry.id && entry.id != ID_FILE_MRU_FILE1) {
            EXPECT_TRUE(ids.count(entry.id)) << entry.path;
        }
    }
    EXPECT_EQ(MenuCaption(57600), "文件(&F)/新建(&N)\tCtrl+N");
    EXPECT_EQ(MenuCaption(33006), "文件(&F)/输出(&E)/EXCEL材料表(&E)");
    EXPECT_EQ(MenuCaption(40073), "设计(&N)/连接板(&P)/节点板(&N)");
    EXPECT_EQ(MenuCaption(32790), "输入(&I)/全塔到位(&A)\tF7");
    EXPECT_EQ(MenuCaption(32773), "绘图(&D)/Acad绘图(&D)\tF8");
    // The doubled ampersand is the menu escape for a literal "&"; a single one would mark the next
    // character as the mnemonic.
    EXPECT_EQ(MenuCaption(32938), "编辑(&E)/构件属性/角钢&&节点");
    // No entry of the menus waits greyed for a part of the program any more (command_table_test.cpp
    // holds each entry against its row); the frame's own and the document's are enabled.
    EXPECT_TRUE(Frame()->QueryCommandUI(32844).enabled);
    for (uint32_t enabled : {57600u, 57601u, 57603u, 57604u, 32771u, 32962u, 32983u, 57664u, 32980u, 32800u, 32860u,
             33006u, 33023u, 32875u})
        EXPECT_TRUE(Frame()->QueryCommandUI(enabled).enabled) << enabled;
}

TEST_F(MainFrame, StatusBarHasSixPanes)
{
    ASSERT_TRUE(Start());
    CMainStatusBar* bar = Frame()->GetStatusBar();
    const uint32_t ids[] = {ID_SEPARATOR, 116, 115, 59137, 59138, 59139};
    const char* texts[] = {"", "鼠标位置                        ", "信息显示", "大写", "数字", "滚动"};
    // Both arrays are indexed by pane and must keep as many entries as kPaneCount, in pane order.
    for (int i = 0; i < CMainStatusBar::kPaneCount; ++i) {
        EXPECT_EQ(CMainStatusBar::PaneId(i), ids[i]);
        EXPECT_STREQ(CMainStatusBar::PaneResourceText(i), texts[i]);
    }
    EXPECT_EQ(bar->GetPaneText(2), "信息显示");
    // Changes the text shown in the pane; the resource text checked above is the one it starts
    // from.
    Frame()->SetStatusText(1, "X=1.00,Y=2.00,Z=3.00");
    EXPECT_EQ(bar->GetPaneText(1), "X=1.00,Y=2.00,Z=3.00");
    bar->SetTextColor(255);
    EXPECT_EQ(bar->GetTextColor(), 255u);
}

TEST_F(MainFrame, DoubleClickOnTheNoticePaneShowsTheNotices)
{
    ASSERT_TRUE(Start());
    int shown = 0;
    // The handler only counts its calls, so the test can tell a click that shows the notices from
    // one that is ignored.
    app->SetMsgPacketHandler([&shown] { ++shown; });
    CMainStatusBar* bar = Frame()->GetStatusBar();
    // The click point comes from the pane's own rectangle, so the test does not depend on pane
    // widths. Pane 2 takes the click and returns true; its neighbours 1 and 3 return false and
    // must leave the count at 1.
    EXPECT_TRUE(bar->HandleDoubleClick(bar->GetItemRect(2).center()));
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(bar->HandleDoubleClick(bar->GetItemRect(1).center()));
    EXPECT_FALSE(bar->HandleDoubleClick(bar->GetItemRect(3).center()));
    EXPECT_EQ(shown, 1);
}

TEST_F(MainFrame, PartEditorSwitchesMenusAndBars)
{
    ASSERT_TRUE(Start());
    CMainFrame* f = Frame();
    // 32983 enters the part editor and 32806 leaves it. Entering swaps menu resource 128 for 161,
    // hides five of the bars and the workspace, and shows the handle bar; the zoom bar stays in
    // both modes.
    ASSERT_TRUE(f->OnCommand(32983));
    EXPECT_EQ(f->CurrentMenuResource(), 161);
    for (auto kind : {CMainFrame::MainBar, CMainFrame::InputBar, CMainFrame::MemberBar, CMainFrame::ViewBar,
             CMainFrame::DesignBar})
        EXPECT_TRUE(f->GetToolBar(kind)->isHidden()) << kind;
    EXPECT_FALSE(f->GetToolBar(CMainFrame::ZoomBar)->isHidden());
    EXPECT_FALSE(f->GetHandleBar()->isHidden());
    EXPECT_TRUE(f->GetWorkspaceBar()->isHidden());
    EXPECT_TRUE(MenuIds().count(32806));
    EXPECT_FALSE(MenuIds().count(57600));
    EXPECT_EQ(f->GetVekView()->m_bPartEditMode, 1);

    // Gives the history something to lose. Without this entry the check that leaving the editor
    // empties it would pass even if nothing were cleared.
    f->m_partHistoryBack.push_back(0x40);
    ASSERT_TRUE(f->OnCommand(32806));
    EXPECT_EQ(f->CurrentMenuResource(), 128);
    EXPECT_TRUE(f->m_partHistoryBack.empty());
    EXPECT_TRUE(f->GetHandleBar()->isHidden());
    EXPECT_FALSE(f->GetToolBar(CMainFrame::MainBar)->isHidden());
    EXPECT_FALSE(f->GetWorkspaceBar()->isHidden());
    EXPECT_EQ(f->GetVekView()->m_bPartEditMode, 0);

    // With the workspace switched off it stays hidden after the editor.
    ASSERT_TRUE(f->OnCommand(32962));
    EXPECT_EQ(app->m_bWorkspaceShown, 0);
    EXPECT_TRUE(f->GetWorkspaceBar()->isHidden());
    EXPECT_EQ(f->QueryCommandUI(32962).check, 0);
    // A second round trip through the editor. Leaving it must restore the workspace according to
    // m_bWorkspaceShown; showing it unconditionally would pass the first half of this test and
    // fail here.
    f->OnCommand(32983);
    f->OnCommand(32806);
    EXPECT_TRUE(f->GetWorkspaceBar()->isHidden());
    EXPECT_FALSE(f->GetToolBar(CMainFrame::ZoomBar)->isHidden());
}

TEST_F(MainFrame, PartHistoriesKeepTheNewestHundred)
{
    std::deque<uint32_t> history;
    // Pushes 150 handles, 0x20 to 0x20 + 149. New ones go in at the back and the oldest fall off
    // the front, so the first 50 are gone and 0x20 + 50 to 0x20 + 149 remain, which is 100. The
    // function works on a plain deque, so no program start is needed.
    for (uint32_t h = 0x20; h < 0x20 + 150; ++h)
        CMainFrame::PushPartHistory(history, h);
    ASSERT_EQ(history.size(), CMainFrame::kPartHistorySize);
    EXPECT_EQ(history.front(), 0x20u + 50);
    EXPECT_EQ(history.back(), 0x20u + 149);
}

TEST_F(MainFrame, DisplaySwitchesToggleAndCarryCheckMarks)
{
    ASSERT_TRUE(Start());
    CMainFrame* f = Frame();
    EXPECT_EQ(f->QueryCommandUI(32975).check, 1);
    f->OnCommand(32975);
    EXPECT_EQ(app->m_bShowAxes, 0);
    EXPECT_EQ(f->QueryCommandUI(32975).check, 0);
    f->OnCommand(32988);
    EXPECT_EQ(app->m_bShowLineEnds, 0);
    // This command has no button on the standalone bars, but the frame still carries it out.
    f->OnCommand(32995);
    EXPECT_EQ(app->m_bShowAllParts, 0);
    // Pan, zoom window, zoom and rotate are checked while the server is in that mode.
    f->OnCommand(32780);
    EXPECT_EQ(f->QueryCommandUI(32780).check, 1);
    EXPECT_EQ(f->QueryCommandUI(32778).check, 0);
    // The modes exclude one another: choosing 32778 must clear the mark of 32780 without a second
    // command to switch it off.
    f->OnCommand(32778);
    EXPECT_EQ(f->QueryCommandUI(32778).check, 1);
    EXPECT_EQ(f->QueryCommandUI(32780).check, 0);
}

TEST_F(MainFrame, RecentFilesAreKeptNewestFirstAndShownInTheFileMenu)
{
    CRecentFileList list;
    // After the first four paths the list reads 4, 3, 2, 1. Adding 2 again moves it to the front
    // instead of storing it twice: 2, 4, 3, 1. Adding 5 then pushes out 1, the oldest, because the
    // list holds four: 5, 2, 4, 3.
    for (const char* path : {"/a/1.vek", "/a/2.vek", "/a/3.vek", "/a/4.vek", "/a/2.vek", "/a/5.vek"})
        list.Add(path);
    ASSERT_EQ(list.GetSize(), 4);
    EXPECT_EQ(list[0], "/a/5.vek");
    EXPECT_EQ(list[1], "/a/2.vek");
    EXPECT_EQ(list[2], "/a/4.vek");
    EXPECT_EQ(list[3], "/a/3.vek");
    // The display name is the position counted from 1, as the mnemonic, and the file name without
    // its folder.
    EXPECT_EQ(list.GetDisplayName(1), "&2 2.vek");
    ASSERT_TRUE(list.WriteList());
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), "/a/5.vek");
    // A second list object proves that the order comes back from the profile and not from memory.
    CRecentFileList read;
    read.ReadList();
    EXPECT_EQ(read.GetSize(), 4);
    EXPECT_EQ(read[3], "/a/3.vek");

    // Opening a file puts it at the top of the list and of the file menu.
    EnsureQtApp();
    std::filesystem::path model = MakeModelFile("menu.vek");
    ASSERT_TRUE(Start());
    ASSERT_TRUE(app->OpenDocumentFile(FromPath(model)));
    EXPECT_EQ(app->RecentFiles()[0], FromPath(model));
    // The profile entry is checked while the program is still running, so the list must be written
    // when a file is opened, not just on exit. It also replaces the /a/5.vek stored above.
    EXPECT_EQ(GetProfileString("Recent File List", "File1"), FromPath(model));
    bool found = false;
    for (QAction* action : Frame()->findChildren<QAction*>()) {
        if (action->text() == QStringLiteral("&1 menu.vek"))
            found = true;
    }
    EXPECT_TRUE(found);
}

TEST_F(MainFrame, ADroppedFileIsOpened)
{
    std::filesystem::path model = MakeModelFile("dropped.vek");
    ASSERT_TRUE(Start());
    // A URL that is not a local file is refused and nothing is opened.
    EXPECT_FALSE(Frame()->OnDropFiles({QUrl(QStringLiteral("https://example.org/a.vek"))}));
    // When several files are dropped the first one is opened. The second does not exist, and that
    // must not turn the result into a failure.
    EXPECT_TRUE(Frame()->OnDropFiles({QUrl::fromLocalFile(QString::fromStdString(model.string())),
        QUrl::fromLocalFile(QStringLiteral("/nowhere/other.vek"))}));
    EXPECT_EQ(app->GetVekDoc()->GetPathName(), model) << ui.LastMessage().GetString();
    EXPECT_TRUE(Frame()->windowTitle().startsWith(QStringLiteral("dropped.vek")));
}

TEST_F(MainFrame, ThePictureOfTheMainWindowWithAModel)
{
    std::filesystem::path model = MakeModelFile("picture.vek");
    ASSERT_TRUE(Start({"-nologo", model.string()}));
    Frame()->resize(1024, 700);
    // Resizing, layout and painting go through Qt's event queue, and handling one event may post
    // another, so several rounds run before the window is grabbed.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    QImage picture = Frame()->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.size(), Frame()->size());
    EXPECT_TRUE(picture.save(QString::fromStdString((vektest::Home() / "mainframe.png").string())));
    // The bars and the view give the picture many colours.
    std::set<QRgb> colours;
    // Samples one pixel in seven both ways, about 14,700 of a 1024 by 700 picture, which is plenty
    // for counting colours.
    for (int y = 0; y < picture.height(); y += 7) {
        for (int x = 0; x < picture.width(); x += 7)
            colours.insert(picture.pixel(x, y));
    }
    EXPECT_GT(colours.size(), 8u);
    // The tool bars lie above the view, the status bar below it.
    QWidget* view = Frame()->GetViewWidget();
    EXPECT_GT(view->geometry().top(), Frame()->GetToolBar(CMainFrame::MainBar)->geometry().top());
    EXPECT_LT(view->geometry().bottom(), Frame()->GetStatusBar()->geometry().top());
}

TEST_F(MainFrame, TheExampleTowerIsShownInTheView)
{
    // Climbs three levels from the test data folder to reach examples. A trailing slash on
    // VEK_TEST_DATA_DIR would use up one of the three steps.
    const std::filesystem::path example
        = std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / "tower.vek";
    ASSERT_TRUE(std::filesystem::exists(example)) << example;
    ASSERT_TRUE(Start({"-nologo", example.string()}));
    Frame()->resize(1024, 700);
    for (int i = 0; i < 10; ++i)
        QCoreApplication::processEvents();
    QWidget* view = Frame()->GetViewWidget();
    // Grabs the view alone, so the colours of bars and menus cannot be mistaken for the tower.
    QImage picture = view->grab().toImage();
    ASSERT_FALSE(picture.isNull());
    // The corner shows the background; the tower's lines give pixels of other colours inside.
    const QRgb background = picture.pixel(0, 0);
    int others = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            others += picture.pixel(x, y) != background;
    }
    EXPECT_GT(others, 200);
}

// The view's update empties the undo history: a step recorded in one model cannot be undone into the
// next one, where its handles may name other objects. The kinds ring then holds 100 steps and the
// handles ring 400 entries.
TEST_F(MainFrame, OpeningAFileLeavesNothingToUndo)
{
    const std::filesystem::path example
        = std::filesystem::path(VEK_TEST_DATA_DIR).parent_path().parent_path().parent_path() / "examples" / "tower.vek";
    const std::filesystem::path first = vektest::Home() / "first.vek";
    const std::filesystem::path second = vektest::Home() / "second.vek";
    // Two copies of one tower hold the same handles. A step left over from the first model would
    // therefore find a real node in the second, which makes a leak visible.
    std::filesystem::copy_file(example, first);
    std::filesystem::copy_file(example, second);
    ASSERT_TRUE(Start({"-nologo", first.string()}));
    CTower* tower = CTower::GetCurTower();
    ASSERT_NE(tower, nullptr);
    ASSERT_GT(tower->Node.GetNodeNum(), 0);
    const uint32_t handle = tower->Node.GetFirst()->handle;
    // Sizes unlike the expected 100 and 400, so the checks below show that opening a file sets the
    // capacities again.
    UndoBuffers().kinds.SetCapacity(1024);
    UndoBuffers().handles.SetCapacity(1024);
    {
        // A step of the first model that made the node of this handle.
        CUndoStep step(UNDO_NEW_NODES);
        step.AddHandle(handle);
    }
    ASSERT_EQ(UndoBuffers().kinds.GetCount(), 1);

    ASSERT_TRUE(app->OpenDocumentFile(CString(second.string()))) << ui.LastMessage().GetString();
    // Fetched again because opening a file may replace the tower; the earlier pointer is not used
    // after this.
    tower = CTower::GetCurTower();
    const int32_t nodes = tower->Node.GetNodeNum();
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_EQ(UndoBuffers().handles.GetCount(), 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCapacity(), 100);
    EXPECT_EQ(UndoBuffers().handles.GetCapacity(), 400);
    // With the history empty there is nothing to undo and the result is -1. Undoing the leftover
    // step would take away the node it recorded as new, so the node count and the handle are both
    // checked afterwards.
    EXPECT_EQ(UndoLastStep(), -1);
    EXPECT_EQ(tower->Node.GetNodeNum(), nodes);
    EXPECT_NE(tower->Node.FromHandle(handle), nullptr);
}

// 设置 > 角钢准距表: a gauge wider than its leg is refused on OK. The dialog stays open with the
// user's edits, the refused cell current and the focus on it; nothing is stored until every cell
// passes.
TEST_F(MainFrame, TheGaugeTableKeepsItsDialogOpenOnARefusedCell)
{
    // The tables are global and may carry edits from an earlier test. The checks below count on
    // the gauges they start with, 20 in row 0 and 50 in the row of leg 90.
    ResetLibraryTables();
    ASSERT_TRUE(Start({"-nologo"}));
    int row90 = -1; // table row of the leg width 90
    for (int i = 0; i < JgZhunJuTbl.rowCount; ++i) {
        if (JgZhunJuTbl.rows[i].wingWide == 90)
            row90 = i;
    }
    // Row 0 is edited separately as the valid cell, so the row of leg 90 has to be a different
    // one.
    ASSERT_GT(row90, 0);
    // The flags start at their failing values, so the test also fails when the callback does not
    // run or gives up early.
    bool refusedOpen = false;
    bool focusOnCell = false;
    bool editsKept = false;
    bool storedWhileOpen = true;
    // Registered before the command, because OnCommand does not return until the dialog closes.
    // The callback acts as the user meanwhile, and its findings are checked after the command
    // returns.
    OnNextModal([&](QWidget* modal) {
        auto* table = modal->findChild<QTableWidget*>();
        QPushButton* ok = nullptr;
        for (QPushButton* b : modal->findChildren<QPushButton*>()) {
            if (b->text() == QString::fromUtf8("确定"))
                ok = b;
        }
        // Closes the dialog when its controls are not found; otherwise the modal loop would keep
        // the test waiting.
        if (!table || !ok) {
            static_cast<QDialog*>(modal)->reject();
            return;
        }
        // Column 1 holds g and column 3 holds g2. The 21 and the 60 are acceptable, while 95 is
        // wider than the leg of 90. Mixing them shows that one refused cell holds back the valid
        // edits too.
        table->item(0, 1)->setText("21");
        table->item(row90, 1)->setText("95");
        table->item(row90, 3)->setText("60");
        // Puts the current cell and the focus somewhere else, so that finding them on the refused
        // cell proves the dialog moved them.
        table->setCurrentCell(0, 1);
        ok->setFocus();
        ok->click();
        refusedOpen = modal->isVisible();
        focusOnCell = table->currentRow() == row90 && table->currentColumn() == 1
            && modal->focusWidget() == table;
        editsKept = table->item(0, 1)->text() == "21" && table->item(row90, 1)->text() == "95"
            && table->item(row90, 3)->text() == "60";
        // Reads the table behind the dialog while it is still open: a change from 20 or 50 would
        // mean that part of the edits had been stored.
        storedWhileOpen = JgZhunJuTbl.rows[0].g != 20 || JgZhunJuTbl.rows[row90].g != 50;
        // Put right, the edits go in together.
        table->item(row90, 1)->setText("52");
        ok->click();
        // Still open means the corrected values were refused as well. Rejecting ends the modal
        // loop, so the checks below report the failure instead of the test hanging.
        if (modal->isVisible())
            static_cast<QDialog*>(modal)->reject();
    });
    // The window is the table's own form, shown through the UI seam.
    ui.AnswerDialog(LibTableDialogName(LibTableKind::JgZhunJu), IDOK,
                    [](CDialogRecord& record) { RunDialogForm(record, nullptr); });
    ASSERT_TRUE(Frame()->OnCommand(32911));
    EXPECT_TRUE(refusedOpen);
    EXPECT_TRUE(focusOnCell);
    EXPECT_TRUE(editsKept);
    EXPECT_FALSE(storedWhileOpen);
    // One message in all: the first OK raised it, and the second, with 52 in place of 95, raised
    // none.
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage().Str(), "角钢90的准距g=95不合法,请检查准距表中的准距数值,否则程序可能会出现异常");
    EXPECT_EQ(JgZhunJuTbl.rows[0].g, 21);
    EXPECT_EQ(JgZhunJuTbl.rows[row90].g, 52);
    EXPECT_EQ(JgZhunJuTbl.rows[row90].g2, 60);
    // Puts the global tables back so that 21, 52 and 60 do not reach later tests.
    ResetLibraryTables();
}

} // namespace
