// The client-mode switch of the model.
#include "model/base/client_mode.h"

namespace {
IHandleSession* g_session = nullptr;
}

void SetClientSession(IHandleSession* session)
{
    g_session = session;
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
