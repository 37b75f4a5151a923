// IDrawSetup: the host window, the pen, coordinate systems, display switches, the rotation
// centre and speed, the operation and pick shape, and the host's callbacks.
#include "display/draw_solid.h"

#include "geometry/algorithms/ucs_funcs.h"

#include <cmath>

namespace {

// The geometry library's check normalises the axes before it tests them, so it passes an axis of
// length 2 and even a system of zero axes. The server takes only unit axes that are mutually
// orthogonal: every coordinate of the host goes through this system.
bool IsUnitOrthogonal(const UCS_STRU& ucs)
{
    for (const f3dPoint* axis : { &ucs.axis_x, &ucs.axis_y, &ucs.axis_z }) {
        const double length = std::sqrt(axis->x * axis->x + axis->y * axis->y + axis->z * axis->z);
        if (!(std::abs(length - 1) <= 1e-6))
            return false;
    }
    return is_ucs_valid(ucs) != 0;
}

} // namespace

int32_t CDrawSolid::Init(IHostWindow* host)
{
    m_host = host;
    m_overlay.SetHost(host);
    // The renderer is made where it is first needed (InitDisplay, a compile of the solids): the
    // driver loads meanwhile on a thread of its own, while the host builds the rest of its window.
    if (host && !m_rendererMade) {
        m_rendererPending = true;
        CGlContext::PrepareDisplay(&CRenderer::WarmUp);
    }
    return 1;
}

void CDrawSolid::MakeRenderer()
{
    if (!m_rendererPending)
        return;
    m_rendererPending = false;
    m_rendererMade = true;
    m_renderer.Init(m_host); // a failure has been shown; frames then draw nothing
}

PEN_STRU CDrawSolid::SetPen(PEN_STRU pen)
{
    return SetPenCsw(pen.crColor, pen.style, pen.width);
}

PEN_STRU CDrawSolid::SetPenCsw(uint32_t colour, int32_t style, int32_t width)
{
    PEN_STRU old = m_pen;
    m_pen.crColor = colour;
    m_pen.style = style;
    m_pen.width = width;
    return old;
}

HRESULT CDrawSolid::SetShapeMode(int32_t on)
{
    m_shapeMode = on;
    return S_OK;
}

HRESULT CDrawSolid::SetSolidDrawCallback(DrawSolidCallback callback)
{
    m_solidDrawCallback = callback;
    return S_OK;
}

int32_t CDrawSolid::SetOperType(int32_t type)
{
    const int32_t filter = m_pickFilter;
    m_buttonDown = 0;
    m_clickCount = 0;
    EndOperation();
    m_pickFilter = filter;
    m_prevMouse = m_mouse;
    int32_t cursor = DRAW_CURSOR_SELECT;
    bool alsoSaved = false;
    switch (type) {
    case DRAW_OPER_PAN:
        cursor = DRAW_CURSOR_PAN;
        break;
    case DRAW_OPER_ZOOM_WINDOW:
        cursor = DRAW_CURSOR_ZOOM_WINDOW;
        break;
    case DRAW_OPER_ZOOM:
        cursor = DRAW_CURSOR_ZOOM;
        break;
    case DRAW_OPER_ROTATE:
        cursor = DRAW_CURSOR_ROTATE;
        break;
    case DRAW_OPER_PICK_PROPERTIES:
        cursor = DRAW_CURSOR_PICK_PROPERTIES;
        alsoSaved = true;
        m_pickFilter = -1;
        break;
    case DRAW_OPER_PICK_SHAPE:
        cursor = m_currentCursor;
        break;
    case DRAW_OPER_BITMAP_WINDOW:
        cursor = DRAW_CURSOR_ZOOM_WINDOW;
        break;
    case DRAW_OPER_DEFAULT:
        alsoSaved = true;
        break;
    default: // anything else is taken as the default selection, its cursor not saved
        type = DRAW_OPER_DEFAULT;
        break;
    }
    m_operType = type;
    if (alsoSaved)
        m_savedCursor = cursor;
    // The cursor the window showed until now: the select cursor that ending the operation showed.
    const int32_t before = m_shownCursor;
    ShowCursor(cursor);
    return before;
}

int32_t CDrawSolid::GetOperType()
{
    return m_operType;
}

HRESULT CDrawSolid::SetWireOverSolid(int32_t on)
{
    m_wireOverSolid = on;
    return S_OK;
}

int32_t CDrawSolid::GetWireOverSolid()
{
    return m_wireOverSolid;
}

int32_t CDrawSolid::SetDisplayUcs(const UCS_STRU* ucs)
{
    if (!ucs || !IsUnitOrthogonal(*ucs))
        return 0;
    m_displayUcs = *ucs;
    return 1;
}

int32_t CDrawSolid::SetWorkUcs(const UCS_STRU* ucs)
{
    if (!ucs || !IsUnitOrthogonal(*ucs))
        return 0;
    m_workUcs = *ucs;
    return 1;
}

HRESULT CDrawSolid::GetWorkUcs(UCS_STRU* ucs)
{
    if (!ucs)
        return E_POINTER;
    *ucs = m_workUcs;
    return S_OK;
}

HRESULT CDrawSolid::SetShowWorkUcs(int32_t on)
{
    m_showWorkUcs = on;
    return S_OK;
}

HRESULT CDrawSolid::SetDisplayMode(int32_t mode)
{
    m_displayMode = mode;
    return S_OK;
}

HRESULT CDrawSolid::GetDisplayMode(int32_t* mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_displayMode;
    return S_OK;
}

HRESULT CDrawSolid::SetShowLineEnds(int32_t on)
{
    m_showLineEnds = on;
    return S_OK;
}

HRESULT CDrawSolid::SetBackColor(const uint32_t* colour)
{
    if (!colour)
        return E_POINTER;
    m_backColor = *colour;
    return S_OK;
}

HRESULT CDrawSolid::GetBackColor(uint32_t* colour)
{
    if (!colour)
        return E_POINTER;
    *colour = m_backColor;
    return S_OK;
}

HRESULT CDrawSolid::SetRotateCentre(f3dPoint centre)
{
    // Only the model's arcball moves its centre; the axis icon keeps its place on the window.
    m_rotation.SetCentre(ToWorld(centre));
    ResetView();
    return S_OK;
}

HRESULT CDrawSolid::GetRotateCentre(f3dPoint* centre)
{
    if (!centre)
        return E_POINTER;
    f3dPoint c = m_rotation.Centre();
    coord_trans(c, m_displayUcs, 0);
    *centre = c;
    return S_OK;
}

HRESULT CDrawSolid::SetRawReferencePoint(f3dPoint point)
{
    m_rawReference = point;
    return S_OK;
}

HRESULT CDrawSolid::SetRotateStep(const double* divisor)
{
    if (!divisor)
        return E_POINTER;
    m_rotation.SetDivisor(*divisor);
    m_axisIcon.SetDivisor(*divisor);
    return S_OK;
}

HRESULT CDrawSolid::GetRotateStep(double* divisor)
{
    if (!divisor)
        return E_POINTER;
    *divisor = m_rotation.Divisor();
    return S_OK;
}

HRESULT CDrawSolid::SetStoredReal(const double* value)
{
    if (!value)
        return E_POINTER;
    m_storedReal = *value;
    return S_OK;
}

double CDrawSolid::GetStoredReal()
{
    return m_storedReal;
}

HRESULT CDrawSolid::SetShowAxes(int32_t on)
{
    m_showAxes = on;
    return S_OK;
}

HRESULT CDrawSolid::SetZoomCentreMode(int32_t mode)
{
    m_zoomCentreMode = mode;
    return S_OK;
}

HRESULT CDrawSolid::GetZoomCentreMode(int32_t* mode)
{
    if (!mode)
        return E_POINTER;
    *mode = m_zoomCentreMode;
    return S_OK;
}

HRESULT CDrawSolid::SetPickMode(int32_t shape)
{
    EndOperation();
    m_prevMouse = m_mouse;
    m_operType = DRAW_OPER_PICK_SHAPE;
    m_pickShape = shape;
    int32_t cursor = DRAW_CURSOR_PICK_SHAPE;
    m_pickFilter = -1;
    if (shape == DRAW_SHAPE_POINT_ENTITY) {
        cursor = DRAW_CURSOR_PICK_POINT_ENTITY;
        m_pickFilter = 1; // points only
    }
    m_savedCursor = cursor;
    ShowCursor(cursor);
    m_clickCount = 0;
    return S_OK;
}

int32_t CDrawSolid::GetPickMode()
{
    return m_pickShape;
}

HRESULT CDrawSolid::SetDeleteCallback(DeleteEntityCallback callback)
{
    m_deleteCallback = callback;
    return S_OK;
}

HRESULT CDrawSolid::SetReservedFlag(int32_t on)
{
    m_reservedFlag = on;
    return S_OK;
}
