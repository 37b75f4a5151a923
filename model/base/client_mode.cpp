// The client-mode switch of the model.
#include "model/base/client_mode.h"

namespace {
IHandleSession* g_session = nullptr;
}

void SetClientSession(IHandleSession* session)
{
#ifdef VEK_CAD_PLUGIN
    // The CAD plug-in's build of the model is never a collaboration client: handles come from
    // the tower's counter and nothing is gated by an owner mask.
    (void)session;
#else
    g_session = session;
#endif
}
IHandleSession* GetClientSession()
{
    return g_session;
}
bool IsClientMode()
{
    return g_session != nullptr;
}

uint32_t GetCurUserPerm()
{
    return g_session ? g_session->GetCurUserPerm() : 0x80000000u;
}

int HasPermission(uint32_t ownerMask)
{
    return (ownerMask & GetCurUserPerm()) != 0 ? 1 : 0;
}
