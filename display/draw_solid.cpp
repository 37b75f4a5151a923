// The server object's life: construction with its defaults, destruction, interface queries,
// reference counts, the IDrawEvents connection point and the notices to the host window.
#include "display/draw_solid.h"

#include "display/draw_solid_module.h"
#include "geometry/algorithms/ucs_funcs.h"

namespace {

std::atomic<int32_t> g_liveObjects { 0 };

} // namespace

CDrawSolid::CDrawSolid()
    : m_events(IID_IDrawEvents, static_cast<IDrawEntities*>(this), this)
{
    LoadDefaultUCS(&m_displayUcs);
    m_displayUcs.origin.Set(0, 0, 0);
    LoadDefaultUCS(&m_workUcs);
    m_workUcs.origin.Set(0, 0, 0);
    // The axis icon turns with the model but about its own origin in window pixels.
    m_axisIcon = m_rotation;
    m_axisIcon.SetCentre(f3dPoint(100, 150, 0));
    m_views.reserve(16);
    m_store.owner = this;
    // The XOR feedback draws over the frame the context handed to the host last.
    m_overlay.SetFrameSource([this](const uint8_t** rgba, int* width, int* height) {
        CGlContext& context = m_renderer.Context();
        const std::vector<uint8_t>& frame = context.LastFrame();
        const size_t expected
            = static_cast<size_t>(context.Width()) * static_cast<size_t>(context.Height()) * 4;
        if (frame.empty() || frame.size() != expected)
            return false; // no frame yet, or the frame buffer was resized after it
        *rgba = frame.data();
        *width = context.Width();
        *height = context.Height();
        return true;
    });
    ++g_liveObjects;
    PlexaModule().ObjectCreated();
}

CDrawSolid::~CDrawSolid()
{
    // The renderer releases its context and display lists itself; without Init it makes no
    // OpenGL call. Sinks still connected are released with the connection point.
    m_events.UnadviseAll();
    --g_liveObjects;
    PlexaModule().ObjectDestroyed();
}

int32_t CDrawSolid::LiveObjects()
{
    return g_liveObjects;
}

HRESULT CDrawSolid::Create(const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    CDrawSolid* object = nullptr;
    try {
        object = new CDrawSolid;
    } catch (...) {
        return E_OUTOFMEMORY;
    }
    object->AddRef();
    HRESULT hr = object->QueryInterface(iid, out);
    object->Release(); // destroys it when the interface was refused
    return hr;
}

HRESULT CDrawSolid::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDrawEntities)
        *out = static_cast<IDrawEntities*>(this);
    else if (iid == IID_IDrawSetup)
        *out = static_cast<IDrawSetup*>(this);
    else if (iid == IID_IDrawPick)
        *out = static_cast<IDrawPick*>(this);
    else if (iid == IID_IDrawOperate)
        *out = static_cast<IDrawOperate*>(this);
    else if (iid == IID_IConnectionPointContainer)
        *out = static_cast<IConnectionPointContainer*>(this);
    else {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
}

uint32_t CDrawSolid::AddRef()
{
    return ++m_refs;
}

uint32_t CDrawSolid::Release()
{
    uint32_t left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

HRESULT CDrawSolid::FindConnectionPoint(const IID& iid, IConnectionPoint** point)
{
    if (!point)
        return E_POINTER;
    if (iid != IID_IDrawEvents) {
        *point = nullptr;
        return CONNECT_E_NOCONNECTION;
    }
    *point = &m_events;
    m_events.AddRef();
    return S_OK;
}

int32_t CDrawSolid::FireResolvePickedId(int32_t id)
{
    VARIANT arg = MakeVariantI4(id);
    DISPPARAMS params { &arg, 1 };
    int32_t result = id;
    m_events.ForEachSink([&](IUnknown* sink) {
        auto* disp = static_cast<IDispatch*>(static_cast<void*>(sink));
        VARIANT answer;
        if (Succeeded(disp->Invoke(DISPID_DRAW_RESOLVE_PICKED_ID, &params, &answer)) && answer.vt == VT_I4)
            result = answer.lVal;
    });
    return result;
}

void CDrawSolid::FireOnExportWindow(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    // Dispatch arguments are stored last first.
    VARIANT args[4]
        = { MakeVariantI4(bottom), MakeVariantI4(right), MakeVariantI4(top), MakeVariantI4(left) };
    DISPPARAMS params { args, 4 };
    m_events.FireDispatch(DISPID_DRAW_ON_EXPORT_WINDOW, &params, nullptr);
}

int32_t CDrawSolid::Invalidate()
{
    // One repaint is asked for at a time; the frame that answers it clears the flag.
    if (m_host && !m_invalidatePending) {
        m_invalidatePending = true;
        m_host->Invalidate();
    }
    return 1;
}

void CDrawSolid::ShowCursor(int32_t cursor)
{
    m_currentCursor = cursor;
    SetHostCursor(cursor);
}

void CDrawSolid::SetHostCursor(int32_t cursor)
{
    m_shownCursor = cursor;
    if (m_host)
        m_host->SetCursor(cursor);
}

f3dPoint CDrawSolid::ToWorld(const f3dPoint& p) const
{
    f3dPoint r = p;
    coord_trans(r, m_displayUcs, 1);
    return r;
}

f3dPoint CDrawSolid::DirectionToWorld(const f3dPoint& v) const
{
    f3dPoint r = v;
    vector_trans(r, m_displayUcs, 1);
    return r;
}

void CDrawSolid::ForgetEntity(const fAtom* record)
{
    if (m_lastPicked == record)
        m_lastPicked = nullptr;
    if (m_hoverEntity == record)
        ClearHover();
}

int32_t CDrawSolid::ClientWidth() const
{
    int32_t w = m_clientRight - m_clientLeft;
    return w > 0 ? w : 1;
}

int32_t CDrawSolid::ClientHeight() const
{
    int32_t h = m_clientBottom - m_clientTop;
    return h > 0 ? h : 1;
}

void CDrawSolid::FillFrameView(CFrameView& view) const
{
    view.backColor = m_backColor;
    view.displayMode = m_displayMode;
    view.wireOverSolid = m_wireOverSolid;
    view.viewBox = m_viewBox;
    m_rotation.GetTransform(view.rotation);
    view.rotationCentre = m_rotation.Centre();
    m_axisIcon.GetTransform(view.iconRotation);
    view.iconCentre = m_axisIcon.Centre();
    view.displayUcs = m_displayUcs;
    view.workUcs = m_workUcs;
    view.scale = m_scale;
    view.showAxes = m_showAxes;
    view.showWorkUcs = m_showWorkUcs;
    view.showLineEnds = m_showLineEnds;
    view.pickShape = m_pickShape;
    view.shapeMode = m_shapeMode;
    view.rawReference = m_rawReference;
    view.rawCursor = m_rawCursor;
    view.clientLeft = m_clientLeft;
    view.clientTop = m_clientTop;
    view.clientRight = m_clientRight;
    view.clientBottom = m_clientBottom;
}
