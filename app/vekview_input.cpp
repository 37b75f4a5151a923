// CVekView input: Qt's mouse, key, wheel, size and context-menu events forwarded to the display server,
// the posted display notices, and the cursor coordinates of the status bar.
#include "app/vekview.h"

#include "app/solid_pick.h"
#include "app/vekview_host.h"
#include "app/vekview_hooks.h"
#include "app/viewcmd/view_commands.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/document/vekdoc.h"
#include "model/tower/tower.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/undo_design.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QWheelEvent>

#include <algorithm>
#include <optional>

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
    // A pick that ends on the press often opens a modal window before the button is up; the
    // release then goes to that window, and a grab kept here would take all its clicks.
    if (e->type() == QEvent::WindowBlocked)
        EndMousePress();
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
        if (m_host)
            m_host->ClearSolidSelection();
        EndFuncCommand();
        ResetPickMode();
    }
    // Only Del changes the model: in the line display the server deletes its selected entities, in
    // the solid display the view deletes what is selected there. What it deletes, dependants
    // included, is one undo step; any other key, and Del with nothing to delete, images nothing and
    // leaves the display as it is (the server redraws what the key changed of the view).
    if (virtualKey == kVkDelete && m_bBound && m_bSolidDisplay && !m_bPartEditMode) {
        DeleteSolidSelection();
        AfterUserAction();
        return;
    }
    const bool deletes = virtualKey == kVkDelete && ServerDeletesOnDel();
    std::optional<CCommandUndoStep> step;
    if (deletes)
        step.emplace(CTower::GetCurTower(), CVekDoc::kFileVersion);
    if (virtualKey == kVkDelete)
        SetDocModified();
    if (m_bBound) {
        // The selection, which may be the whole tower, is deleted as one batch: each object's
        // dependants found through indexes, not by walks of the whole tower for each.
        std::optional<vek::towerdel::CDeletionBatch> batch;
        CTower* tower = CTower::GetCurTower();
        if (deletes && tower) {
            int32_t* ids = nullptr;
            batch.emplace(*tower, m_pPick->GetSelectedIds(&ids));
        }
        m_pOperate->OnKeyDown(virtualKey);
    }
    if (step)
        step->Finish();
    // The entities the server deleted (each approved by the delete callback) leave the display.
    if (deletes)
        RefreshDisplay();
    AfterUserAction();
}

bool CVekView::ServerDeletesOnDel() const
{
    if (!m_bBound)
        return false;
    int32_t mode = DRAW_MODE_WIREFRAME;
    m_pSetup->GetDisplayMode(&mode);
    if (mode != DRAW_MODE_WIREFRAME)
        return false;
    int32_t* ids = nullptr;
    return m_pPick->GetSelectedIds(&ids) > 0;
}

void CVekView::DeleteSolidSelection()
{
    CTower* tower = CTower::GetCurTower();
    std::vector<uint32_t> ids;
    int32_t* selected = nullptr;
    const int32_t n = m_pPick->GetSelectedIds(&selected);
    for (int32_t i = 0; i < n; ++i)
        ids.push_back(static_cast<uint32_t>(selected[i]));
    if (m_host)
        ids.insert(ids.end(), m_host->SolidSelection().begin(), m_host->SolidSelection().end());
    if (!tower || ids.empty()) {
        ShowMessage("没有选中要删除的构件!");
        return;
    }
    {
        CCommandUndoStep step(tower, CVekDoc::kFileVersion);
        {
            vek::towerdel::CDeletionBatch batch(*tower, static_cast<int>(ids.size()));
            // Nodes and rods as the line display deletes them, the other parts by their handle.
            for (uint32_t h : ids) {
                if (tower->Node.FromHandle(h))
                    DeleteNodeCallback(static_cast<int32_t>(h), 0);
                else if (tower->Jg.FromHandle(h) || tower->GroupJg.FromHandle(h))
                    DeleteNodeCallback(static_cast<int32_t>(h), 1);
                else if (tower->FromHandle(h)) {
                    batch.Step();
                    DeletePartByHandle(*tower, h);
                }
            }
        }
        step.Finish();
        if (step.Recorded())
            SetDocModified();
    }
    m_pEntities->ClearSelection();
    if (m_host)
        m_host->ClearSolidSelection();
    RefreshDisplay();
}

void CVekView::OnLButtonDown(int x, int y, bool shift)
{
    if (!m_bBound)
        return;
    if (shift) {
        m_pEntities->ClearSelection();
        m_host->ClearSolidSelection();
    }
    m_host->SetCapture();
    m_bMouseCaptured = 1;
    m_pressPoint = QPoint(x, y);
    const std::vector<int32_t> passedOver = UnselectForWaitingPick();
    const int picksBefore = m_host->PicksPosted();
    m_bInServerPress = true;
    m_pOperate->OnLButtonDown(x, y);
    m_bInServerPress = false;
    for (int32_t id : passedOver)
        m_pEntities->SetEntitySelected(id, 1);
    if (m_host->PicksPosted() == picksBefore)
        PickSolidPlate(*this, *m_host, x, y);
    // A window opened by the press itself ended it meanwhile: the button is up for the server
    // now that its press is handled.
    if (!m_bMouseCaptured)
        m_pOperate->OnLButtonUp(x, y);
}

std::vector<int32_t> CVekView::UnselectForWaitingPick()
{
    // The display server passes over selected entities when a click searches: right for the
    // parts this operation picked already, but a part selected before it (by an earlier click or
    // a search) must still answer the pick that waits. Those are unselected for the press and
    // selected again after it. Modal picks search after the press with their own rule.
    std::vector<int32_t> ids;
    if (m_bPartEditMode != 0 || m_nPickOperCode == kPickOperNone || m_host->IsWaitingForPick()
        || m_pSetup->GetOperType() != DRAW_OPER_PICK_PROPERTIES)
        return ids;
    int32_t* selected = nullptr;
    const int32_t n = m_pPick->GetSelectedIds(&selected);
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t h = static_cast<uint32_t>(selected[i]);
        if (std::find(m_arrPickHandle.begin(), m_arrPickHandle.end(), h) == m_arrPickHandle.end())
            ids.push_back(selected[i]);
    }
    for (int32_t id : ids)
        m_pEntities->SetEntitySelected(id, 0);
    return ids;
}

void CVekView::EndMousePress()
{
    if (!m_bMouseCaptured)
        return;
    m_bMouseCaptured = 0;
    if (m_host)
        m_host->ReleaseCapture();
    if (m_bBound && !m_bInServerPress)
        m_pOperate->OnLButtonUp(m_pressPoint.x(), m_pressPoint.y());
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
