// The collaboration session as the model lists see it: new handles and the current user's owner bit.
#pragma once

#include <cstdint>

// A tower whose lists link a session runs in client mode: `CHandleList::Add` asks the
// session for every new handle and stamps the new object with the user's owner bit, and
// `CHandleList::DeleteByHandle` removes only objects whose owner mask holds that bit.
// The collaboration client implements it; tests script it.
class IHandleSession {
public:
    virtual ~IHandleSession() = default;

    // One new handle from the collaboration server. Throws the text "服务器已关闭！"
    // (a CString) when the server cannot be reached.
    virtual uint32_t GetNewHandle() = 0;

    // The logged-in user's owner bit: 1 << (n - 1) for user n, 0x80000000 for user 0.
    virtual uint32_t GetCurUserPerm() const = 0;

    // True when an owner mask lets the current user change or remove the object.
    bool HasPermission(uint32_t ownerMask) const { return (ownerMask & GetCurUserPerm()) != 0; }
};
