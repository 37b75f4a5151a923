// What the server holds of each part as the program last knew it: digests of the parts' records,
// kept across the exchanges, and the parts changed here that no save of this user stores.
#pragma once

#include "collab/client.h"
#include "collab/model_image.h"

class CTower;

// The digest of every exchanged part's record, all its sections, in ascending order of handles.
CCollabClient::RecordDigests DigestRecords(CTower& tower);

// Keeps the client's digests across an exchange: made before it, committed after it. The parts
// fromServer names are as the server holds them now; a part as the server had it before stays
// so; a part changed here and not stored keeps the digest it had, so it still shows as changed.
// Where the model changes by the server's word before the commit in other ways than fromServer
// says (owner records applied, links to deleted parts cut), NoteBeforeChange must run first.
class CServerRecordsKeeper {
public:
    explicit CServerRecordsKeeper(CCollabClient& client, CTower& tower) : m_client(client), m_tower(tower) {}
    void NoteBeforeChange();
    void Commit(const HandleSet& fromServer);

private:
    CCollabClient& m_client;
    CTower& m_tower;
    bool m_noted = false;
    HandleSet m_unchanged;
};

// The parts of which the user holds no mask (and which a save therefore never sends) whose
// records differed from the server's at the last exchange: changed here, stored nowhere.
HandleSet UnsentChanges(CCollabClient& client, CTower& tower);

// The user's new bolts (the server has none of them yet) that only parts of other users hold, in
// sections the user does not hold: they stand on a change that no save of his stores (step bolts
// laid on another's angle), and a save leaves them out with it rather than store bolts no part
// holds.
HandleSet NewBoltsOnlyOthersHold(CCollabClient& client, CTower& tower);
