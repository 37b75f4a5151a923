// The view's event sink: the sub-angle choice of a picked combined angle and the bitmap export window.
#include "app/event_sink.h"

#include "app/vekview.h"
#include "app/vekview_host.h"
#include "model/tower/tower.h"
#include "platform/file_dialog.h"
#include "platform/ui.h"

// Receives the display server's events for the view and manages the connection they arrive on.
// AdviseSolidEvents hands m_eventSink to the server's connection point and keeps the cookie.
// Events then enter through Invoke, which unpacks the arguments and calls ResolvePickedId, whose
// answer goes back through result, or OnExportWindow, which returns nothing. UnadviseSolidEvents
// ends the connection with that same cookie, so it has to run while m_pSetup is still set.
HRESULT CSolidEventSink::QueryInterface(const IID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDispatch || iid == IID_IDrawEvents) {
        *out = static_cast<IDrawEvents*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

HRESULT CSolidEventSink::Invoke(DISPID member, const DISPPARAMS* params, VARIANT* result)
{
    try {
        if (member == DISPID_DRAW_RESOLVE_PICKED_ID) {
            if (!params || params->cArgs == 0 || !params->rgvarg)
                return S_FALSE;
            int32_t handle = ResolvePickedId(params->rgvarg[0].lVal);
            // A caller may pass no result; the dialog has then still run, but the chosen handle is
            // dropped.
            if (result)
                *result = MakeVariantI4(handle);
            return S_OK;
        }
        if (member == DISPID_DRAW_ON_EXPORT_WINDOW) {
            // Four arguments, stored last first: left is the fourth entry, bottom the first.
            if (!params || params->cArgs < 4 || !params->rgvarg)
                return S_FALSE;
            // A window with left 10, top 20, right 110 and bottom 70 arrives as a[0] = 70, a[1] =
            // 110, a[2] = 20, a[3] = 10.
            const VARIANT* a = params->rgvarg;
            OnExportWindow(a[3].lVal, a[2].lVal, a[1].lVal, a[0].lVal);
            return S_OK;
        }
    } catch (...) {
        // The server called from inside its own input handling: show the text, never throw into it.
        ShowCurrentException();
        return DISP_E_EXCEPTION;
    }
    return S_FALSE;
}

// Looks the id up among the plain angles first, then among the combined ones. Every exit but the
// last returns id itself, so cancelling the dialog keeps the combined angle picked.
int32_t CSolidEventSink::ResolvePickedId(int32_t id)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return id;
    const uint32_t h = static_cast<uint32_t>(id);
    if (tower->Jg.FromHandle(h))
        return id;
    CGroupJgPart* group = tower->GroupJg.FromHandle(h);
    if (!group)
        return id;
    // The server captured the mouse for the pick; the dialog needs it.
    if (m_pView && m_pView->HostWindow())
        m_pView->HostWindow()->ReleaseCapture();
    const char* dialog = nullptr;
    // Upper limit of a valid choice: two sub-angles for the diagonal and T styles, raised to four
    // for the cross.
    int32_t sonCount = 2;
    switch (group->groupStyle) {
    case GROUP_JG_DIAGONAL:
        dialog = CGroupJgChoiceRecord::kDiagDialog;
        break;
    case GROUP_JG_T:
        dialog = CGroupJgChoiceRecord::kTDialog;
        break;
    case GROUP_JG_CROSS:
        dialog = CGroupJgChoiceRecord::kCrossDialog;
        sonCount = 4;
        break;
    default:
        return id;
    }
    CGroupJgChoiceRecord record(dialog, sonCount, h);
    if (RunDialog(record) != IDOK)
        return id;
    int32_t choice = record.m_iSonJg;
    // The choice counts from 1 and the array from 0, so choice 3 of a cross reads sonJgHandle[2].
    // Checking the range first keeps a choice of 0 from indexing slot -1.
    if (choice < 1 || choice > sonCount)
        return id;
    uint32_t son = group->sonJgHandle[choice - 1];
    // An empty slot or a sub-angle that no longer exists leaves the combined angle picked.
    if (son < kFirstHandle || !tower->Jg.FromHandle(son))
        return id;
    return static_cast<int32_t>(son);
}

// Cancelling either dialog ends the export before SaveBmp is reached.
void CSolidEventSink::OnExportWindow(int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    ClosePrompt(); // the rectangle the BMP command asked for has been dragged
    CFileDialogRecord file(false, "24位位图文件(*.bmp)|*.bmp||", "bmp");
    OfferBesideModel(file);
    std::optional<std::filesystem::path> path = ChooseFile(file);
    if (!path)
        return;
    // The size record is given the dragged extent: left 10, right 110, top 20, bottom 70 make 100
    // by 50.
    CBmpSizeRecord size(right - left, bottom - top);
    if (RunDialog(size) != IDOK)
        return;
    if (m_pView && m_pView->Entities())
        m_pView->Entities()->SaveBmp(
            path->string().c_str(), left, top, right, bottom, size.m_nWidth, size.m_nHeight);
}

// A nonzero cookie means connected, so a repeated call does nothing. A failure at any step leaves
// it 0, and a later call can try again.
void CVekView::AdviseSolidEvents()
{
    if (m_dwEventCookie != 0 || !m_pSetup)
        return;
    IConnectionPointContainer* container = nullptr;
    if (Failed(m_pSetup->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))
        || !container)
        return;
    IConnectionPoint* point = nullptr;
    if (Succeeded(container->FindConnectionPoint(IID_IDrawEvents, &point)) && point) {
        uint32_t cookie = 0;
        if (Succeeded(point->Advise(&m_eventSink, &cookie)))
            m_dwEventCookie = cookie;
        point->Release();
    }
    container->Release();
}

void CVekView::UnadviseSolidEvents()
{
    if (m_dwEventCookie == 0 || !m_pSetup)
        return;
    IConnectionPointContainer* container = nullptr;
    if (Succeeded(
            m_pSetup->QueryInterface(IID_IConnectionPointContainer, reinterpret_cast<void**>(&container)))
        && container) {
        IConnectionPoint* point = nullptr;
        if (Succeeded(container->FindConnectionPoint(IID_IDrawEvents, &point)) && point) {
            point->Unadvise(m_dwEventCookie);
            point->Release();
        }
        container->Release();
    }
    // Cleared even when the connection point could not be reached, so a second call returns at
    // once and AdviseSolidEvents can connect anew.
    m_dwEventCookie = 0;
}
