// CMainFrame creation: the view, the six tool bars, the status bar, the handle bar, the workspace
// bar and their docking; the title, closing and dropped files.
#include "app/mainfrm.h"

#include "app/mainfrm_menu_table.h"
#include "app/mainfrm_output.h"
#include "app/outputcmd/check_cmds.h"
#include "app/outputcmd/numbering_cmds.h"
#include "app/qt_ui_text.h"
#include "app/splash.h"
#include "app/statusbar.h"
#include "app/toolbar_icons.h"
#include "app/vekapp.h"
#include "app/vekview.h"
#include "model/settings/settings_archive.h"
#include "model/tower/tower.h"
#include "platform/document.h"
#include "platform/paths.h"

#include <QAction>
#include <QCloseEvent>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

CMainFrame::CMainFrame(CVekApp& app, CDocument* doc, bool clientMode)
    : m_app(app)
    , m_doc(doc)
    , m_bClient(clientMode)
{
    setObjectName(QStringLiteral("MainFrame"));
    m_appTitle = clientMode ? "Vek网络协同客户端" : "Vekora";
    m_menuResource = clientMode ? kResourceClient : kResourceStandalone;
    setAcceptDrops(true);
}

CMainFrame::~CMainFrame()
{
    // The bars and the view die after this part of the frame: nothing they signal on the way may
    // reach the frame any more.
    if (m_workspaceBar)
        disconnect(m_workspaceBar, nullptr, this, nullptr);
    if (m_view)
        disconnect(m_view, nullptr, this, nullptr);
    if (m_commandUiTimer)
        m_commandUiTimer->stop();
    if (m_noticeTimer)
        m_noticeTimer->stop();
    // The central view leaves the document before either goes.
    if (m_doc) {
        if (auto* view = dynamic_cast<IDocView*>(m_view))
            m_doc->RemoveView(view);
    }
}

bool CMainFrame::Create(const ViewFactory& makeView)
{
    // A menu bar before anything else: its style's picture loads the image plug-ins, which would
    // otherwise wait behind the display server loading its driver on a thread of its own (one
    // library loads at a time). The real bar replaces it below.
    menuBar();
    // The tool bars' pictures are rendered on a thread of their own, made before the driver's
    // loading begins (a thread made meanwhile would wait for it).
    m_drawingsAhead = std::make_unique<ToolBarDrawingsAhead>();
    // The view first: it binds the display server and ends the creation when it cannot.
    m_view = makeView ? makeView(m_doc, this) : nullptr;
    if (!m_view)
        return false;
    if (auto* vekView = dynamic_cast<CVekView*>(m_view); vekView && !vekView->IsDisplayBound())
        return false;
    m_view->setObjectName(m_view->objectName().isEmpty() ? QStringLiteral("View") : m_view->objectName());
    setCentralWidget(m_view);

    RegisterFrameCommands();
    RegisterDocumentCommands();
    RegisterViewCommands();
    RegisterSubsystemCommands();
    RegisterOutputCommands(*this, m_doc);
    RegisterNumberingCommands(*this);
    RegisterCheckCommands(*this);
    RegisterViewSetCommands();
    RegisterDialogCommands();
    BuildMenuBar(m_bClient ? kResourceClient : kResourceStandalone);

    // Tool bars, in the order of creation; the client's bars lose the commands it does not offer.
    if (m_bClient)
        m_toolBars[MainBar] = CreateToolBar("MainBar", "标准",
            {32992, 57603, 0, 57643, 0, 32950, 32957, 32995, 0, 32800, 32975, 32988, 32980});
    else
        m_toolBars[MainBar] = CreateToolBar(
            "MainBar", "标准", {57600, 57601, 57603, 0, 57643, 0, 32950, 32957, 0, 32800, 32975, 32988, 32980});

    m_statusBar = new CMainStatusBar(this);
    m_statusBar->SetNoticeHandler([this] { m_app.ShowMsgPacketDlg(); });
    setStatusBar(m_statusBar);

    m_toolBars[InputBar] = CreateToolBar("InputBar", "输入",
        {40035, 32775, 32774, 32927, 0, 32788, 32791, 0, 32789, 32795, 0, 32798, 32796, 32792, 32794});
    if (m_bClient) {
        DeleteToolButton(m_toolBars[InputBar], 13);
        DeleteToolButton(m_toolBars[InputBar], 13);
    }
    m_toolBars[MemberBar] = CreateToolBar("MemberBar", "构件",
        {32938, 32781, 0, 32860, 32944, 32959, 32876, 32997, 32887, 32924, 0, 32915, 32916, 32999, 32858, 32923});
    m_toolBars[ViewBar] = CreateToolBar("ViewBar", "视图", {32954, 32782, 32784, 32786, 32785, 32874, 32964});
    m_toolBars[ZoomBar]
        = CreateToolBar("ZoomBar", "缩放", {32955, 32771, 32958, 32972, 32990, 0, 32778, 32779, 32777, 32780});
    m_toolBars[DesignBar] = CreateToolBar(
        "DesignBar", "设计", {40073, 0, 40074, 32894, 32799, 32918, 0, 32914, 32873, 32919, 32857});
    m_drawingsAhead->Close();
    if (m_bClient) {
        DeleteToolButton(m_toolBars[DesignBar], 2);
        DeleteToolButton(m_toolBars[DesignBar], 7);
        DeleteToolButton(m_toolBars[DesignBar], 7);
    }

    // The handle bar of the part editor: its text and combo box, then the editor's buttons.
    m_handleBar = new CComboToolBar(this);
    m_handleBar->setIconSize(QSize(16, 15));
    std::vector<uint32_t> handleIds{33019, 33018};
    for (uint32_t id : {33015u, 33016u, 0u, 32823u, 32824u, 32807u, 0u, 32825u, 32826u, 32905u, 32908u, 0u, 32950u}) {
        if (id)
            MakeToolAction(m_handleBar, id);
        else
            m_handleBar->addSeparator();
        handleIds.push_back(id);
    }
    m_toolBarIds[m_handleBar] = handleIds;

    CreateWorkspaceBar();

    // Two rows at the top: main, input, member; and view, zoom, design. The handle bar joins the
    // top and stays hidden until the part editor is entered.
    addToolBar(Qt::TopToolBarArea, m_toolBars[MainBar]);
    addToolBar(Qt::TopToolBarArea, m_toolBars[InputBar]);
    addToolBar(Qt::TopToolBarArea, m_toolBars[MemberBar]);
    addToolBarBreak(Qt::TopToolBarArea);
    addToolBar(Qt::TopToolBarArea, m_toolBars[ViewBar]);
    addToolBar(Qt::TopToolBarArea, m_toolBars[ZoomBar]);
    addToolBar(Qt::TopToolBarArea, m_toolBars[DesignBar]);
    addToolBar(Qt::TopToolBarArea, m_handleBar);
    addDockWidget(Qt::LeftDockWidgetArea, m_workspaceBar);
    m_handleBar->hide();
    m_workspaceBar->setVisible(m_app.m_bWorkspaceShown != 0);

    ConnectView();
    UpdateFrameTitle();

    // Menu entries and buttons follow their update handlers while the program idles.
    m_commandUiTimer = new QTimer(this);
    m_commandUiTimer->setInterval(250);
    connect(m_commandUiTimer, &QTimer::timeout, this, &CMainFrame::UpdateCommandUI);
    m_commandUiTimer->start();
    UpdateCommandUI();
    InstallTowerTree();
    // The view is painted after the bars, the tree and the status bar (the parts of a window are
    // painted in their stacking order; none of them overlaps another): its first picture waits for
    // the display server's context, which is made on a thread of its own meanwhile.
    m_view->raise();

    CSplashWnd::ShowSplashScreen(this);
    return true;
}

QToolBar* CMainFrame::CreateToolBar(const char* name, const char* title, std::initializer_list<uint32_t> ids)
{
    auto* bar = new QToolBar(QString::fromUtf8(title), this);
    bar->setObjectName(QString::fromUtf8(name));
    bar->setIconSize(QSize(16, 15));
    bar->setAllowedAreas(Qt::AllToolBarAreas);
    std::vector<uint32_t>& list = m_toolBarIds[bar];
    for (uint32_t id : ids) {
        if (id)
            MakeToolAction(bar, id);
        else
            bar->addSeparator();
        list.push_back(id);
    }
    if (m_drawingsAhead)
        m_drawingsAhead->Add(list);
    return bar;
}

QAction* CMainFrame::MakeToolAction(QToolBar* bar, uint32_t id)
{
    const char* tip = CommandToolTip(id);
    QAction* action = bar->addAction(ToolBarIcon(id), tip ? QString::fromUtf8(tip) : QString::number(id));
    action->setProperty("cmdId", id);
    action->setToolTip(tip ? QString::fromUtf8(tip) : QString());
    action->setStatusTip(action->toolTip());
    connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
    return action;
}

void CMainFrame::DeleteToolButton(QToolBar* bar, int position)
{
    std::vector<uint32_t>& list = m_toolBarIds[bar];
    QList<QAction*> actions = bar->actions();
    if (position < 0 || position >= actions.size() || position >= static_cast<int>(list.size()))
        return;
    QAction* action = actions[position];
    bar->removeAction(action);
    action->deleteLater();
    list.erase(list.begin() + position);
}

std::vector<uint32_t> CMainFrame::ToolBarCommands(const QToolBar* bar) const
{
    auto it = m_toolBarIds.find(bar);
    return it == m_toolBarIds.end() ? std::vector<uint32_t>() : it->second;
}

void CMainFrame::CreateWorkspaceBar()
{
    m_workspaceBar = new QDockWidget(QStringLiteral("工作区"), this);
    m_workspaceBar->setObjectName(QStringLiteral("Workspace"));
    m_workspaceTabs = new QTabWidget(m_workspaceBar);
    m_workspaceTabs->setObjectName(QStringLiteral("WorkspaceTabs"));
    m_workspaceTabs->setTabPosition(QTabWidget::South);
    // Until the model tree arrives the tab holds an empty tree.
    auto* tree = new QTreeWidget(m_workspaceTabs);
    tree->setObjectName(QStringLiteral("CTowerTreeView"));
    tree->setHeaderHidden(true);
    m_workspaceTabs->addTab(tree, QStringLiteral("塔体"));
    m_workspaceBar->setWidget(m_workspaceTabs);
    m_workspaceBar->resize(220, 200);
    m_workspaceBar->setMinimumWidth(160);
    connect(m_workspaceBar, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        // Closing the bar by its own button turns the workspace switch off as the menu does.
        if (!visible && !InPartEditor() && !isMinimized() && isVisible())
            m_app.m_bWorkspaceShown = 0;
    });
}

void CMainFrame::SetTowerTreeView(QWidget* tree)
{
    QWidget* old = m_workspaceTabs->widget(0);
    m_workspaceTabs->removeTab(0);
    m_workspaceTabs->insertTab(0, tree, QStringLiteral("塔体"));
    m_workspaceTabs->setCurrentIndex(0);
    if (old)
        old->deleteLater();
    // The tree receives the document's updates.
    if (auto* view = dynamic_cast<IDocView*>(tree); view && m_doc)
        m_doc->AddView(view);
}

CVekView* CMainFrame::GetVekView() const { return dynamic_cast<CVekView*>(m_view); }

void CMainFrame::ConnectView()
{
    CVekView* view = GetVekView();
    if (!view)
        return;
    connect(view, &CVekView::cursorTextChanged, this,
        [this](const QString& text) { SetStatusText(1, FromQString(text), false); });
    connect(view, &CVekView::contextCommand, this, [this](int id) { OnCommand(static_cast<uint32_t>(id)); });
    view->m_isCommandHandled = [this](uint32_t id) { return HasCommandHandler(id); };
    // Written under the configuration root: the program folder may not be writable.
    view->m_cfgPath = GetConfigFilePath(kCfgFileName);
}

void CMainFrame::SetStatusText(int pane, const CString& text, bool updateNow)
{
    if (m_statusBar)
        m_statusBar->SetPaneText(pane, text, updateNow);
}

void CMainFrame::UpdateFrameTitle()
{
    CString title = m_appTitle;
    if (m_bClient && !m_app.m_sUserName.IsEmpty())
        title += "-" + m_app.m_sUserName;
    CString docTitle = m_doc ? m_doc->GetTitle() : CString();
    setWindowTitle(ToQString(docTitle.IsEmpty() ? title : docTitle + " - " + title));
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_doc) {
        // The tower keeps its own modified flag beside the document's.
        CTower* tower = CTower::GetCurTower();
        if (!m_doc->IsModified() && tower && tower->IsModified())
            m_doc->SetModifiedFlag(true);
        if (!m_doc->SaveModified()) {
            event->ignore();
            return;
        }
    }
    // The settings are written while the user is still there to hear that they could not be.
    m_app.SaveSettingsArchive(true);
    if (m_commandUiTimer)
        m_commandUiTimer->stop();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    if (OnDropFiles(event->mimeData()->urls()))
        event->acceptProposedAction();
}

bool CMainFrame::OnDropFiles(const QList<QUrl>& urls)
{
    // As the framework: the first dropped file is opened, the others are ignored.
    for (const QUrl& url : urls) {
        if (url.isLocalFile()) {
            activateWindow();
            m_app.OpenDocumentFile(FromQString(url.toLocalFile()));
            return true;
        }
    }
    return false;
}
