// The shell as a user meets it: the tool programs and the user's guide start from their menu
// entries (and say so when missing); the XML bolt table says why it gives nothing;
// pick-arming commands show their prompts; "全部重新设计" marks the model only with what it changed;
// the tree shows the model after a fresh start and after File New; everything the program writes
// goes under the configuration root; Qt's own texts and the dock title are Chinese.
#include "app/mainfrm_menu_table.h"
#include "app/qt_translations.h"
#include "app/toolbar_icons.h"
#include "app/tree/tower_tree_view.h"
#include "app/vekview.h"
#include "frame_test_support.h"
#include "view_clicks.h"
#include "model/document/vekdoc_dialogs.h"
#include "platform/archive.h"
#include "platform/files.h"
#include "platform/paths.h"

#include <QDialogButtonBox>
#include <QDockWidget>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTabWidget>
#include <QToolBar>
#include <QTranslator>

#include <cstring>
#include <fstream>
#include <map>
#include <set>

#include <sys/stat.h>

using namespace frametest;

namespace {

class ShellCommands : public StartupFixture {
protected:
    CTowerTreeView* Tree() const
    {
        return dynamic_cast<CTowerTreeView*>(Frame()->GetWorkspaceTabs()->widget(0));
    }
    // The texts of the tree's module items and of their children.
    std::vector<std::string> ModuleTexts() const
    {
        std::vector<std::string> texts;
        for (const CTowerTreeItem& item : Tree()->GetTreeData().children) {
            if (item.value / 100000 * 100000 != TREE_MODULE)
                continue;
            texts.push_back(item.text.Str());
            for (const CTowerTreeItem& child : item.children)
                texts.push_back(child.text.Str());
        }
        return texts;
    }
    static std::set<std::string> FilesIn(const std::filesystem::path& folder)
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
            names.insert(entry.path().lexically_relative(folder).string());
        return names;
    }
};

TEST_F(ShellCommands, ToolProgramsThatAreMissingSayNotFound)
{
    ASSERT_TRUE(Start());
    const std::pair<uint32_t, const char*> tools[] = { { 32916, "Quorvel.exe" }, { 32915, "Brisel.exe" },
        { 33004, "Ostrin.exe" }, { 33026, "Snipora.exe" } };
    for (auto [id, name] : tools) {
        ui.ClearEvents();
        ASSERT_TRUE(Frame()->OnCommand(id)) << id;
        ASSERT_EQ(ui.Messages().size(), 1u) << id;
        EXPECT_EQ(ui.LastMessage(), CString("未找到工具程序") + name + ",不能启动!") << id;
    }
    // One that is there starts without a word.
    const std::filesystem::path quorvel = programDir / "Quorvel";
    ASSERT_TRUE(WriteFileAtomically(quorvel, std::string_view("#!/bin/sh\nexit 0\n")));
    std::filesystem::permissions(quorvel, std::filesystem::perms::owner_all);
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(32916));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(ShellCommands, ToolProgramsStartFromTheirMenuEntriesWithoutArguments)
{
    ASSERT_TRUE(Start());
    // Each stand-in program tells the test its path and its number of arguments through a pipe:
    // reading it waits for the program itself, never for a time.
    const std::filesystem::path pipe = vektest::Home() / "started";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<uint32_t, const char*> tools[] = { { 32916, "Quorvel" }, { 32915, "Brisel" },
        { 33004, "Ostrin" }, { 33026, "Snipora" } };
    for (auto [id, name] : tools) {
        const std::filesystem::path program = programDir / name;
        ASSERT_TRUE(WriteFileAtomically(program, "#!/bin/sh\necho \"$0 $#\" > '" + pipe.string() + "'\n"));
        std::filesystem::permissions(program, std::filesystem::perms::owner_all);
        QAction* entry = FindAction(Frame()->menuBar()->actions(), id);
        ASSERT_NE(entry, nullptr) << name;
        Frame()->UpdateCommandUI();
        ASSERT_TRUE(entry->isEnabled()) << name;
        ui.ClearEvents();
        entry->trigger();
        EXPECT_TRUE(ui.Messages().empty()) << name;
        std::ifstream started(pipe);
        std::string line;
        std::getline(started, line);
        EXPECT_EQ(line, program.string() + " 0");
    }
}

TEST_F(ShellCommands, HelpTopicsOpenTheGuideOfTheProgramFolderInTheBrowser)
{
    ASSERT_TRUE(Start());
    // Without the guide the entry says so.
    ASSERT_TRUE(Frame()->OnCommand(ID_HELP_FINDER));
    EXPECT_EQ(ui.LastMessage(), CString("没有安装帮助文件。"));

    const std::filesystem::path guide = programDir / "help" / "index.html";
    std::filesystem::create_directories(guide.parent_path());
    ASSERT_TRUE(WriteFileAtomically(guide, std::string_view("<html></html>")));
    const std::filesystem::path pipe = vektest::Home() / "opened";
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::filesystem::path browser = vektest::Home() / "browser";
    ASSERT_TRUE(WriteFileAtomically(browser, "#!/bin/sh\necho \"$#:$1\" > '" + pipe.string() + "'\n"));
    std::filesystem::permissions(browser, std::filesystem::perms::owner_all);
    const char* before = std::getenv("VEK_BROWSER");
    const std::string kept = before ? before : "";
    setenv("VEK_BROWSER", browser.c_str(), 1);
    QAction* entry = FindAction(Frame()->menuBar()->actions(), ID_HELP_FINDER);
    ASSERT_NE(entry, nullptr);
    ui.ClearEvents();
    entry->trigger();
    EXPECT_TRUE(ui.Messages().empty());
    std::ifstream opened(pipe);
    std::string line;
    std::getline(opened, line);
    EXPECT_EQ(line, "1:" + guide.string());

    // No browser: the reason, with the guide's path to open by hand.
    setenv("VEK_BROWSER", "", 1);
    ASSERT_TRUE(Frame()->OnCommand(ID_HELP_FINDER));
    EXPECT_EQ(ui.LastMessage(), CString("无法打开帮助文件 " + guide.string() + ": 没有找到网页浏览程序"));
    if (before)
        setenv("VEK_BROWSER", kept.c_str(), 1);
    else
        unsetenv("VEK_BROWSER");
}

TEST_F(ShellCommands, TheXmlBoltTableSaysWhyItGivesNothing)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frame()->OnCommand(33029));
    EXPECT_EQ(ui.LastMessage(), CString("XML螺栓表数据没有规定的格式,不能输出!"));
}

TEST_F(ShellCommands, PickArmingCommandsShowTheirPrompts)
{
    ASSERT_TRUE(Start());
    CVekView* view = Frame()->GetVekView();
    const std::pair<uint32_t, const char*> commands[] = {
        { 32938, "请选择要显示属性的角钢或节点!" },
        { 32781, "请选择要显示属性的连接板所在节点!" },
        { 32950, "请在视图中拖出矩形窗口选择构件!" },
        { 32982, "请在视图中拖出要输出为BMP图片的矩形区域!" },
        { 32874, "请选择要展开角钢面的角钢!" },
    };
    for (auto [id, prompt] : commands) {
        ui.ClearEvents();
        ASSERT_TRUE(Frame()->OnCommand(id)) << id;
        EXPECT_EQ(Prompts(), (std::vector<CString> { prompt })) << id;
    }
    // The window selection is armed as a rectangle fence of its own code.
    ASSERT_TRUE(Frame()->OnCommand(32950));
    EXPECT_EQ(view->m_nPickOperCode, 34);
}

// The redesign sets no mark of its own; what it changes in the parts marks the model, as every
// command's changes do, and a redesign that changes nothing marks nothing.
TEST_F(ShellCommands, RedesignOfAllMarksTheModelOnlyWithWhatItChanged)
{
    ASSERT_TRUE(Start());
    CTower* tower = CTower::GetCurTower();
    tower->GenStraightBody(2000, 4000, 10000);
    tower->Ls.Add(true);
    tower->Plank.Add(true);
    Frame()->GetVekView()->OnSolidView();
    CDocument* doc = app->GetVekDoc();
    // The bytes File Save would write (writing clears the tower's own mark).
    const auto bytes = [doc] {
        CArchive ar(CArchive::store);
        doc->Serialize(ar);
        return ar.Bytes();
    };
    for (int round = 0; round < 2; ++round) {
        const std::vector<uint8_t> before = bytes();
        doc->SetModifiedFlag(false);
        ASSERT_TRUE(Frame()->OnCommand(33009));
        const bool marked = doc->IsModified() || tower->IsModified();
        EXPECT_EQ(marked, bytes() != before) << round;
    }
}

TEST_F(ShellCommands, TheTreeShowsTheModelAndItsLegsAfterAFreshStartAndAfterFileNew)
{
    ASSERT_TRUE(Start());
    const std::vector<std::string> fresh { "呼高1(1)", "主体接腿号:1", "接腿(1)配材号:1(A)",
        "接腿(2)配材号:1(A)", "接腿(3)配材号:1(A)", "接腿(4)配材号:1(A)" };
    EXPECT_EQ(ModuleTexts(), fresh);
    ASSERT_NE(Tree()->topLevelItem(0), nullptr);
    EXPECT_EQ(Tree()->topLevelItem(0)->childCount(), 4); // three datum folders and the module

    // File New through its dialogs: the generated body's model.
    std::strcpy(CTower::GetCurTower()->Module.GetFirst()->name, "旧模型");
    Tree()->RefreshTree();
    ui.AnswerDialogAs<CTowerBodyInputDlg>(CTowerBodyInputDlg::kDialogName, IDOK,
        [](CTowerBodyInputDlg& d) { d.m_iInputMethod = CTowerBodyInputDlg::kSimpleSquareTower; });
    ui.AnswerDialog(CNewTowerDlg::kDialogName, IDOK);
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    std::vector<std::string> generated = ModuleTexts();
    ASSERT_EQ(generated.size(), fresh.size());
    EXPECT_EQ(generated[0], fresh[0]);
    EXPECT_GT(CTower::GetCurTower()->Jg.GetNodeNum(), 0);

    // A File New whose body dialog is cancelled leaves the new, empty model: shown as such.
    std::strcpy(CTower::GetCurTower()->Module.GetFirst()->name, "旧模型");
    Tree()->RefreshTree();
    app->GetVekDoc()->SetModifiedFlag(false);
    CTower::GetCurTower()->SetModified(0);
    ui.AnswerDialogAs<CTowerBodyInputDlg>(CTowerBodyInputDlg::kDialogName, IDOK,
        [](CTowerBodyInputDlg& d) { d.m_iInputMethod = CTowerBodyInputDlg::kSimpleSquareTower; });
    ui.AnswerDialog(CNewTowerDlg::kDialogName, IDCANCEL);
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_NEW));
    EXPECT_EQ(ModuleTexts(), fresh);
}

TEST_F(ShellCommands, NothingIsWrittenIntoTheProgramFolder)
{
    // A program folder that cannot be written: start-up, the checks and the end of the program
    // write under the configuration root only.
    const std::set<std::string> before = FilesIn(programDir);
    std::filesystem::permissions(
        programDir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Frame()->OnCommand(33008));
    EXPECT_EQ(ui.LastMessage(), CString("顺利通过数据完整性校验!"));
    ASSERT_TRUE(Frame()->OnCommand(33021));
    EXPECT_EQ(ui.LastMessage(), CString("顺利通过冗余数据检测!"));
    app.reset();
    std::filesystem::permissions(programDir, std::filesystem::perms::owner_all);
    EXPECT_EQ(FilesIn(programDir), before);
    const std::filesystem::path root = GetConfigRoot();
    EXPECT_TRUE(std::filesystem::exists(root / "vek.cfg"));
    EXPECT_TRUE(std::filesystem::exists(root / "reports" / "datavalidcheck.txt"));
    EXPECT_TRUE(std::filesystem::exists(root / "reports" / "redundantdatacheck.txt"));
}

TEST_F(ShellCommands, TheSettingsArchiveIsReadFromTheRootBeforeTheProgramFolder)
{
    CSysPara stored = sys;
    stored.huoQuGap = 17;
    ASSERT_EQ(stored.WriteCfgFile((programDir / "vek.cfg").c_str()), 1);
    ASSERT_TRUE(Start());
    EXPECT_EQ(sys.huoQuGap, 17); // the installation's archive while the root has none
    app.reset();
    stored.huoQuGap = 23;
    ASSERT_EQ(stored.WriteCfgFile((GetConfigRoot() / "vek.cfg").c_str()), 1);
    ASSERT_TRUE(Start());
    EXPECT_EQ(sys.huoQuGap, 23);
}

TEST_F(ShellCommands, QtsOwnTextsAndTheDockTitleAreChinese)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(Frame()->GetWorkspaceBar()->windowTitle(), QStringLiteral("工作区"));
    QTranslator* translator = InstallQtTranslations(*QCoreApplication::instance());
    ASSERT_NE(translator, nullptr) << "the Qt translations for Chinese are not installed";
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    EXPECT_EQ(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("取消"));
    QCoreApplication::removeTranslator(translator);
    delete translator;
}

TEST_F(ShellCommands, EveryButtonHasADrawingOfItsOwn)
{
    ASSERT_TRUE(Start());
    std::map<uint32_t, QImage> pictures;
    for (QToolBar* bar : Frame()->findChildren<QToolBar*>()) {
        for (QAction* action : bar->actions()) {
            QVariant id = action->property("cmdId");
            if (!id.isValid())
                continue;
            EXPECT_TRUE(HasToolBarDrawing(id.toUInt())) << id.toUInt();
            QImage picture = action->icon().pixmap(QSize(16, 15)).toImage();
            ASSERT_FALSE(picture.isNull()) << id.toUInt();
            pictures[id.toUInt()] = picture.convertToFormat(QImage::Format_ARGB32);
        }
    }
    EXPECT_GT(pictures.size(), 60u);
    // A user can tell the buttons apart: no two pictures are the same.
    for (auto a = pictures.begin(); a != pictures.end(); ++a)
        for (auto b = std::next(a); b != pictures.end(); ++b)
            EXPECT_NE(a->second, b->second) << a->first << " and " << b->first;
}

// The picture of a drawing made at once in both sizes, as a two-size picture.
QIcon DrawnAtOnce(uint32_t id)
{
    QSvgRenderer renderer(QStringLiteral(":/toolbar/%1.svg").arg(id));
    EXPECT_TRUE(renderer.isValid()) << id;
    QIcon atOnce;
    for (QSize size : {QSize(16, 15), QSize(32, 30)}) {
        QPixmap pixmap(size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        atOnce.addPixmap(pixmap);
    }
    return atOnce;
}

// Every size asked for, in every mode, small sizes first or large ones first, gives what the
// picture made at once gives.
void ExpectAsDrawnAtOnce(QIcon icon, uint32_t id, bool largeFirst)
{
    const QSize sizes[] = {QSize(16, 15), QSize(8, 8), QSize(32, 30), QSize(24, 24), QSize(64, 60), QSize(16, 15)};
    const QIcon::Mode modes[] = {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected};
    const QIcon atOnce = DrawnAtOnce(id);
    EXPECT_FALSE(icon.isNull());
    for (size_t i = 0; i < std::size(sizes); ++i) {
        const QSize size = sizes[largeFirst ? std::size(sizes) - 1 - i : i];
        for (QIcon::Mode mode : modes) {
            EXPECT_EQ(icon.actualSize(size, mode), atOnce.actualSize(size, mode)) << id;
            EXPECT_EQ(icon.pixmap(size, mode).toImage(), atOnce.pixmap(size, mode).toImage())
                << id << " " << size.width() << " " << mode << " " << largeFirst;
        }
    }
    EXPECT_EQ(icon.availableSizes(), atOnce.availableSizes()) << id;
}

// A button's picture is drawn when a size of it is first asked for, and is the picture drawn at
// once in both sizes would be: every size asked for, in every mode, whichever size comes first.
TEST(ToolBarIcons, DrawnWhenAskedForAsIfDrawnAtOnce)
{
    EnsureQtApp();
    for (uint32_t id : {57600u, 32775u, 33015u}) {
        QIcon made = ToolBarIcon(id); // before the resource is read below
        ExpectAsDrawnAtOnce(made, id, false);
        ExpectAsDrawnAtOnce(ToolBarIcon(id), id, true);
    }
}

// Pictures rendered ahead on the thread are taken by the buttons' pictures as they stand, and are
// the pictures drawn when asked for: small size first or large first, by a picture made before
// or after they were queued; a picture taken once is drawn again for another icon of the command;
// a command without a drawing queued ahead still gets its stand-in.
TEST(ToolBarIcons, RenderedAheadAsIfDrawnAtOnce)
{
    EnsureQtApp();
    const uint32_t ids[] = {57600u, 32775u, 33015u, 32771u};
    QIcon before = ToolBarIcon(ids[0]);
    const QImage standIn = ToolBarIcon(1).pixmap(QSize(16, 15)).toImage();
    {
        ToolBarDrawingsAhead ahead;
        ahead.Add({ids[0], 0, ids[1], 1, ids[2], ids[3]});
        ahead.Finish();
        ExpectAsDrawnAtOnce(before, ids[0], false);
        ExpectAsDrawnAtOnce(ToolBarIcon(ids[1]), ids[1], true);
        ExpectAsDrawnAtOnce(ToolBarIcon(ids[2]), ids[2], false);
        // Taken once above: drawn again, the same.
        ExpectAsDrawnAtOnce(ToolBarIcon(ids[0]), ids[0], true);
        EXPECT_EQ(ToolBarIcon(1).pixmap(QSize(16, 15)).toImage(), standIn);
        // Queued and asked for at once, whichever of the two threads draws it.
        ahead.Add({ids[3], ids[1]});
        ExpectAsDrawnAtOnce(ToolBarIcon(ids[3]), ids[3], false);
        ExpectAsDrawnAtOnce(ToolBarIcon(ids[1]), ids[1], false);
        // Pictures never asked for go with the object, its thread ended.
        ahead.Add({ids[2], ids[0]});
    }
    ExpectAsDrawnAtOnce(ToolBarIcon(ids[2]), ids[2], false);
}

} // namespace
