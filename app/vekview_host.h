// The view's side of the display server: the host window the server draws into and posts to, and the
// adapter through which model code adds view items to the display.
#pragma once

#include "display/drawsolid.h"
#include "model/tower/view_items.h"

#include <QEvent>

#include <cstdint>
#include <vector>

class CVekView;

// A notice the server posted to the view (1035, 1036, the repaint notice), queued as a Qt event so
// that it is handled after the current input handler returns.
class CDisplayNoticeEvent : public QEvent {
public:
    static QEvent::Type EventType();
    CDisplayNoticeEvent(uint32_t message, uintptr_t wParam, intptr_t lParam)
        : QEvent(EventType())
        , message(message)
        , wParam(wParam)
        , lParam(lParam)
    {
    }
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
};

// The window handle the view hands to IDrawSetup::Init.
class CViewHostWindow final : public IHostWindow {
public:
    explicit CViewHostWindow(CVekView* view)
        : m_pView(view)
    {
    }
    void GetClientSize(int* width, int* height) override;
    void PostMessage(uint32_t message, uintptr_t wParam, intptr_t lParam) override;
    void SetCursor(int cursorId) override;
    void PresentFrame(const uint8_t* rgba, int width, int height) override;
    void SetCapture() override;
    void ReleaseCapture() override;
    // Runs pending events once, waiting at most a short while for one.
    void ProcessEvents() override;
    void Invalidate() override;
    bool HasFocus() override;

    bool IsCaptured() const { return m_bCaptured; }
    // How many picks (1035) the server has posted so far: a press that leaves it unchanged
    // picked nothing.
    int PicksPosted() const { return m_nPicksPosted; }
    // The plates selected by clicks on their solids, which have no entity of the server to carry
    // the selection; the view's selection is the server's and these. A change draws the solids
    // again, with the selected plates highlighted.
    const std::vector<uint32_t>& SolidSelection() const { return m_solidSelection; }
    void SelectSolid(uint32_t plate);
    void UnselectSolid(uint32_t plate);
    void ClearSolidSelection();
    // True while the display server runs the events of a modal pick (it calls ProcessEvents only
    // while a pick waits for its click).
    bool IsWaitingForPick() const { return m_nPickWaits > 0; }

private:
    CVekView* m_pView;
    bool m_bCaptured = false;
    int m_nPickWaits = 0;
    int m_nPicksPosted = 0;
    std::vector<uint32_t> m_solidSelection;

    void RedrawSolids();
};

// Hands the view items that model code adds (AddViewNode, AddViewRod) to the display server.
class CViewEntityAdapter final : public IViewEntitySink {
public:
    explicit CViewEntityAdapter(IDrawEntities* entities)
        : m_pEntities(entities)
    {
    }
    void AddPoint(const f3dPoint& point) override;
    void AddLine(const f3dLine& line) override;
    // Deletions and undo take the entity of an object away by its handle.
    void DelEntity(int32_t id) override;
    void DelEntities(const std::vector<int32_t>& ids) override;

private:
    IDrawEntities* m_pEntities;
};
