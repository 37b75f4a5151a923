// Owner masks as permission records: collecting them from a tower and applying received ones.
#pragma once

#include "collab/protocol.h"

#include <vector>

class CTower;

// A record for every object of the tower: its owner mask, and for angles the start and end masks
// (the owner mask again for every other object).
std::vector<PermRecord> CollectPermRecords(CTower& tower);

// Applies one record: the object with the handle takes the owner mask, a plain angle (neither
// combined nor bent) also the start and end masks. A record for an unknown handle is skipped.
// requiredBit non-zero: only when the object's present masks hold that bit (a grant by its owner).
// Returns true when applied.
bool ApplyPermRecord(CTower& tower, const PermRecord& record, uint32_t requiredBit = 0);
