// Start-up of the program: the client switch, the command line, "Tower.sys", the profile's
// support folder, the settings archive, the first document and the display server checks.
#include "app/cmdline.h"
#include "app/splash.h"
#include "frame_test_support.h"
#include "platform/files.h"
#include "platform/settings.h"

#include <QApplication>
#include <QScreen>

#include <sys/stat.h>

using namespace frametest;

namespace {

TEST(ClientSwitch, FirstArgumentDecidesCaseInsensitively)
{
    struct Case {
        std::vector<std::string> args;
        bool client;
        bool local;
    };
    const Case cases[] = {
        {{"vek"}, false, false},
        {{"vek", "c"}, true, false},
        {{"vek", "-c"}, true, false},
        {{"vek", "/C"}, true, false},
        {{"vek", "dc"}, true, true},
        {{"vek", "-DC"}, true, true},
        {{"vek", "/dC", "tower.vek"}, true, true},
        {{"vek", "--c"}, true, false},
        {{"vek", "tower.vek"}, false, false},
        {{"vek", "-cd"}, false, false},
        {{"vek", "-"}, false, false},
        {{"vek", ""}, false, false},
        {{"vek", "tower.vek", "-c"}, false, false},
        // Absolute paths of this platform begin with '/' and are files, not switches.
        {{"vek", "/c/tower.vek"}, false, false},
        {{"vek", "/home/dc"}, false, false},
    };
    for (const Case& c : cases) {
        ClientSwitch sw = ParseClientSwitch(c.args);
        std::string shown = c.args.size() > 1 ? c.args[1] : "(none)";
        EXPECT_EQ(sw.client, c.client) << shown;
        EXPECT_EQ(sw.localServer, c.local) << shown;
    }
}

TEST(CommandLine, SwitchesAreIgnoredAndTheFirstOtherArgumentIsTheFile)
{
    struct Case {
        std::vector<std::string> args;
        const char* file;
        CCommandLineInfo::ShellCommand command;
        bool splash;
    };
    const Case cases[] = {
        {{"vek"}, "", CCommandLineInfo::FileNew, true},
        {{"vek", "-c"}, "", CCommandLineInfo::FileNew, true},
        {{"vek", "-c", "a b.vek"}, "a b.vek", CCommandLineInfo::FileOpen, true},
        {{"vek", "c"}, "c", CCommandLineInfo::FileOpen, true},
        {{"vek", "/nologo", "t.vek", "u.vek"}, "t.vek", CCommandLineInfo::FileOpen, false},
        {{"vek", "-NoLogo"}, "", CCommandLineInfo::FileNew, false},
        {{"vek", "-embedding"}, "", CCommandLineInfo::FileNew, false},
        {{"vek", "/p", "t.vek"}, "t.vek", CCommandLineInfo::FilePrint, true},
        {{"vek", "/nologo", "/home/li/塔.vek"}, "/home/li/塔.vek", CCommandLineInfo::FileOpen, false},
        {{"vek", "/tower.vek"}, "/tower.vek", CCommandLineInfo::FileOpen, true},
    };
    for (const Case& c : cases) {
        CCommandLineInfo info;
        ParseCommandLine(c.args, info);
        EXPECT_EQ(info.m_strFileName, c.file);
        EXPECT_EQ(info.m_nShellCommand, c.command) << c.args.size();
        EXPECT_EQ(info.m_bShowSplash, c.splash);
        EXPECT_FALSE(info.m_bExitAfterFirstPaint);
    }
    // The switch that times the start-up, in any case, beside a file.
    CCommandLineInfo info;
    ParseCommandLine({"vek", "/ExitAfterFirstPaint", "t.vek"}, info);
    EXPECT_TRUE(info.m_bExitAfterFirstPaint);
    EXPECT_EQ(info.m_strFileName, "t.vek");
    EXPECT_EQ(info.m_nShellCommand, CCommandLineInfo::FileOpen);
    EXPECT_TRUE(info.m_bShowSplash);
}

TEST(ExeFolder, APathWithoutFolderLeavesTheCurrentFolderAlone)
{
    std::filesystem::path before = std::filesystem::current_path();
    CString folder = "unchanged";
    EXPECT_FALSE(GetExeFolder(folder, "vek"));
    EXPECT_EQ(folder, "");
    EXPECT_EQ(std::filesystem::current_path(), before);
    // "Tower.sys" then holds "Sys/" as its second line; its first is the settings folder.
    EXPECT_EQ(TowerSysText("", "/home/d/.config/vek/"), "/home/d/.config/vek/\nSys/");
    EXPECT_EQ(TowerSysText("/opt/vek/", "/home/d/.config/vek/"), "/home/d/.config/vek/\n/opt/vek/Sys/");
}

class Startup : public StartupFixture {};

TEST_F(Startup, WritesTowerSysAndTheSupportFolderAndMakesANewDocument)
{
    ASSERT_TRUE(Start());
    // "Tower.sys" in the system folder: the configuration root (where the CAD plug-in writes its
    // "map.set"; the program folder is only read), a line break, the support folder, no line
    // break after it. Built here byte by byte.
    std::string expected = (vektest::Home() / "").string() + "\n" + Folder().Str() + "Sys/";
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(vektest::Home() / "system" / "Tower.sys", bytes));
    EXPECT_EQ(bytes, expected);
    EXPECT_EQ(GetProfileString("SETUP", "PATH"), Folder() + "Sys/");
    EXPECT_EQ(GetRegistryKey(), "MORVANE");
    EXPECT_EQ(std::filesystem::current_path(), programDir);
    EXPECT_EQ(app->ProgramFolder(), Folder());

    ASSERT_NE(Frame(), nullptr);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_TRUE(Frame()->isMaximized());
    EXPECT_TRUE(Frame()->acceptDrops());
    ASSERT_NE(app->GetVekDoc(), nullptr);
    EXPECT_TRUE(app->GetVekDoc()->GetPathName().empty());
    EXPECT_EQ(app->GetVekDoc()->GetTitle(), "无标题");
    EXPECT_EQ(Frame()->windowTitle(), QStringLiteral("无标题 - Vekora"));
    EXPECT_EQ(app->m_bClientMode, 0);
    EXPECT_NE(Frame()->GetVekView(), nullptr);
    EXPECT_TRUE(ui.Messages().empty());
}

// The start writes "Tower.sys" and the support folder into the profile; a second start from the same
// folder finds them as they are and leaves both files alone (a write syncs the disk).
TEST_F(Startup, ASecondStartFromTheSameFolderRewritesNothing)
{
    auto fileId = [](const std::filesystem::path& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    ASSERT_TRUE(Start());
    const std::filesystem::path towerSys = vektest::Home() / "system" / "Tower.sys";
    const std::filesystem::path profile = vektest::Home() / "MORVANE.ini";
    const ino_t towerSysId = fileId(towerSys), profileId = fileId(profile);
    ASSERT_NE(towerSysId, ino_t(0));
    ASSERT_NE(profileId, ino_t(0));
    app.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(fileId(towerSys), towerSysId);
    EXPECT_EQ(fileId(profile), profileId);
    EXPECT_EQ(GetProfileString("SETUP", "PATH"), Folder() + "Sys/");
}

// Maximising only asks the window manager: without one the window keeps the geometry it had
// before, which is the screen's free area itself and not the size its contents ask for.
TEST_F(Startup, TheMainWindowCoversTheScreenWithoutAWindowManager)
{
    ASSERT_TRUE(Start());
    ASSERT_NE(Frame(), nullptr);
    QScreen* screen = Frame()->screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(Frame()->isMaximized());
    EXPECT_EQ(Frame()->normalGeometry(), screen->availableGeometry());
}

TEST_F(Startup, ASystemFolderThatCannotBeWrittenDoesNotStopTheStart)
{
    // A file where the system folder should be: "Tower.sys" cannot be written.
    std::filesystem::remove_all(vektest::Home() / "system");
    ASSERT_TRUE(WriteFileAtomically(vektest::Home() / "system", std::string_view("not a folder")));
    ASSERT_TRUE(Start());
    EXPECT_NE(Frame(), nullptr);
}

TEST_F(Startup, LoadsTheSettingsArchiveOrSetsTheDefaults)
{
    CSysPara defaults;
    defaults.ResetDisplayFilter();

    // Missing: the defaults.
    sys.huoQuGap = 999;
    ASSERT_TRUE(Start());
    EXPECT_EQ(sys.huoQuGap, defaults.huoQuGap);
    EXPECT_EQ(sys.partColor[kColorBackground], defaults.partColor[kColorBackground]);
    app.reset();

    // Present under the configuration root (where the program writes it): its values.
    CSysPara stored = defaults;
    stored.huoQuGap = 17;
    stored.jgGap = 23;
    ASSERT_EQ(stored.WriteCfgFile((GetConfigRoot() / "vek.cfg").c_str()), 1);
    sys.huoQuGap = 999;
    ASSERT_TRUE(Start());
    EXPECT_EQ(sys.huoQuGap, 17);
    EXPECT_EQ(sys.jgGap, 23);
    app.reset();

    // Damaged: the defaults, said, and the damaged file kept aside.
    ASSERT_TRUE(WriteFileAtomically(GetConfigRoot() / "vek.cfg", std::string_view("\x04" "1.05\xff\xff", 7)));
    sys.huoQuGap = 999;
    ASSERT_TRUE(Start());
    EXPECT_EQ(sys.huoQuGap, defaults.huoQuGap);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].Find("已改用缺省设置"), -1);
    EXPECT_TRUE(std::filesystem::is_regular_file(GetConfigRoot() / "vek.cfg.bad"));
}

// The first document for each combination of arguments, "StartLoadData" and recent file.
TEST_F(Startup, TheFirstDocumentFollowsArgumentsStartLoadDataAndTheRecentFile)
{
    std::filesystem::path recent = MakeModelFile("recent.vek");
    std::filesystem::path named = MakeModelFile("named tower.vek");
    struct Case {
        const char* name;
        std::vector<std::string> args;
        int startLoadData;
        bool recentExists;
        std::filesystem::path expected; // empty: a new untitled document
    };
    const Case cases[] = {
        {"no arguments, StartLoadData 0, a recent file", {}, 0, true, {}},
        {"no arguments, StartLoadData 1, a recent file", {}, 1, true, recent},
        {"no arguments, StartLoadData 1, no recent file", {}, 1, false, {}},
        {"a model file as the only argument", {named.string()}, 0, true, named},
        {"a model file after the splash switch", {"-nologo", named.string()}, 1, true, named},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteProfileInt("Settings", "StartLoadData", c.startLoadData);
        if (c.recentExists)
            WriteProfileString("Recent File List", "File1", FromPath(recent));
        else
            DeleteProfileEntry("Recent File List", "");
        ASSERT_TRUE(Start(c.args));
        EXPECT_EQ(app->GetVekDoc()->GetPathName(), c.expected);
        if (!c.expected.empty()) {
            EXPECT_EQ(app->GetVekDoc()->GetTitle(), FromPath(c.expected.filename()));
            EXPECT_TRUE(Frame()->windowTitle().startsWith(QString::fromStdString(c.expected.filename().string())));
        } else {
            EXPECT_EQ(app->GetVekDoc()->GetTitle(), "无标题");
        }
        EXPECT_EQ(app->m_bStartLoadData, c.startLoadData);
        EXPECT_EQ(app->m_bClientMode, 0);
        app.reset();
        ui.ClearEvents();
    }
}

// The program works in its own folder, but a file named on the command line is the one beside
// the user: a relative name is taken from the folder the program was started from.
TEST_F(Startup, AFileNamedRelativeToTheStartingFolderIsOpened)
{
    const std::filesystem::path named = MakeModelFile("beside the user.vek");
    std::filesystem::current_path(named.parent_path());
    ASSERT_TRUE(Start({named.filename().string()}));
    EXPECT_EQ(std::filesystem::current_path(), programDir);
    EXPECT_EQ(app->GetVekDoc()->GetPathName(), named);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(Startup, ASplashSwitchTurnsTheSplashOff)
{
    ASSERT_TRUE(Start({"-nologo"}));
    EXPECT_FALSE(CSplashWnd::IsSplashEnabled());
    EXPECT_EQ(CSplashWnd::Current(), nullptr);
    app.reset();
    ASSERT_TRUE(Start());
    EXPECT_TRUE(CSplashWnd::IsSplashEnabled());
    EXPECT_NE(CSplashWnd::Current(), nullptr);
}

// The switch that times the start-up: the first paint of the main window's view ends the message
// loop, without closing the windows (the new model would ask to be saved first).
TEST_F(Startup, TheTimingSwitchLeavesTheMessageLoopAfterTheFirstPaint)
{
    ASSERT_TRUE(Start({"-nologo", "-exitafterfirstpaint"}));
    ASSERT_NE(Frame(), nullptr);
    ASSERT_NE(Frame()->centralWidget(), nullptr);
    // Returns once the window has been shown and painted; without the switch it would wait on.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(Frame()->isVisible());
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(Startup, ANamedFileThatCannotBeOpenedEndsTheStart)
{
    EXPECT_FALSE(Start({(vektest::Home() / "missing.vek").string()}));
    EXPECT_EQ(Frame(), nullptr);
    EXPECT_FALSE(ui.Messages().empty()); // the document reports why
}

TEST_F(Startup, ClientSwitchLogsInFirstAndShowsTheUserInTheTitle)
{
    std::filesystem::path named = MakeModelFile("task.vek");
    int logins = 0;
    login = [&logins](CVekApp& a) {
        ++logins;
        a.m_sUserName = "张三";
        a.m_nUserId = 3;
        return true;
    };
    ASSERT_TRUE(Start({"-DC", named.string()}));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(app->m_bClientMode, 1);
    EXPECT_EQ(app->m_bLocalServer, 1);
    EXPECT_EQ(app->GetCurUserPerm(), 4u);
    EXPECT_EQ(app->GetVekDoc()->GetPathName(), named);
    EXPECT_TRUE(Frame()->windowTitle().endsWith(QStringLiteral("Vek网络协同客户端-张三")));
    EXPECT_EQ(Frame()->CurrentMenuResource(), kResourceClient);
}

TEST_F(Startup, AFailedLoginEndsTheStartAndClearsTheClientFlag)
{
    login = [](CVekApp&) { return false; };
    EXPECT_FALSE(Start({"-c"}));
    EXPECT_EQ(app->m_bClientMode, 0);
    EXPECT_EQ(Frame(), nullptr);

    // Without a collaboration client in the build the start ends with a message.
    login = nullptr;
    EXPECT_FALSE(Start({"/c"}));
    EXPECT_EQ(app->m_bClientMode, 0);
    ASSERT_FALSE(ui.Messages().empty());
    EXPECT_NE(ui.LastMessage().Find("协同"), -1);
}

TEST_F(Startup, ACWithoutSwitchCharacterIsAlsoAFileThatCannotBeOpened)
{
    login = [](CVekApp&) { return true; };
    EXPECT_FALSE(Start({"c"}));
    EXPECT_EQ(app->m_bClientMode, 1);
    EXPECT_EQ(Frame(), nullptr);
}

TEST_F(Startup, NoDisplayServerClassEndsTheStartWithItsMessage)
{
    EXPECT_FALSE(Start({}, false));
    EXPECT_EQ(Frame(), nullptr);
    std::vector<CString> messages = ui.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "未找到Plexa组件,程序无法继续进行");
}

TEST_F(Startup, AMissingDisplayServerLibraryEndsTheStartWithItsMessage)
{
    ASSERT_EQ(RegisterComponentClass({CLSID_DrawSolid, kDrawSolidProgId, vektest::Home() / "gone" / "libplexa.so"}),
        S_OK);
    EXPECT_FALSE(Start({}, false));
    EXPECT_EQ(Frame(), nullptr);
    std::vector<CString> messages = ui.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "未找到Plexa.dll,程序无法继续进行");
}

TEST_F(Startup, AboutShowsTheProductVersion)
{
    EXPECT_EQ(CVekApp::AboutVersionLine(), "Vek2.71.1.8版");
    EXPECT_EQ(CVekApp::GetFileVersion(), "2.71.1.6");
}

} // namespace
