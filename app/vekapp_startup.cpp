// CVekApp start-up: the steps of InitInstance in order, the first document, and opening and
// making documents afterwards.
#include "app/vekapp.h"

#include "app/mainfrm.h"
#include "app/qt_ui.h"
#include "app/session_end.h"
#include "app/splash.h"
#include "app/vekview.h"
#include "app/vekview_hooks.h"
#include "model/settings/settings_archive.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/document.h"
#include "platform/file_dialog.h"
#include "platform/paths.h"
#include "platform/session_signals.h"
#include "platform/settings.h"
#include "platform/ui.h"

#include <QApplication>
#include <QEvent>
#include <QScreen>

#include <filesystem>

namespace {

constexpr const char* kFileFilter = "Vek 文件 (*.vek)|*.vek|所有文件 (*.*)|*.*||";

bool SamePath(const std::filesystem::path& a, const std::filesystem::path& b)
{
    if (a.empty() || b.empty())
        return false;
    std::error_code ec;
    if (std::filesystem::equivalent(a, b, ec))
        return true;
    return std::filesystem::absolute(a, ec).lexically_normal() == std::filesystem::absolute(b, ec).lexically_normal();
}

// Ends the program once the widget it watches has been painted the first time. The end is
// queued behind the paint, so the window's whole first frame reaches the screen before it; it
// leaves the message loop without closing the windows (the main window would ask to save).
class QuitAfterFirstPaint : public QObject {
public:
    explicit QuitAfterFirstPaint(QObject* watched)
        : QObject(watched)
    {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

bool CVekApp::EndsAtStartStep(StartStep step)
{
    if (m_startStepHook)
        m_startStepHook(step);
    if (!m_sessionEnded) {
        if (const int signal = TakeSessionEndSignal())
            OnSessionEnd(signal);
    }
    return m_sessionEnded;
}

bool CVekApp::InitInstance(const std::vector<std::string>& args)
{
    // Logout and shutdown end the run through the event loop, with the work kept. The start turns
    // no event loop of its own until its window is up: it looks for them between its steps, and
    // while it reads the profile, which a file of many entries makes long.
    InstallSessionEndSignals([this](int signal) { OnSessionEnd(signal); });
    m_starting = true;
    m_settingsRead = m_recentFilesRead = m_documentMade = false;
    SetSettingsReadStop([this] {
        if (m_startStepHook)
            m_startStepHook(StartStep::readingProfile);
        return SessionEndSignalPending();
    });
    struct StartEnd {
        CVekApp& app;
        ~StartEnd()
        {
            SetSettingsReadStop({});
            app.m_starting = false;
        }
    } startEnd{ *this };

    // 1. The command line and the splash's show flag.
    m_cmdInfo = CCommandLineInfo();
    ParseCommandLine(args, m_cmdInfo);
    CSplashWnd::EnableSplashScreen(m_cmdInfo.m_bShowSplash);

    // 2. The profile lives under the company key.
    SetRegistryKey("MORVANE");

    // 3. The program folder becomes the current folder; the folder the user started the program
    // from stays the one files are offered in for a new model, and the one a file named on the
    // command line is found from.
    std::error_code ec;
    const std::filesystem::path started = std::filesystem::current_path(ec);
    if (!ec)
        SetWorkingFolder(started);
    GetExeFolder(m_programFolder, args.empty() ? CString() : CString(args[0]));
    // Started in the program folder (make run, a desktop launcher), a new model would be offered
    // there, where nothing of the user's belongs: the user's home is offered instead.
    if (!ec && !m_programFolder.IsEmpty()) {
        std::error_code same;
        if (std::filesystem::equivalent(started, ToPath(m_programFolder), same) && !same)
            SetWorkingFolder({});
    }

    // 4. The client switch of the first argument.
    ClientSwitch sw = ParseClientSwitch(args);
    m_bClientMode = sw.client ? 1 : 0;
    m_bLocalServer = sw.localServer ? 1 : 0;
    // The view draws by the application's show-all switch, on at start as the menu marks it: a
    // client that loads a task sees the other users' parts too until it hides them.
    SetShowAllParts(m_bShowAllParts != 0);

    // 5, 6. The support folder in the profile and in "Tower.sys" for the CAD plug-in.
    WriteProfileString("SETUP", "PATH", m_programFolder + "Sys/");
    WriteTowerSys();
    // At first start the NC commands work out of the box: the sample angle NC driver of the
    // support folder, and NC files under the configuration root.
    if (GetProfileString("Settings", "JgNcDrvFile").IsEmpty())
        WriteProfileString("Settings", "JgNcDrvFile", m_programFolder + "Sys/angle.drv");
    if (GetProfileString("Settings", "WorkDirectory").IsEmpty())
        WriteProfileString("Settings", "WorkDirectory", FromPath(GetConfigFilePath("NC")) + "/");
    if (EndsAtStartStep(StartStep::profileRead))
        return false;

    // 7. The settings archive, or the defaults.
    LoadSettingsArchive();
    m_settingsRead = true;
    // A damaged profile was moved aside by the first profile function that read it.
    if (const CString profileProblem = TakeSettingsFileProblem(); !profileProblem.IsEmpty())
        m_settingsProblem = m_settingsProblem.IsEmpty() ? profileProblem : m_settingsProblem + "\n" + profileProblem;

    if (EndsAtStartStep(StartStep::settingsRead))
        return false;

    // 8. The four most recent files.
    m_recentFiles.ReadList();
    m_recentFilesRead = true;
    if (EndsAtStartStep(StartStep::recentFilesRead))
        return false;

    // The UI seam is bound to Qt from here on; messages of the login already use it.
    if (!m_externalUI) {
        m_ui = std::make_unique<CQtUI>();
        SetUI(m_ui.get());
    }
    SetAppCaption(m_bClientMode ? "Vek网络协同客户端" : "Vekora");
    if (!m_settingsProblem.IsEmpty()) {
        ShowMessage(m_settingsProblem, MB_OK | MB_ICONWARNING);
        m_settingsProblem.Empty();
    }

    // 9. Client mode: the login first; a failed login ends the program.
    if (m_bClientMode) {
        bool loggedIn = false;
        if (m_login)
            loggedIn = m_login(*this);
        else
            ShowMessage("本程序未包含网络协同客户端,无法以协同方式启动!", MB_OK | MB_ICONERROR);
        if (!loggedIn) {
            m_bClientMode = 0;
            return false;
        }
    }
    if (EndsAtStartStep(StartStep::loggedIn))
        return false;

    // 10. The document of the single-document template, working on the one tower of the run.
    if (!CTower::GetCurTower()) {
        m_tower = std::make_unique<CTower>();
        CTower::SetCurTower(m_tower.get());
    }
    if (!m_docFactory) {
        ShowMessage("程序缺少文档类,无法启动!", MB_OK | MB_ICONERROR);
        return false;
    }
    m_doc = m_docFactory();
    if (!m_doc)
        return false;
    m_doc->SetFileFilter(kFileFilter, "vek");
    // The commands' save dialogs offer their files beside this document's model.
    SetModelFileSource([doc = m_doc.get()] { return doc->GetPathName(); });
    m_doc->SetRecentFileHandler([this](const std::filesystem::path& path) {
        m_recentFiles.Add(FromPath(path));
        m_recentFiles.WriteList();
        if (m_frame)
            m_frame->RefreshRecentFileMenu();
    });

    // 12. A fresh command-line record; without arguments it names the most recent file.
    const bool noArgs = args.size() <= 1;
    CCommandLineInfo info;
    ParseCommandLine(args, info);
    // A file named relative to where the user started the program, not to the program folder.
    auto fromStart = [&started](CCommandLineInfo& named) {
        if (!named.m_strFileName.IsEmpty() && !started.empty() && ToPath(named.m_strFileName).is_relative())
            named.m_strFileName = FromPath(started / ToPath(named.m_strFileName));
    };
    fromStart(info);
    if (noArgs)
        info.m_strFileName = GetProfileString(CRecentFileList::kSection, "File1");

    // 13.
    m_bStartLoadData = GetProfileInt("Settings", "StartLoadData", 0);

    // 14. The first document. A session end that comes while it is read is taken once it is
    // whole: the file is only read, and a read left part way would say nothing more.
    if (m_startStepHook)
        m_startStepHook(StartStep::openingFirstDocument);
    if (info.m_strFileName.IsEmpty() || (m_bStartLoadData == 0 && noArgs)) {
        info.m_nShellCommand = CCommandLineInfo::FileNew;
        if (!ProcessShellCommand(info)) {
            m_frame.reset();
            return false;
        }
    } else {
        // A first document that cannot be made takes its frame with it.
        if (!ProcessShellCommand(info)) {
            m_frame.reset();
            return false;
        }
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        ParseCommandLine(args, info);
        fromStart(info);
        info.m_nShellCommand = CCommandLineInfo::FileOpen;
        if (!ProcessShellCommand(info)) {
            info.m_nShellCommand = CCommandLineInfo::FileOpen;
            ProcessShellCommand(info);
        }
    }

    m_documentMade = true;
    if (EndsAtStartStep(StartStep::firstDocumentMade))
        return false;

    // Work that the end of the last session saved aside is offered before anything else.
    if (!m_bClientMode)
        OfferRecoveryCopy();
    if (EndsAtStartStep(StartStep::recoveryCopyOffered))
        return false;

    // 15. The main window, maximised, accepting dropped files. Maximising is a request to the
    // window manager; without one the window would keep the size its contents ask for, so it
    // takes the screen's free area itself first.
    m_frame->setAcceptDrops(true);
    if (QScreen* screen = m_frame->screen())
        m_frame->setGeometry(screen->availableGeometry());
    if (m_cmdInfo.m_bExitAfterFirstPaint) {
        QWidget* central = m_frame->centralWidget();
        new QuitAfterFirstPaint(central ? static_cast<QObject*>(central) : m_frame.get());
    }
    m_frame->showMaximized();
    m_frame->UpdateFrameTitle();
    return true;
}

bool CVekApp::CreateFrame()
{
    if (m_frame)
        return true;
    auto makeView = m_viewFactory ? m_viewFactory : [](CDocument* doc, QWidget* parent) -> QWidget* {
        return new CVekView(doc, parent);
    };
    m_frame = std::make_unique<CMainFrame>(*this, m_doc.get(), m_bClientMode != 0);
    if (m_ui)
        m_ui->SetParent(m_frame.get());
    if (!m_frame->Create(makeView)) {
        m_frame.reset();
        return false;
    }
    return true;
}

bool CVekApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        if (!CreateFrame())
            return false;
        if (!NewDocument())
            return false;
        break;
    case CCommandLineInfo::FileOpen:
        if (!CreateFrame())
            return false;
        if (!OpenDocumentFile(info.m_strFileName))
            return false;
        break;
    default:
        // Printing, the shell's exchange and unregistering have nothing to do here.
        return CreateFrame();
    }
    if (!m_viewInitialised) {
        m_viewInitialised = true;
        if (CVekView* view = m_frame->GetVekView())
            view->OnInitialUpdate();
    }
    return true;
}

bool CVekApp::NewDocument()
{
    if (!m_doc)
        return false;
    if (!m_doc->SaveModified())
        return false;
    bool made = m_doc->OnNewDocument();
    if (m_frame)
        m_frame->UpdateFrameTitle();
    return made;
}

bool CVekApp::OpenDocumentFile(const CString& path)
{
    if (!m_doc || path.IsEmpty())
        return false;
    std::filesystem::path file = ToPath(path);
    // The file that is already the document is only brought to the front.
    if (SamePath(m_doc->GetPathName(), file)) {
        if (m_frame)
            m_frame->activateWindow();
        return true;
    }
    bool opened = m_doc->OpenDocumentFile(file);
    if (m_frame)
        m_frame->UpdateFrameTitle();
    return opened;
}
