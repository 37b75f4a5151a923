// The collaboration client mode of the run and the logged-in user's rights, as the model sees them.
#pragma once

#include "model/base/handle_session.h"

#include <cstdint>

// The switch is set once at start-up: a session (the collaboration client's) puts the program in
// client mode, null leaves it standalone. In client mode new objects take their handles from the
// session and the user's owner bit as their owner mask; edits and removals are gated by that bit.
// The tower links its lists to the session in force whenever it is (re)initialised.
void SetClientSession(IHandleSession* session);
IHandleSession* GetClientSession();
bool IsClientMode();

// The logged-in user's owner bit; 0x80000000 (user 0) when no session is set.
uint32_t GetCurUserPerm();

// 1 when the owner mask holds the current user's bit, else 0. Model operations ask this in
// client mode before they change or remove an object.
int HasPermission(uint32_t ownerMask);

// Sets a session for the lifetime of the guard and restores the previous one afterwards.
class CClientSessionScope {
public:
    explicit CClientSessionScope(IHandleSession* session)
        : m_previous(GetClientSession())
    {
        SetClientSession(session);
    }
    ~CClientSessionScope() { SetClientSession(m_previous); }
    CClientSessionScope(const CClientSessionScope&) = delete;
    CClientSessionScope& operator=(const CClientSessionScope&) = delete;

private:
    IHandleSession* m_previous;
};
