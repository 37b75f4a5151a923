// CVekView: construction, binding of the display server, first and later updates, paint, destruction.
#include "app/vekview.h"

#include "app/display_rebuild.h"
#include "app/vekview_hooks.h"
#include "app/vekview_host.h"
#include "display/drawsolid.h"
#include "geometry/entities/scope.h"
#include "model/library/library_files.h"
#include "model/settings/settings_archive.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/com/loader.h"
#include "platform/com/registry.h"
#include "platform/huge_pages.h"
#include "platform/paths.h"
#include "platform/settings.h"
#include "platform/ui.h"

#include <QGuiApplication>
#include <QPainter>

#include <cstring>
#include <utility>

namespace {

CVekView* g_pCurrentView = nullptr;

template <class T> void ReleaseInterface(T*& p)
{
    if (p) {
        p->Release();
        p = nullptr;
    }
}

} // namespace

CVekView* CVekView::GetCurrent()
{
    return g_pCurrentView;
}

CVekView::CVekView(CDocument* doc, QWidget* parent)
    : QWidget(parent)
    , m_pDoc(doc)
    , m_eventSink(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);

    // The display coordinate system starts as the tower's.
    if (CTower* tower = CTower::GetCurTower()) {
        m_viewUcs.axis_x = tower->m_towerAxisX;
        m_viewUcs.axis_y = tower->m_towerAxisY;
        m_viewUcs.axis_z = tower->m_towerAxisZ;
        m_viewUcs.origin = tower->m_towerOrigin;
    }
    m_serverUcs = m_viewUcs;
    m_cfgPath = GetConfigFilePath(kCfgFileName);

    g_pCurrentView = this;
    m_bBound = OnCreate() == 0;
    if (m_pDoc)
        m_pDoc->AddView(this);
}

CVekView::~CVekView()
{
    if (m_pDoc)
        m_pDoc->RemoveView(this);
    ReleaseDisplay();
    ClosePrompt();
    if (m_cmdLock.IsLocked())
        m_cmdLock.Unlock();
    // The settings record goes back to the settings archive; a failure cannot be reported any more.
    if (!m_cfgPath.empty())
        sys.WriteCfgFile(m_cfgPath.string().c_str());
    if (g_pCurrentView == this)
        g_pCurrentView = nullptr;
}

int CVekView::OnCreate()
{
    CLSID clsid;
    if (Failed(CLSIDFromProgID(kDrawSolidProgId, &clsid))) {
        ShowMessage("未找到Plexa组件,程序无法继续进行");
        return -1;
    }
    IClassFactory* factory = nullptr;
    if (Failed(CoGetClassObject(
            clsid, CLSCTX_INPROC_SERVER, IID_IClassFactory, reinterpret_cast<void**>(&factory)))
        || !factory) {
        ShowMessage("未找到Plexa.dll,程序无法继续进行");
        return -1;
    }
    factory->LockServer(true);
    IUnknown* unknown = nullptr;
    bool ok = Succeeded(factory->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&unknown)))
        && unknown;
    ok = ok && Succeeded(unknown->QueryInterface(IID_IDrawEntities, reinterpret_cast<void**>(&m_pEntities)));
    ok = ok && Succeeded(unknown->QueryInterface(IID_IDrawSetup, reinterpret_cast<void**>(&m_pSetup)));
    ok = ok && Succeeded(unknown->QueryInterface(IID_IDrawPick, reinterpret_cast<void**>(&m_pPick)));
    ok = ok && Succeeded(unknown->QueryInterface(IID_IDrawOperate, reinterpret_cast<void**>(&m_pOperate)));
    if (unknown)
        unknown->Release();
    m_pFactory = factory;
    factory->Release(); // the library stays loaded through the lock; the pointer is kept to unlock it
    if (!ok) {
        // A library that serves the class but not its interfaces is no display server either.
        ReleaseDisplay();
        ShowMessage("未找到Plexa.dll,程序无法继续进行");
        return -1;
    }

    m_host = std::make_unique<CViewHostWindow>(this);
    m_pSetup->Init(m_host.get());
    AdviseSolidEvents();
    m_entityAdapter = std::make_unique<CViewEntityAdapter>(m_pEntities);
    m_pPreviousEntitySink = SetViewEntitySink(m_entityAdapter.get());
    return 0;
}

void CVekView::ReleaseDisplay()
{
    UnadviseSolidEvents();
    if (m_entityAdapter) {
        if (GetViewEntitySink() == m_entityAdapter.get())
            SetViewEntitySink(m_pPreviousEntitySink);
        m_entityAdapter.reset();
    }
    ReleaseInterface(m_pEntities);
    ReleaseInterface(m_pSetup);
    ReleaseInterface(m_pPick);
    ReleaseInterface(m_pOperate);
    if (m_pFactory) {
        m_pFactory->LockServer(false);
        m_pFactory = nullptr;
    }
    m_bBound = false;
}

IHostWindow* CVekView::HostWindow() const
{
    return m_host.get();
}

void CVekView::SetDocModified()
{
    if (m_pDoc)
        m_pDoc->SetModifiedFlag(true);
}

void CVekView::OnInitialUpdate()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    OnUpdate(nullptr, 0, nullptr);
    m_bFirstSizePending = true;
    // From now on the command lock can be taken.
    m_cmdLock.Signal();
    m_nClientWidth = width();
    m_nClientHeight = height();
    ReadProfileSettings();
    if (m_bBound) {
        m_pSetup->SetDeleteCallback(g_pfnDeleteEntityCallback);
        m_pSetup->SetSolidDrawCallback(&SolidDrawCallback);
        m_pSetup->SetWireOverSolid(sys.dispLineInSolid);
        m_pEntities->InitDisplay();
    }
    QGuiApplication::restoreOverrideCursor();
}

void CVekView::ReadProfileSettings()
{
    CViewProfileSettings& s = ViewProfileSettings();
    const CString section = "Settings";
    s.userName = GetProfileString(section, "USER_NAME");
    s.shortUserName = GetProfileString(section, "SHORTUSER_NAME");
    s.zhunJuFile = GetProfileString(section, "ZhunJuFile");
    s.jgGuiGeFile = GetProfileString(section, "JgGuiGeFile");
    // An empty name keeps the built-in or previously loaded library.
    if (!s.jgGuiGeFile.IsEmpty())
        ReadWriteJgGuiGeFile(s.jgGuiGeFile.GetString(), 0);
    s.lsGuiGeFile = GetProfileString(section, "LsGuiGeFile");
    if (!s.lsGuiGeFile.IsEmpty())
        ReadWriteLsGuiGeFile(s.lsGuiGeFile.GetString(), 0);
    s.workDirectory = GetProfileString(section, "WorkDirectory");
    s.jgNcDrvFile = GetProfileString(section, "JgNcDrvFile");
    s.plankNcDrvFile = GetProfileString(section, "PlankNcDrvFile");
    s.loadConfigFile = GetProfileInt(section, "LoadConfigFile", 0);
    m_bLoadConfigFile = s.loadConfigFile;
    s.configFilePath = GetProfileString(section, "ConfigFilePath");
    m_bSolidDisplay = GetProfileInt(section, "StartCreateTa", 0) != 0 ? 1 : 0;
    sys.shankCtrlPtStyle = GetProfileInt(section, "ShankCtrlPtDaoWeiStyle", 0) != 0 ? 1 : 0;
}

void CVekView::OnUpdate(IDocView*, intptr_t hint, void*)
{
    if (hint != kUpdateModelEdited && g_pfnClearUndoHistory)
        g_pfnClearUndoHistory();
    BuildViewSets(*this, m_nViewKind);
    m_nPickCount = 0;
    m_bReturnMemoryAfterPaint = true;
    UpdateRotateStep();
    if (m_bBound) {
        uint32_t back = static_cast<uint32_t>(sys.partColor[kColorBackground]);
        m_pSetup->SetBackColor(&back);
    }
}

void CVekView::UpdateRotateStep()
{
    double height = 0;
    if (CTower* tower = CTower::GetCurTower()) {
        SCOPE_STRU scope;
        tower->GetNodeScope(scope);
        height = scope.fMaxZ - scope.fMinZ;
    }
    double step = RotateStepOfHeight(height);
    sys.rotateTowerHeight = step;
    if (m_bBound) {
        double divisor = step * 30;
        m_pSetup->SetRotateStep(&divisor);
    }
}

void CVekView::OnDraw()
{
    // A window that turns the events while the solids are made or a frame is drawn (a progress
    // window, a message) lets the view paint: it shows the frame it has, and draws nothing inside
    // the work under way.
    if (!m_bBound || IsBusyDrawing())
        return;
    if (!m_bSolidDisplay) {
        m_pSetup->SetDisplayMode(DRAW_MODE_WIREFRAME);
    } else if (m_bRebuildPending) {
        m_pSetup->SetDisplayMode(DRAW_MODE_SOLID);
        RebuildModelSolids();
    }
    m_bFrameOwed = false; // this frame answers the paints that were skipped
    {
        CWorkScope drawing(m_bDrawing);
        m_pEntities->Render();
    }
    DrawOwedFrame();
    RunPendingRefresh();
}

void CVekView::DrawOwedFrame()
{
    if (m_bFrameOwed && !IsBusyDrawing()) {
        m_bFrameOwed = false;
        update();
    }
}

void CVekView::OnPresentFrame(const uint8_t* rgba, int width, int height)
{
    if (!rgba || width <= 0 || height <= 0)
        return;
    const QSize size(width, height);
    if (m_nextFrame.size() == size) {
        // Memory had before the frame was drawn (the first paint of this size).
        const size_t row = static_cast<size_t>(width) * 4;
        for (int y = 0; y < height; ++y)
            std::memcpy(m_nextFrame.scanLine(y), rgba + row * static_cast<size_t>(y), row);
        m_frame = std::move(m_nextFrame);
        m_nextFrame = QImage();
    } else {
        m_frame = QImage(rgba, width, height, width * 4, QImage::Format_RGBA8888).copy();
    }
    ++m_framesPresented;
    if (!m_bInPaint)
        update();
}

void CVekView::paintEvent(QPaintEvent*)
{
    // A first frame of a new size gets its memory before it is drawn: the drawing may wait for the
    // display server (its context made on a thread of its own), and the copy into fresh memory
    // need not follow that wait.
    if (m_bBound && m_frame.size() != size() && m_nextFrame.size() != size() && !size().isEmpty()) {
        m_nextFrame = QImage(size(), QImage::Format_RGBA8888);
        AdviseHugePages(m_nextFrame.bits(), static_cast<size_t>(m_nextFrame.sizeInBytes()));
        m_nextFrame.fill(0);
    }
    const bool frameAhead = std::exchange(m_bFrameAhead, false) && m_frame.size() == size();
    if (!IsBusyDrawing() && !frameAhead) {
        m_bInPaint = true;
        OnDraw();
        m_bInPaint = false;
    } else if (IsBusyDrawing()) {
        m_bFrameOwed = true;
    }
    // Building the view sets of a model just read and drawing its first frame free what they took
    // for the work (a few megabytes for a tower of 5,000 angles), which the heap would otherwise
    // keep mapped for frames to come. Once the model's first frame is drawn, it goes back.
    if (m_bReturnMemoryAfterPaint && !m_frame.isNull() && !IsBusyDrawing()
        && !(m_bSolidDisplay && m_bRebuildPending)) {
        m_bReturnMemoryAfterPaint = false;
        ReturnFreeHeapPages();
    }
    QPainter painter(this);
    if (m_frame.isNull())
        painter.fillRect(rect(), Qt::black);
    else
        painter.drawImage(0, 0, m_frame);
}
