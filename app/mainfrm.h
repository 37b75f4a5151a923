// CMainFrame: the single-document main window with its menus, tool bars, status bar, handle bar
// and the docking "Workspace" bar; it routes commands to their handlers.
#pragma once

#include "dialogs/geom/intersect_dialogs.h"
#include "platform/text.h"

#include <QList>
#include <QMainWindow>
#include <QPointer>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CComboToolBar;
class CDocument;
class CMainStatusBar;
class CVekApp;
class CVekView;
class QAction;
class QDockWidget;
class QMenu;
class QTabWidget;
class QTimer;
class QUrl;
class QToolBar;
class ToolBarDrawingsAhead;

// What a command's update handler sets for its menu entries and buttons.
struct CCmdUI {
    uint32_t id = 0;
    bool enabled = true;
    int check = -1; // -1 leaves the check mark alone, 0 clears it, 1 sets it
};

// The handlers of one command: run, and optionally update (enabled state, check mark).
struct CommandHandler {
    // Whether the command may change the model: only such a command keeps an image of the tower to
    // record its undo step from (for a big tower the image takes longer than a view command itself).
    enum Kind { ChangesModel, ViewOnly };
    CommandHandler(std::function<void()> runIt = {}, std::function<void(CCmdUI&)> updateIt = {},
        Kind kindOf = ChangesModel)
        : run(std::move(runIt))
        , update(std::move(updateIt))
        , kind(kindOf)
    {
    }
    std::function<void()> run;
    std::function<void(CCmdUI&)> update;
    Kind kind = ChangesModel;
};

// Makes the frame's central view; null when it could not be made (the frame then fails to create).
using ViewFactory = std::function<QWidget*(CDocument* doc, QWidget* parent)>;

// The text shown in status-bar pane 2 at one tick of the notice timer; nullopt leaves the pane as
// it is. color receives the text colour (255 red while a permission update is pending, else 0).
// The tick runs 1, 2, 3, 0, 1, … (incremented modulo 4 before the decision).
std::optional<CString> NoticeTickText(int tick, bool permUpdatePending, int unreadMessages, bool dataUpdatePending,
                                      uint32_t* color);

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kNoticeTimerId = 2;
    static constexpr int kNoticeIntervalMs = 500;

    CMainFrame(CVekApp& app, CDocument* doc, bool clientMode);
    ~CMainFrame() override;

    // Creates the view, the bars, the docking and the splash window. False when a part could not
    // be made (the view could not bind the display server); the frame must then be destroyed.
    bool Create(const ViewFactory& makeView);

    // ---- commands (mainfrm_commands.cpp) --------------------------------------------------------
    // Sets the handlers of a command; a command without a run handler is shown disabled.
    void SetCommandHandler(uint32_t id, CommandHandler handler);
    bool HasCommandHandler(uint32_t id) const;
    // Runs a command as its menu entry would; false when it has no handler or is disabled.
    bool OnCommand(uint32_t id);
    // The update state of a command as its handler gives it.
    CCmdUI QueryCommandUI(uint32_t id) const;
    // Applies the update handlers to every menu entry and tool bar button.
    void UpdateCommandUI();

    // ---- bars (mainfrm.cpp) --------------------------------------------------------------------
    enum ToolBarKind { MainBar, InputBar, MemberBar, ViewBar, ZoomBar, DesignBar, kToolBarCount };
    QToolBar* GetToolBar(ToolBarKind kind) const { return m_toolBars[kind]; }
    // The commands of a tool bar's buttons in order, 0 for a separator.
    std::vector<uint32_t> ToolBarCommands(const QToolBar* bar) const;
    CMainStatusBar* GetStatusBar() const { return m_statusBar; }
    CComboToolBar* GetHandleBar() const { return m_handleBar; }
    QDockWidget* GetWorkspaceBar() const { return m_workspaceBar; }
    QTabWidget* GetWorkspaceTabs() const { return m_workspaceTabs; }
    // Puts the model tree view into the "塔体" tab in place of the empty one.
    void SetTowerTreeView(QWidget* tree);
    // The central view; null before Create.
    QWidget* GetViewWidget() const { return m_view; }
    // The document's first CVekView; null when the central view is not one.
    CVekView* GetVekView() const;

    // Sets the text of one status-bar pane (the view writes the cursor position into pane 1).
    void SetStatusText(int pane, const CString& text, bool updateNow = true);

    // ---- menus (mainfrm_menus.cpp) -------------------------------------------------------------
    // Which menu the frame shows: 128 or 213 in main mode, 161 in the part editor.
    int CurrentMenuResource() const { return m_menuResource; }
    // The menu entries of the shown menu bar: each command with its caption path ("文件(&F)/…").
    std::vector<std::pair<CString, uint32_t>> MenuCommands() const;
    // Rebuilds the recent-file entries of the file menu.
    void RefreshRecentFileMenu();

    // ---- part editor ---------------------------------------------------------------------------
    void EnterPartEditor();
    void ExitPartEditor();
    bool InPartEditor() const { return m_menuResource == 161; }
    // The parts edited in the part editor, walked by its previous-part and next-part commands;
    // at most kPartHistorySize handles each, the oldest dropped.
    static constexpr size_t kPartHistorySize = 100;
    std::deque<uint32_t> m_partHistoryBack;
    std::deque<uint32_t> m_partHistoryForward;
    static void PushPartHistory(std::deque<uint32_t>& history, uint32_t handle);

    // ---- notice timer (mainfrm_notice.cpp) -----------------------------------------------------
    // Safe from any thread: posts f to run on the user-interface thread (dropped when the frame is
    // gone by then).
    void PostToUiThread(std::function<void()> f);
    // Safe from any thread: starts the notice timer (every 500 ms) unless it runs.
    void StartNoticeTimer();
    // When no data update is pending and no short message is unread: stops the timer and shows
    // "无" in pane 2; otherwise nothing.
    void StopNoticeTimer();
    bool IsNoticeTimerRunning() const;
    // One tick of the notice timer (what the timer runs every 500 ms).
    void OnNoticeTimer();
    int NoticeTick() const { return m_noticeTick; }

    // Files dropped on the window: the first local file is opened, the others are ignored.
    // True when a file was taken.
    bool OnDropFiles(const QList<QUrl>& urls);

    // The title the frame shows: "<document title> - <program title>".
    void UpdateFrameTitle();
    CString GetAppTitle() const { return m_appTitle; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // mainfrm.cpp
    QToolBar* CreateToolBar(const char* name, const char* title, std::initializer_list<uint32_t> ids);
    QAction* MakeToolAction(QToolBar* bar, uint32_t id);
    void DeleteToolButton(QToolBar* bar, int position);
    void CreateWorkspaceBar();
    void ConnectView();
    // mainfrm_menus.cpp
    void BuildMenuBar(int resource);
    QAction* MakeMenuAction(QMenu* menu, const CString& caption, uint32_t id);
    // mainfrm_commands.cpp
    void RegisterFrameCommands();
    void RegisterViewCommands();
    void RegisterDocumentCommands();
    // Commands of the settings, library tables, data checks, view commands and model tree
    // (mainfrm_subsystems.cpp).
    void RegisterSubsystemCommands();
    // The standard views, spread faces, work plane and view files (mainfrm_viewsets.cpp).
    void RegisterViewSetCommands();
    // The model tree in the workspace bar, once the bar exists.
    void InstallTowerTree();
    // The tower tables, the control centre and the intersection calculators
    // (mainfrm_dialogs.cpp).
    void RegisterDialogCommands();
    void ToggleWorkspace();
    void OnControlCentre();
    void OnNodeCentre();
    // Opens help/index.html of the program folder in the desktop's browser, or says why not.
    void OpenUserGuide();
    void StartSiblingProgram(const char* name);
    void OnFileOpen();
    void OnOpenRecentFile(int index);

    CVekApp& m_app;
    CDocument* m_doc;
    bool m_bClient;
    CString m_appTitle;
    int m_menuResource = 128;
    QWidget* m_view = nullptr;
    QToolBar* m_toolBars[kToolBarCount] = {};
    CComboToolBar* m_handleBar = nullptr;
    CMainStatusBar* m_statusBar = nullptr;
    QDockWidget* m_workspaceBar = nullptr;
    QTabWidget* m_workspaceTabs = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentAnchor = nullptr;
    std::vector<QAction*> m_recentActions;
    std::map<uint32_t, CommandHandler> m_handlers;
    std::map<const QToolBar*, std::vector<uint32_t>> m_toolBarIds;
    // The pictures of the bars' buttons, rendered on a thread while the rest of the frame is made.
    std::unique_ptr<ToolBarDrawingsAhead> m_drawingsAhead;
    QTimer* m_commandUiTimer = nullptr;
    QTimer* m_noticeTimer = nullptr;
    int m_noticeTick = 0;
    // The intersection calculators keep their values while the frame lives; their windows are
    // made by their commands and go when closed.
    std::unique_ptr<CLinePlaneIntersDlg> m_pLinePlaneInters = std::make_unique<CLinePlaneIntersDlg>();
    std::unique_ptr<CLineLineIntersDlg> m_pLineLineInters = std::make_unique<CLineLineIntersDlg>();
    QPointer<QWidget> m_linePlaneIntersWnd;
    QPointer<QWidget> m_lineLineIntersWnd;

public:
    // The calculator windows while they are open (null otherwise).
    QWidget* LinePlaneIntersWindow() const { return m_linePlaneIntersWnd.data(); }
    QWidget* LineLineIntersWindow() const { return m_lineLineIntersWnd.data(); }
};
