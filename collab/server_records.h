// What the server holds of each part as the program last knew it: digests of the parts' records,
// kept across the exchanges, and the parts changed here that no save of this user stores.
#pragma once

#include "collab/client.h"
#include "collab/model_image.h"

class CTower;

// The digest of every exchanged part's record, all its sections, by handle.
CCollabClient::RecordDigests DigestRecords(CTower& tower);

// Keeps the client's digests across a change of the model that comes from the server: made
// before the change, committed after it. A part as the server had it before stays so; the parts
// fromServer names are as the server holds them now; a part changed here and not stored keeps
// the digest it had, so it still shows as changed.
class CServerRecordsKeeper {
public:
    CServerRecordsKeeper(CCollabClient& client, CTower& tower);
    void Commit(const HandleSet& fromServer);

private:
    CCollabClient& m_client;
    CTower& m_tower;
    HandleSet m_unchanged;
};

// The parts of which the user holds no mask (and which a save therefore never sends) whose
// records differ from the server's as last known: changed here, stored nowhere.
HandleSet UnsentChanges(CCollabClient& client, CTower& tower);
