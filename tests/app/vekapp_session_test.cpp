// The settings archive and the end of a session: a damaged archive or profile is said and kept aside, a
// folder in its place is said at start and at the end; SIGTERM and SIGHUP keep unsaved work in a
// recovery copy that the next start offers, and end the real program with its settings written.
#include "frame_test_support.h"

#include "app/mainfrm_menu_table.h"
#include "app/recent_files.h"
#include "app/vekapp.h"
#include "model/settings/settings_archive.h"
#include "model/settings/syspara.h"
#include "platform/files.h"
#include "platform/settings.h"

#include <QEventLoop>
#include <QFileSystemWatcher>
#include <QProcess>
#include <QProcessEnvironment>

#include <csignal>
#include <filesystem>
#include <string>

#include <signal.h>
#include <unistd.h>

using namespace frametest;

namespace {

std::string Bytes(const std::filesystem::path& path)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(path, bytes)) << path;
    return bytes;
}

class SettingsArchive : public StartupFixture {
protected:
    std::filesystem::path Archive() const { return vektest::Home() / kCfgFileName; }
};

TEST_F(SettingsArchive, ADamagedArchiveIsSaidAndKeptAsideBeforeTheDefaultsAreWritten)
{
    const std::string damaged = "not the settings of anyone";
    ASSERT_TRUE(WriteFileAtomically(Archive(), damaged));
    ASSERT_TRUE(Start({ "-nologo" }));
    ASSERT_EQ(ui.Messages().size(), 1u);
    const CString said = ui.Messages()[0];
    EXPECT_NE(said.Find("不能读取"), -1) << said.Str();
    EXPECT_NE(said.Find("已改用缺省设置"), -1) << said.Str();
    EXPECT_NE(said.Find((Archive().string() + ".bad").c_str()), -1) << said.Str();
    EXPECT_EQ(Bytes(vektest::Home() / "vek.cfg.bad"), damaged);
    // The end writes the settings in use; the damaged file stays as it was.
    EXPECT_TRUE(Frame()->close());
    app.reset();
    CSysPara read;
    EXPECT_EQ(read.ReadCfgFile(Archive().c_str()), 1);
    EXPECT_EQ(Bytes(vektest::Home() / "vek.cfg.bad"), damaged);
    // The next start reads it without a word.
    ui.ClearEvents();
    ASSERT_TRUE(Start({ "-nologo" }));
    EXPECT_TRUE(ui.Messages().empty());
}

// A profile of random bytes was replaced by a fresh one at start without a word: it is kept as
// "MORVANE.ini.bad", and the start says so, naming both files, as it does for the archive.
TEST_F(SettingsArchive, ADamagedProfileIsSaidAndKeptAside)
{
    const std::filesystem::path profile = vektest::Home() / "MORVANE.ini";
    std::string damaged = "[Settings]\nStartLoadData=1\n";
    for (int i = 0; i < 256; ++i)
        damaged += static_cast<char>(i);
    ASSERT_TRUE(WriteFileAtomically(profile, damaged));
    ASSERT_TRUE(Start({ "-nologo" }));
    ASSERT_EQ(ui.Messages().size(), 1u);
    const CString said = ui.Messages()[0];
    EXPECT_NE(said.Find(profile.string().c_str()), -1) << said.Str();
    EXPECT_NE(said.Find((profile.string() + ".bad").c_str()), -1) << said.Str();
    EXPECT_EQ(Bytes(vektest::Home() / "MORVANE.ini.bad"), damaged);
    EXPECT_TRUE(std::filesystem::is_regular_file(profile));
    EXPECT_TRUE(Frame()->close());
    app.reset();
    ui.ClearEvents();
    ASSERT_TRUE(Start({ "-nologo" }));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(SettingsArchive, AFolderInItsPlaceIsSaidAtStartAndWhenTheSettingsCannotBeSaved)
{
    std::filesystem::create_directories(Archive());
    ASSERT_TRUE(Start({ "-nologo" }));
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].Find("设置将不能保存"), -1) << ui.Messages()[0].Str();
    ui.ClearEvents();
    EXPECT_TRUE(Frame()->close());
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_NE(ui.Messages()[0].Find(("设置没有保存到 " + Archive().string()).c_str()), -1) << ui.Messages()[0].Str();
    EXPECT_TRUE(std::filesystem::is_directory(Archive()));
}

class SessionEnd : public StartupFixture {
protected:
    // Sends the signal to this process and turns the event loop until the program has ended its
    // session: the signal arrives as an event, never after a time.
    void EndSession(int signal)
    {
        bool ended = false;
        app->SetSessionEndHandler([&ended](int code) {
            EXPECT_EQ(code, 0);
            ended = true;
        });
        ASSERT_EQ(::kill(::getpid(), signal), 0);
        while (!ended)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    void NameTheProject(const char* name)
    {
        ui.AnswerDialogAs<CTowerPropDlg>(CTowerPropDlg::kDialogName, IDOK, [name](CTowerPropDlg& d) { d.m_sPrjName = name; });
        ASSERT_TRUE(Frame()->OnCommand(32797));
        ASSERT_TRUE(app->GetVekDoc()->IsModified());
    }
};

TEST_F(SessionEnd, SigtermKeepsUnsavedWorkBesideTheModelAndTheNextStartOffersIt)
{
    const std::filesystem::path model = MakeModelFile("A.vek");
    const std::string saved = Bytes(model);
    ASSERT_TRUE(Start({ "-nologo", model.string() }));
    NameTheProject("线路工程");
    EndSession(SIGTERM);
    const std::filesystem::path copy = vektest::Home() / "A.recover.vek";
    EXPECT_EQ(app->LastRecoveryCopy(), copy);
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
    EXPECT_EQ(Bytes(model), saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(vektest::Home() / kCfgFileName));
    app.reset();

    // The next start offers the copy; opened, it is the model's unsaved work again.
    ui.ClearEvents();
    ui.AnswerMessage(IDYES, "恢复文件");
    ASSERT_TRUE(Start({ "-nologo", model.string() }));
    EXPECT_STREQ(CTower::GetCurTower()->m_sPrjName, "线路工程");
    EXPECT_EQ(app->GetVekDoc()->GetPathName(), model);
    EXPECT_TRUE(app->GetVekDoc()->IsModified());
    EXPECT_EQ(Frame()->windowTitle().toStdString(), "A.vek - Vekora");
    EXPECT_FALSE(std::filesystem::exists(copy));
    // Saved, it goes into the model's file without a question about the file having changed.
    ui.ClearEvents();
    ASSERT_TRUE(Frame()->OnCommand(ID_FILE_SAVE));
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_NE(Bytes(model), saved);
    app.reset();
    // Offered once only.
    ASSERT_TRUE(Start({ "-nologo", model.string() }));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(SessionEnd, SighupKeepsAnUntitledModelUnderTheConfigurationRootAndNoLeavesTheCopy)
{
    ASSERT_TRUE(Start({ "-nologo" }));
    NameTheProject("无名工程");
    EndSession(SIGHUP);
    const std::filesystem::path copy = vektest::Home() / "recovery" / "无标题.recover.vek";
    EXPECT_EQ(app->LastRecoveryCopy(), copy);
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
    app.reset();

    ui.ClearEvents();
    ui.AnswerMessage(IDNO, "恢复文件");
    ASSERT_TRUE(Start({ "-nologo" }));
    EXPECT_STREQ(CTower::GetCurTower()->m_sPrjName, "");
    EXPECT_FALSE(app->GetVekDoc()->IsModified());
    EXPECT_TRUE(std::filesystem::is_regular_file(copy));
    app.reset();
    ui.ClearEvents();
    ASSERT_TRUE(Start({ "-nologo" }));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(SessionEnd, NothingUnsavedWritesNoCopy)
{
    const std::filesystem::path model = MakeModelFile("B.vek");
    ASSERT_TRUE(Start({ "-nologo", model.string() }));
    EndSession(SIGTERM);
    EXPECT_TRUE(app->LastRecoveryCopy().empty());
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "B.recover.vek"));
    EXPECT_TRUE(std::filesystem::is_regular_file(vektest::Home() / kCfgFileName));
}

// A session end during the start was taken only once the window was up, which a profile of many
// entries put off for minutes. It is taken at the start's next step now, and while the profile is
// read: the start ends there, the settings archive is written as it was read, the profile and the
// list of recent files are never written from a read left part way, and the model opened at the
// start is left as it is. The signal is raised from within the start, at the step each case names.
TEST_F(SessionEnd, SigtermDuringTheStartEndsItWithTheSettingsWhole)
{
    const std::filesystem::path model = MakeModelFile("D.vek");
    const std::string modelBytes = Bytes(model);
    const std::filesystem::path profile = vektest::Home() / "MORVANE.ini";
    std::string profileText = "[Settings]\nStartLoadData=1\n; kept by hand\n[Recent File List]\nFile1=" + model.string()
                              + "\n[Extra]\n";
    for (int i = 0; i < 10000; ++i)
        profileText += "Entry" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    CSysPara archive = sys;
    archive.huoQuGap = 37;

    struct Case {
        const char* name;
        StartStep step;
        bool profileUntouched; // nothing of the profile was written before the end
        bool opened;           // the last file was read whole before the end
    };
    const Case cases[] = {
        { "while the profile is read", StartStep::readingProfile, true, false },
        { "after the profile was read", StartStep::profileRead, false, false },
        { "after the settings archive was read", StartStep::settingsRead, false, false },
        { "after the recent files were read", StartStep::recentFilesRead, false, false },
        { "while the last file is opened", StartStep::openingFirstDocument, false, true },
        { "after the first document was made", StartStep::firstDocumentMade, false, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WriteFileAtomically(profile, profileText));
        ASSERT_EQ(archive.WriteCfgFile((vektest::Home() / kCfgFileName).c_str()), 1);
        bool ended = false;
        beforeStart = [&ended, &c](CVekApp& starting) {
            starting.SetSessionEndHandler([&ended](int code) {
                EXPECT_EQ(code, 0);
                ended = true;
            });
            starting.SetStartStepHook([&c, raised = false](StartStep step) mutable {
                if (step == c.step && !raised) {
                    raised = true;
                    ASSERT_EQ(::raise(SIGTERM), 0);
                }
            });
        };
        ui.ClearEvents();
        EXPECT_FALSE(Start());
        EXPECT_TRUE(ended);
        EXPECT_TRUE(app->SessionEnded());
        EXPECT_TRUE(ui.Messages().empty());
        EXPECT_EQ(app->GetVekDoc() && app->GetVekDoc()->GetPathName() == model, c.opened);

        CSysPara read;
        ASSERT_EQ(read.ReadCfgFile((vektest::Home() / kCfgFileName).c_str()), 1);
        EXPECT_EQ(read.huoQuGap, 37);
        CIniFile kept;
        ASSERT_TRUE(kept.Load(profile));
        if (c.profileUntouched) {
            EXPECT_EQ(Bytes(profile), profileText);
        }
        EXPECT_EQ(kept.Get(CRecentFileList::kSection, "File1"), CString(model.string()));
        EXPECT_EQ(kept.Get("Extra", "Entry9999"), CString("9999"));
        EXPECT_NE(Bytes(profile).find("; kept by hand\n"), std::string::npos);
        EXPECT_EQ(Bytes(model), modelBytes);
        EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "D.recover.vek"));
        EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "recovery"));
        app.reset();
    }
    // Nothing of the signals is left over: the next start is a whole one.
    beforeStart = nullptr;
    ui.ClearEvents();
    ASSERT_TRUE(Start());
    EXPECT_EQ(app->GetVekDoc()->GetPathName(), model);
    EXPECT_FALSE(app->SessionEnded());
}

// The real program in a process of its own: SIGTERM ends it as a normal exit, its settings written,
// where it used to die at once.
TEST_F(SessionEnd, TheProgramEndsOnSigtermWithItsSettingsWritten)
{
    const std::filesystem::path program = GetProgramFolder() / "vek";
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    RegisterPlexa();
    const std::filesystem::path model = MakeModelFile("C.vek");
    // The program writes "Tower.sys" into the system folder after it began to catch the signals.
    const std::filesystem::path system = vektest::Home() / "system";
    std::filesystem::create_directories(system);
    const std::filesystem::path ready = system / "Tower.sys";
    std::filesystem::remove(ready);
    QFileSystemWatcher watcher({ QString::fromStdString(system.string()) });

    QProcess vek;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VEK_HOME", QString::fromStdString(vektest::Home().string()));
    env.insert("QT_QPA_PLATFORM", "offscreen");
    vek.setProcessEnvironment(env);
    vek.setProcessChannelMode(QProcess::ForwardedChannels);
    QEventLoop loop;
    QObject::connect(&watcher, &QFileSystemWatcher::directoryChanged, &loop, [&] {
        if (std::filesystem::exists(ready))
            loop.quit();
    });
    QObject::connect(&vek, &QProcess::finished, &loop, &QEventLoop::quit);
    vek.start(QString::fromStdString(program.string()), { "-nologo", QString::fromStdString(model.string()) });
    ASSERT_TRUE(vek.waitForStarted(-1));
    if (!std::filesystem::exists(ready))
        loop.exec();
    ASSERT_EQ(vek.state(), QProcess::Running) << "the program ended before it was up";
    ASSERT_EQ(::kill(pid_t(vek.processId()), SIGTERM), 0);
    ASSERT_TRUE(vek.waitForFinished(-1));
    EXPECT_EQ(vek.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(vek.exitCode(), 0);
    EXPECT_TRUE(std::filesystem::is_regular_file(vektest::Home() / kCfgFileName));
    EXPECT_FALSE(std::filesystem::exists(vektest::Home() / "C.recover.vek"));
}

} // namespace
