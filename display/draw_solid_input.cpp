// IDrawOperate, the host's mouse and keys: pan, zoom and rotate drags, clicks handed to the
// picking code, keyboard turns, Del and Esc.
#include "display/draw_solid.h"

#include <algorithm>

namespace {

constexpr int32_t kMiddleButton = 0x10; // key flag of a mouse move with the middle button down
constexpr int32_t kKeyDelete = 46;
constexpr int32_t kKeyEscape = 27;

} // namespace

f3dPoint CDrawSolid::WorldAt(double x, double y, double depth)
{
    f3dPoint p;
    ScreenToWorld(&p.x, &p.y, &p.z, x, y, depth);
    return p;
}

HRESULT CDrawSolid::OnLButtonDown(int32_t x, int32_t y)
{
    PickEvents().click = true;
    // The model-view matrix of the last frame: the rotation arcball's transform.
    m_rotation.GetTransform(m_matrices.modelView);
    const f3dPoint at = WorldAt(x, y, 0.5);
    const f3dPoint viewDir = WorldAt(0, 0, 0) - WorldAt(0, 0, 1);
    for (ArcBall* ball : { &m_rotation, &m_axisIcon }) {
        ball->SetViewAxis(viewDir);
        ball->BeginDrag(at);
    }
    m_mouse = m_prevMouse = { x, y };
    m_buttonDown = 1;
    ShowCursor(m_currentCursor);
    if (m_operType == DRAW_OPER_PAN || m_modalPick)
        return S_OK;
    // Picks, fences, the window zoom and the bitmap window.
    if (m_clickCount > 0)
        NextClick(x, y);
    else
        FirstClick(x, y);
    if (!m_hover)
        ShowCursor(m_currentCursor);
    return S_OK;
}

HRESULT CDrawSolid::OnMouseMove(int32_t x, int32_t y, int32_t flags)
{
    m_mouse = { x, y };
    const bool middle = flags != -1 && (flags & kMiddleButton);
    // The pan cursor is only shown: the operation's own cursor stays the current one.
    if (middle)
        SetHostCursor(DRAW_CURSOR_PAN);
    else if (flags != -1)
        ShowCursor(m_currentCursor);

    if (middle || (m_buttonDown && m_operType == DRAW_OPER_PAN)) {
        // The model follows the mouse.
        const double dx = x - m_prevMouse.x, dy = m_prevMouse.y - y;
        m_viewBox.fMinX -= dx * m_scale;
        m_viewBox.fMaxX -= dx * m_scale;
        m_viewBox.fMinY -= dy * m_scale;
        m_viewBox.fMaxY -= dy * m_scale;
        m_dragged = 1;
        if (middle)
            ZoomBaseBox() = m_viewBox;
        Invalidate();
    } else if (m_buttonDown && m_operType == DRAW_OPER_ROTATE) {
        const f3dPoint at = WorldAt(x, y, 0.5);
        m_rotation.Drag(at, m_scale);
        m_axisIcon.Drag(at, m_scale);
        Invalidate();
    } else if (m_buttonDown && m_operType == DRAW_OPER_ZOOM) {
        // Up enlarges, down shrinks; the factor refers to where the button went down.
        const double v = m_clickPoints.empty() ? 0 : m_clickPoints[0].y - y;
        const double factor = v >= 1 ? 1 + 0.003 * v : 1 / (1 - 0.003 * v);
        m_dragged = 1;
        Zoom(factor);
    } else if (m_clickCount > 0 && !m_clickPoints.empty()
        && (m_operType == DRAW_OPER_ZOOM_WINDOW || m_operType == DRAW_OPER_BITMAP_WINDOW)) {
        // The rubber rectangle follows the mouse: the old one erased, the new one drawn.
        const WindowPoint a = m_clickPoints[0];
        m_overlay.Replace(FocusRectShape(a.x, a.y, m_prevMouse.x, m_prevMouse.y),
            FocusRectShape(a.x, a.y, x, y), XorLayer::Band);
    }
    if (m_displayMode == DRAW_MODE_WIREFRAME
        && (m_operType == DRAW_OPER_PICK_PROPERTIES || m_operType == DRAW_OPER_PICK_SHAPE
            || m_operType == DRAW_OPER_DEFAULT)) {
        UpdateHover(x, y);
        UpdateRubberBand();
    }
    m_prevMouse = { x, y };
    if (!m_store.rawLines.empty() || !m_store.rawPoints.empty()) {
        m_rawCursor = WorldAt(x, y, 0.5);
        Render();
    }
    return S_OK;
}

HRESULT CDrawSolid::OnLButtonUp(int32_t x, int32_t y)
{
    m_rotation.GetTransform(m_matrices.modelView);
    m_buttonDown = 0;
    if (m_dragged) {
        Invalidate();
        m_dragged = 0;
    }
    if (m_operType == DRAW_OPER_PAN) {
        ZoomBaseBox() = m_viewBox;
    } else if (m_operType == DRAW_OPER_ZOOM) {
        m_scale /= LastZoomFactor();
        LastZoomFactor() = 1.0;
        ZoomBaseBox() = m_viewBox;
        ResetClicks();
    } else if (m_operType == DRAW_OPER_ROTATE) {
        const f3dPoint at = WorldAt(x, y, 0.5);
        m_rotation.EndDrag(at);
        m_axisIcon.EndDrag(at);
        ResetClicks();
        m_rotation.GetTransform(m_matrices.modelView);
    }
    if (m_displayMode == DRAW_MODE_SOLID && !m_hover && m_operType == DRAW_OPER_PICK_SHAPE)
        ShowCursor(m_savedCursor);
    return S_OK;
}

HRESULT CDrawSolid::OnLButtonDblClk(int32_t x, int32_t y)
{
    if (m_operType == DRAW_OPER_ROTATE || (m_operType == DRAW_OPER_ZOOM && m_zoomCentreMode == 2)) {
        m_rotation.SetCentre(WorldAt(x, y, 0.5));
        ResetView();
    }
    return S_OK;
}

HRESULT CDrawSolid::OnKeyDown(int32_t virtualKey)
{
    if (m_operType == DRAW_OPER_ROTATE) {
        m_rotation.KeyRotate(virtualKey);
        m_axisIcon.KeyRotate(virtualKey);
        m_matrices.captureModelView = 1;
        Invalidate();
    }
    if (m_displayMode == DRAW_MODE_WIREFRAME) {
        if (virtualKey == kKeyDelete) {
            EntityDeleteApproval approve;
            if (m_deleteCallback) {
                DeleteEntityCallback cb = m_deleteCallback;
                approve = [cb](int32_t id, int32_t type) { return static_cast<int>(cb(id, type)); };
            }
            // The hover and the last pick may be among the deleted records.
            ClearHover();
            m_lastPicked = nullptr;
            if (m_store.DeleteSelected(approve) > 0)
                Invalidate();
        } else if (virtualKey == kKeyEscape) {
            PickEvents().escape = true;
            ClearSelection();
        }
    }
    return S_OK;
}

HRESULT CDrawSolid::CancelOperation(int32_t /*x*/, int32_t /*y*/)
{
    ShowCursor(m_currentCursor);
    PickEvents().cancel = true;
    EndOperation();
    return S_OK;
}

HRESULT CDrawSolid::OnRButtonUp(int32_t /*x*/, int32_t /*y*/)
{
    ShowCursor(m_currentCursor);
    return S_OK;
}

int32_t CDrawSolid::GetHoverPoint(f3dPoint* point)
{
    if (!point || !m_hover || !m_hoverEntity || m_hoverEntity->atom_type != ATOM_POINT)
        return 0;
    *point = *static_cast<f3dPoint*>(m_hoverEntity);
    return 1;
}
