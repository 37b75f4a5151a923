// Owner masks as permission records: collecting them from a tower and applying received ones.
#pragma once

#include "collab/protocol.h"

#include <vector>

class CTower;

// A record for every object of the tower: its owner mask, and for angles the start and end masks
// (the owner mask again for every other object).
std::vector<PermRecord> CollectPermRecords(CTower& tower);

// The record of the object with the handle as the tower holds it now; false when there is none.
bool FindPermRecord(CTower& tower, uint32_t handle, PermRecord& out);

// Applies one record: the object with the handle takes the owner mask, a plain angle (neither
// combined nor bent) also the start and end masks. A record for an unknown handle is skipped.
// requiredBit non-zero: a grant by a user of that bit: each mask (owner, start, end) is taken
// from the record only where the object's present mask holds the bit, the others stay as they
// are. Returns true when a mask changed (with requiredBit) or the record was applied (without).
bool ApplyPermRecord(CTower& tower, const PermRecord& record, uint32_t requiredBit = 0);

// Whether a user of that bit may grant the record as it stands: the part is there, every mask the
// record would change is one the user holds, and no mask it sets is empty (a part nobody owns
// nobody can change again). The masks a plain angle has are its three; any other part's its one.
enum class GrantCheck { Ok, NoSuchPart, NotHeld, NoOwner };
GrantCheck CheckGrant(CTower& tower, const PermRecord& record, uint32_t userBit);
