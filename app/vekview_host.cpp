// The host window of the display server inside the main view, and the view-item adapter.
#include "app/vekview_host.h"

#include "app/vekview.h"
#include "app/vekview_hooks.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

// Passes the display server's requests on to the Qt widget, and model code's additions and
// deletions on to the server's entities. Messages go through Qt's event queue and return in
// CVekView::event, which knows them by the type registered here once; frames, cursor shapes and
// redraws reach the widget directly. The host also keeps state that the view's input code reads:
// the count of posted picks, the depth of waiting picks and the plates selected on their solids.
QEvent::Type CDisplayNoticeEvent::EventType()
{
    static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void CViewHostWindow::GetClientSize(int* width, int* height)
{
    *width = m_pView->width();
    *height = m_pView->height();
}

void CViewHostWindow::PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam)
{
    // Counted when posted, not when delivered, because OnLButtonDown compares the count right
    // after the server's press handler, while the event is still queued.
    if (message == WM_DRAW_PICKED)
        ++m_nPicksPosted;
    // The queue owns the event and deletes it after delivery, so it must come from the heap.
    QCoreApplication::postEvent(m_pView, new CDisplayNoticeEvent(message, wParam, lParam));
}

void CViewHostWindow::SetCursor(int cursorId)
{
    Qt::CursorShape shape = Qt::ArrowCursor;
    switch (cursorId) {
    case DRAW_CURSOR_HOVER_POINT:
    case DRAW_CURSOR_HOVER_LINE:
    case DRAW_CURSOR_HOVER_CIRCLE:
    case DRAW_CURSOR_HOVER_RECT:
        shape = Qt::PointingHandCursor;
        break;
    case DRAW_CURSOR_PICK_PROPERTIES:
    case DRAW_CURSOR_PICK_POINT_ENTITY:
    case DRAW_CURSOR_PICK_SHAPE:
    case DRAW_CURSOR_ZOOM_WINDOW:
        shape = Qt::CrossCursor;
        break;
    case DRAW_CURSOR_ZOOM:
        shape = Qt::SizeVerCursor;
        break;
    case DRAW_CURSOR_ROTATE:
        shape = Qt::SizeAllCursor;
        break;
    case DRAW_CURSOR_PAN:
        shape = Qt::OpenHandCursor;
        break;
    case DRAW_CURSOR_WAIT:
        shape = Qt::WaitCursor;
        break;
    default:
        break;
    }
    m_pView->setCursor(QCursor(shape));
}

void CViewHostWindow::PresentFrame(const uint8_t* rgba, int width, int height)
{
    m_pView->OnPresentFrame(rgba, width, height);
}

void CViewHostWindow::SetCapture()
{
    m_bCaptured = true;
    // Qt lets only a visible widget grab the mouse; the flag is set either way.
    if (m_pView->isVisible())
        m_pView->grabMouse();
}

void CViewHostWindow::ReleaseCapture()
{
    if (m_bCaptured && m_pView->isVisible())
        m_pView->releaseMouse();
    m_bCaptured = false;
}

void CViewHostWindow::ProcessEvents()
{
    // A timer bounds the wait so that a modal pick never sleeps for good on an idle queue.
    QTimer::singleShot(50, m_pView, [] {});
    // A depth, not a flag: an event run below may start another pick, and when that one ends (2
    // back to 1) the outer pick still counts as waiting.
    ++m_nPickWaits;
    try {
        if (g_onPickWait)
            g_onPickWait(*m_pView);
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    } catch (...) {
        // Without this an exception would leave IsWaitingForPick true for good, and
        // UnselectForWaitingPick would then do nothing.
        --m_nPickWaits;
        throw;
    }
    --m_nPickWaits;
}

void CViewHostWindow::SelectSolid(uint32_t plate)
{
    if (std::find(m_solidSelection.begin(), m_solidSelection.end(), plate) != m_solidSelection.end())
        return;
    m_solidSelection.push_back(plate);
    RedrawSolids();
}

void CViewHostWindow::UnselectSolid(uint32_t plate)
{
    if (std::erase(m_solidSelection, plate) > 0)
        RedrawSolids();
}

void CViewHostWindow::ClearSolidSelection()
{
    // Esc and Shift clicks come here even with no plate selected; returning early spares them a
    // rebuild of the solids.
    if (m_solidSelection.empty())
        return;
    m_solidSelection.clear();
    RedrawSolids();
}

// The solid draw paints the selected plates; the pieces of the others are kept as they were.
void CViewHostWindow::RedrawSolids()
{
    if (!m_pView->m_bSolidDisplay || !m_pView->Entities())
        return;
    m_pView->RebuildModelSolids();
    m_pView->update();
}

void CViewHostWindow::Invalidate()
{
    m_pView->update();
}

bool CViewHostWindow::HasFocus()
{
    return m_pView->hasFocus();
}

void CViewEntityAdapter::AddPoint(const f3dPoint& point)
{
    m_pEntities->AddPoint(point);
}

void CViewEntityAdapter::AddLine(const f3dLine& line)
{
    m_pEntities->AddLine(line);
}

void CViewEntityAdapter::DelEntity(int32_t id)
{
    m_pEntities->DelEntity(id);
}

void CViewEntityAdapter::DelEntities(const std::vector<int32_t>& ids)
{
    if (!ids.empty())
        m_pEntities->DelEntities(ids.data(), static_cast<int32_t>(ids.size()));
}
