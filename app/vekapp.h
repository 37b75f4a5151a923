// CVekApp: the program's one application object, its start-up and the state read across the program.
#pragma once

#include "app/cmdline.h"
#include "app/recent_files.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CDocument;
class CMainFrame;
class CQtUI;
class CTower;
class IUserInterface;
class QWidget;

// A short message received from another user of the collaboration server.
struct CShortMsg {
    int32_t fromUser = 0;
    CString fromName;
    CString text;
};

// Resource sets of the single-document template: standalone and collaboration client.
inline constexpr int kResourceStandalone = 128;
inline constexpr int kResourceClient = 213;

// What the client switch of the first argument asks for.
struct ClientSwitch {
    bool client = false;      // "c" or "dc"
    bool localServer = false; // "dc": the server runs on this machine
};

// The client switch: the first argument split at '-' and '/', its first token compared without
// regard to case. Fewer than two process arguments, no token or any other token: standalone.
ClientSwitch ParseClientSwitch(const std::vector<std::string>& args);

// Splits a program path into its folder (with a trailing '/') and makes that folder the current
// folder. A path without a folder gives an empty folder and leaves the current folder alone.
// Returns true when the folder was changed to (false for an empty folder or a failed change).
bool GetExeFolder(CString& folder, const CString& programPath);

// The text of "Tower.sys": the folder the CAD plug-in keeps its drawing settings ("map.set") in,
// a line break, the program folder followed by "Sys/", no line break after it. The settings folder
// is the configuration root: the program folder is only read.
CString TowerSysText(const CString& programFolder, const CString& settingsFolder);

// Makes the program's one document; the document class lives in the model folder and is bound by
// the program (tests may make their own).
using DocumentFactory = std::function<std::unique_ptr<CDocument>()>;

// The About box's record: the version line it shows.
class CAboutRecord : public CDialogRecord {
public:
    static constexpr const char* kDialogName = "CAboutDlg";
    CAboutRecord();
    CString m_sVersionLine;
};

// Registers the About box's Qt form with the UI seam.
void RegisterAboutDialogForm();

// The steps of the start, at which a session end (SIGTERM, SIGHUP) caught meanwhile is taken: the
// start ends there. readingProfile comes again and again while the profile is being read, and a
// signal then leaves the read; openingFirstDocument comes just before the first document is made
// or read, and a signal from there on is taken at firstDocumentMade, once the document is whole.
enum class StartStep {
    readingProfile,
    profileRead,
    settingsRead,
    recentFilesRead,
    loggedIn,
    openingFirstDocument,
    firstDocumentMade,
    recoveryCopyOffered,
};

class CVekApp {
public:
    CVekApp();
    ~CVekApp();
    CVekApp(const CVekApp&) = delete;
    CVekApp& operator=(const CVekApp&) = delete;

    // The application object of the run; null before one is constructed and after it is gone.
    static CVekApp* Get();

    // The start-up in order: command line, program folder, client switch, "SETUP"/"PATH",
    // "Tower.sys", the settings archive, the recent files, the login in client mode, the first
    // document and the main window shown maximised. args are the process arguments, args[0] the
    // program's path. A QApplication must exist. True when the main window is up; false to end.
    bool InitInstance(const std::vector<std::string>& args);
    // Logout in client mode; writes the recent-file list. Returns the exit code.
    int ExitInstance();

    // The open document; null before start-up made it.
    CDocument* GetVekDoc() const { return m_doc.get(); }
    CMainFrame* GetMainFrame() const { return m_frame.get(); }
    CRecentFileList& RecentFiles() { return m_recentFiles; }
    const CCommandLineInfo& CommandLine() const { return m_cmdInfo; }
    // The program folder, ending with '/' (empty when the program path had no folder).
    const CString& ProgramFolder() const { return m_programFolder; }

    // Opens a file as the document (File Open, recent files, dropped files): the save question,
    // the read, the path and the title; true when the file is now the document.
    bool OpenDocumentFile(const CString& path);
    // A new untitled document after the save question; true when made.
    bool NewDocument();

    // Start-up hooks. The document factory defaults to the program's CVekDoc.
    void SetDocumentFactory(DocumentFactory factory) { m_docFactory = std::move(factory); }
    // The main view; defaults to CVekView, which binds the display server.
    void SetViewFactory(std::function<QWidget*(CDocument*, QWidget*)> factory) { m_viewFactory = std::move(factory); }
    // The user interface of the run; null (the default) binds the UI seam to Qt at start-up.
    void SetUserInterface(IUserInterface* ui) { m_externalUI = ui; }
    // The collaboration login and logout; without a login hook client mode cannot start.
    void SetLoginHandler(std::function<bool(CVekApp&)> login) { m_login = std::move(login); }
    void SetLogoutHandler(std::function<bool(CVekApp&)> logout) { m_logout = std::move(logout); }
    // Shows the collaboration notices (double-click on the status bar's notice pane).
    void SetMsgPacketHandler(std::function<void()> show) { m_showMsgPacket = std::move(show); }
    void ShowMsgPacketDlg();

    // ---- settings and the end of a session (vekapp_session.cpp) -------------------------------
    // Writes the settings archive under the configuration root. When it cannot be written and
    // report is set, says so and why; false then.
    bool SaveSettingsArchive(bool report);
    // Whether the document holds changes that are not in its file.
    bool HasUnsavedChanges() const;
    // SIGTERM or SIGHUP: nobody is there to answer a question. Unsaved changes go into a recovery
    // copy (beside the model, else under the configuration root), noted for the next start; the
    // settings are written; then the run ends through the session-end handler. During the start
    // only what was read whole is written back, and there is no work to keep yet.
    void OnSessionEnd(int signal);
    // How the run ends after a session end; by default the process exits at once with code 0.
    void SetSessionEndHandler(std::function<void(int code)> end) { m_sessionEnd = std::move(end); }
    // Called at each step of the start before a session end caught meanwhile is looked for.
    void SetStartStepHook(std::function<void(StartStep)> hook) { m_startStepHook = std::move(hook); }
    // Whether the run has taken a session end (and so is ending).
    bool SessionEnded() const { return m_sessionEnded; }
    // The recovery copy the last session end wrote; empty when none was written.
    const std::filesystem::path& LastRecoveryCopy() const { return m_lastRecoveryCopy; }
    // Where a recovery copy of the document goes: beside its file ("<name>.recover.vek"), or under
    // the configuration root for a model without one.
    std::filesystem::path RecoveryCopyPath() const;

    // The About box (command 57664): "Vek" followed by the product version and "版".
    void OnAppAbout();
    static CString GetProductVersion();
    static CString GetFileVersion();
    static CString AboutVersionLine();

    // The current user's permission bit and the owner-mask test.
    uint32_t GetCurUserPerm() const;
    bool HasPermission(uint32_t ownerMask) const;

    // Short messages: appended by the collaboration listener thread, read on the UI thread.
    void AddShortMsg(CShortMsg msg);
    std::vector<CShortMsg> TakeShortMsgs();
    // A copy of the list, head first; removing by index (0 the head) does nothing outside it.
    std::vector<CShortMsg> PeekShortMsgs() const;
    void RemoveShortMsg(int index);
    int GetUnreadMsgCount() const;

    // Collaboration state. The pending flags are written by the listener thread and read by the
    // notice timer on the UI thread, hence atomic.
    intptr_t m_hListenPipe = 0;
    intptr_t m_hSendPipe = 0;
    std::atomic<int32_t> m_nDataUpdatePending{0}; // bit n - 1: user n has newer data
    int32_t m_nUserId = 1;                         // 0: not logged in
    int32_t m_bClientMode = 0;
    CString m_sServerName;
    CString m_sUserName;
    int32_t m_bStartLoadData = 0;
    int32_t m_bWorkspaceShown = 1;
    int32_t m_bLoadConfigFile = 0;
    int32_t m_bShowAxes = 1;
    int32_t m_bShowLineEnds = 1;
    // "Settings" profile values, read by the main view and written by the system settings.
    CString m_sUserNameSetting, m_sShortUserNameSetting, m_sConfigFilePath, m_sLsGuiGeFile, m_sJgGuiGeFile,
        m_sZhunJuFile, m_sWorkDirectory, m_sJgNcDrvFile, m_sPlankNcDrvFile;
    CString m_sNcDlgText;
    std::atomic<int32_t> m_bPermUpdatePending{0};
    int32_t m_bShowAllParts = 1;
    int32_t m_bLocalServer = 0;

private:
    bool CreateFrame();
    bool ProcessShellCommand(CCommandLineInfo& info);
    void WriteTowerSys();
    void LoadSettingsArchive();
    // A step of the start: true when a session end was taken, by now or before, and so the start
    // ends.
    bool EndsAtStartStep(StartStep step);
    // At start: a recovery copy noted by the last session end is offered for opening.
    void OfferRecoveryCopy();

    CCommandLineInfo m_cmdInfo;
    CString m_programFolder;
    CRecentFileList m_recentFiles;
    DocumentFactory m_docFactory;
    std::function<QWidget*(CDocument*, QWidget*)> m_viewFactory;
    bool m_viewInitialised = false;
    std::unique_ptr<CTower> m_tower; // the one tower of the run, when start-up had to make it
    std::unique_ptr<CDocument> m_doc;
    IUserInterface* m_externalUI = nullptr;
    std::unique_ptr<CQtUI> m_ui;
    std::unique_ptr<CMainFrame> m_frame;
    std::function<bool(CVekApp&)> m_login;
    std::function<bool(CVekApp&)> m_logout;
    std::function<void()> m_showMsgPacket;
    std::function<void(int)> m_sessionEnd;
    std::function<void(StartStep)> m_startStepHook;
    // How far the start has come: a session end during it writes only what was read whole, and
    // no recovery copy of a document being made.
    bool m_starting = false;
    bool m_settingsRead = false;
    bool m_recentFilesRead = false;
    bool m_documentMade = false;
    bool m_sessionEnded = false;
    std::filesystem::path m_lastRecoveryCopy;
    // What went wrong with the settings archive at start, said once the interface is up.
    CString m_settingsProblem;
    mutable std::mutex m_msgMutex;
    std::vector<CShortMsg> m_shortMsgs;
};

// The application object of the run (CVekApp::Get()); only valid while one exists.
CVekApp& GetVekApp();
