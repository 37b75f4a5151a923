// CVekView input: Qt's mouse, key, wheel, size and context-menu events forwarded to the display server,
// the posted display notices, and the cursor coordinates of the status bar.
#include "app/vekview.h"

#include "app/vekview_host.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

namespace {

constexpr int kVkEscape = 27;
constexpr int kVkDelete = 46;

// The virtual-key code the display server understands for a Qt key; 0 for keys it has none for.
int VirtualKeyOf(int key)
{
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9))
        return key; // the same codes
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24)
        return 112 + (key - Qt::Key_F1);
    switch (key) {
    case Qt::Key_Escape:
        return kVkEscape;
    case Qt::Key_Delete:
        return kVkDelete;
    case Qt::Key_Backspace:
        return 8;
    case Qt::Key_Tab:
        return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return 13;
    case Qt::Key_Shift:
        return 16;
    case Qt::Key_Control:
        return 17;
    case Qt::Key_Alt:
        return 18;
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    default:
        return 0;
    }
}

} // namespace

bool CVekView::event(QEvent* e)
{
    if (e->type() == CDisplayNoticeEvent::EventType()) {
        auto* notice = static_cast<CDisplayNoticeEvent*>(e);
        OnHostMessage(notice->message, notice->wParam, notice->lParam);
        return true;
    }
    return QWidget::event(e);
}

void CVekView::OnHostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Nothing a handler throws may leave into the event loop.
    RunShowingErrors([&] {
        if (message == WM_DRAW_PICKED)
            OnPickFinish(wParam, lParam);
        else if (message == WM_DRAW_FENCED)
            OnPickFence(wParam);
        else if (message == WM_DRAW_INVALIDATE)
            update();
    });
}

void CVekView::OnKeyDown(int virtualKey)
{
    if (virtualKey == kVkEscape) {
        EndFuncCommand();
        ResetPickMode();
    } else if (virtualKey == kVkDelete) {
        SetDocModified();
    }
    if (m_bBound)
        m_pOperate->OnKeyDown(virtualKey);
    // The entities the server deleted (each approved by the delete callback) leave the display.
    if (virtualKey == kVkDelete)
        RefreshDisplay();
}

void CVekView::OnLButtonDown(int x, int y, bool shift)
{
    if (!m_bBound)
        return;
    if (shift)
        m_pEntities->ClearSelection();
    m_host->SetCapture();
    m_pOperate->OnLButtonDown(x, y);
    m_bMouseCaptured = 1;
}

void CVekView::OnLButtonUp(int x, int y)
{
    if (!m_bBound)
        return;
    m_pOperate->OnLButtonUp(x, y);
    if (m_bMouseCaptured) {
        m_host->ReleaseCapture();
        m_bMouseCaptured = 0;
    }
}

void CVekView::OnLButtonDblClk(int x, int y)
{
    if (m_bBound)
        m_pOperate->OnLButtonDblClk(x, y);
}

void CVekView::OnRButtonUp(int x, int y)
{
    if (m_bBound)
        m_pOperate->OnRButtonUp(x, y);
}

void CVekView::OnMouseMove(int x, int y, int keyFlags)
{
    if (!m_bBound)
        return;
    RunShowingErrors([&] {
        m_pOperate->OnMouseMove(x, y, keyFlags);
        f3dPoint pt;
        if (!m_pOperate->GetHoverPoint(&pt)) {
            f2dPoint cursor(x, y);
            m_pOperate->PointToWorld3d(&pt, &cursor);
        }
        coord_trans(pt, m_viewUcs, 0);
        CString text;
        text.Format("X=%.2f,Y=%.2f,Z=%.2f", pt.x, pt.y, pt.z);
        emit cursorTextChanged(QString::fromUtf8(text.GetString()));
    });
}

void CVekView::OnMouseWheel(int delta)
{
    if (!m_bBound)
        return;
    int32_t mode = 1;
    m_pSetup->GetZoomCentreMode(&mode);
    m_pSetup->SetZoomCentreMode(0);
    int16_t d = static_cast<int16_t>(delta);
    m_pOperate->Zoom(d < 1 ? 1.0 / 1.1 : 1.1);
    m_pOperate->RescaleToBox();
    m_pSetup->SetZoomCentreMode(mode);
}

void CVekView::OnSize(int w, int h)
{
    m_nClientWidth = w;
    m_nClientHeight = h;
    if (!m_bBound)
        return;
    m_pOperate->OnSize();
    if (m_bFirstSizePending) {
        m_pOperate->ZoomAll(0.95);
        m_bFirstSizePending = false;
    }
}

bool CVekView::OnContextMenu(int x, int y)
{
    if (!m_bBound)
        return false;
    bool menu = m_pSetup->GetOperType() == DRAW_OPER_DEFAULT
        && (m_nPickOperCode == kPickOperNone || m_nPickOperCode == 23);
    if (!menu) {
        m_pOperate->CancelOperation(x, y);
        ResetPickMode();
    }
    return menu;
}

void CVekView::keyPressEvent(QKeyEvent* e)
{
    int vk = VirtualKeyOf(e->key());
    if (vk)
        OnKeyDown(vk);
    QWidget::keyPressEvent(e);
}

void CVekView::mousePressEvent(QMouseEvent* e)
{
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        OnLButtonDown(p.x(), p.y(), e->modifiers() & Qt::ShiftModifier);
    QWidget::mousePressEvent(e);
}

void CVekView::mouseReleaseEvent(QMouseEvent* e)
{
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        OnLButtonUp(p.x(), p.y());
    else if (e->button() == Qt::RightButton)
        OnRButtonUp(p.x(), p.y());
    QWidget::mouseReleaseEvent(e);
}

void CVekView::mouseDoubleClickEvent(QMouseEvent* e)
{
    QPoint p = e->position().toPoint();
    if (e->button() == Qt::LeftButton)
        OnLButtonDblClk(p.x(), p.y());
    QWidget::mouseDoubleClickEvent(e);
}

void CVekView::mouseMoveEvent(QMouseEvent* e)
{
    QPoint p = e->position().toPoint();
    OnMouseMove(p.x(), p.y(), (e->buttons() & Qt::MiddleButton) ? 0x10 : 0);
    QWidget::mouseMoveEvent(e);
}

void CVekView::wheelEvent(QWheelEvent* e)
{
    OnMouseWheel(e->angleDelta().y());
    e->accept();
}

void CVekView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    OnSize(e->size().width(), e->size().height());
}

void CVekView::contextMenuEvent(QContextMenuEvent* e)
{
    QPoint p = e->pos();
    if (OnContextMenu(p.x(), p.y()))
        ShowContextMenu(e->globalPos());
    e->accept();
}
