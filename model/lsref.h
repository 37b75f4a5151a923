// CLsRef and CLsRefList: the bolt references of an angle or a plate.
#pragma once

#include "model/handlelist.h"

#include <cstdint>

struct CLsPart;

// One reference of a part to a bolt of the tower's bolt list; the part does not own the bolt.
struct CLsRef {
    CLsPart* pLs = nullptr;  // the referenced bolt
    uint16_t rayNo = 1;      // ray number of the reference
    uint16_t posFlag = 0;    // place on an angle: 0 middle, 1 start, 2 end
    int32_t attr1 = 0;       // carried with the reference, never stored
    int32_t attr2 = 0;       // stored in the model file
};

// The bolt reference list of a part, created with the part and freed with it. Its header words
// belong to the list's own file record.
class CLsRefList : public CHandleList<CLsRef> {
public:
    uint32_t hdr1 = 0;
    uint32_t hdr0 = 0;
    uint32_t hdr2 = 0;
};
