// CSolidEventSink: the view's receiver of the display server's IDrawEvents (picked combined angles, bitmap
// export).
#pragma once

#include "dialogs/props/group_jg_dlgs.h"
#include "dialogs/tower/tower_dialogs.h"
#include "display/drawsolid.h"
#include "platform/text.h"
#include "platform/ui.h"

#include <cstdint>

class CVekView;

// Lives inside the view and dies with it: its reference count counts nothing. Connected to the
// server's connection point when the view binds the server, disconnected first when it is
// destroyed. The events arrive synchronously on the user-interface thread from inside the server's
// input handling.
class CSolidEventSink final : public IDrawEvents {
public:
    explicit CSolidEventSink(CVekView* view)
        : m_pView(view)
    {
    }

    HRESULT QueryInterface(const IID& iid, void** out) override;
    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    HRESULT GetTypeInfoCount(uint32_t*) override { return E_NOTIMPL; }
    HRESULT GetTypeInfo(uint32_t, void**) override { return E_NOTIMPL; }
    HRESULT GetIDsOfNames(const char* const*, uint32_t, DISPID*) override { return E_NOTIMPL; }
    // DISPID 0 ResolvePickedId (one VT_I4) -> VT_I4; DISPID 1 OnExportWindow (left, top, right,
    // bottom). No arguments, too few arguments or another member: S_FALSE. Never throws.
    HRESULT Invoke(DISPID member, const DISPPARAMS* params, VARIANT* result) override;

    // The handle to report for a picked identifier: a plain angle or an unknown identifier is
    // returned unchanged; a combined angle becomes the sub-angle the user chooses.
    int32_t ResolvePickedId(int32_t id);
    // Asks for the file and the picture size, then writes the window's bitmap.
    void OnExportWindow(int32_t left, int32_t top, int32_t right, int32_t bottom);

private:
    CVekView* m_pView;
};
