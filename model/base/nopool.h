// CNoPool and CNoPoolList: pools of the numbers of calculation modules and datum items.
#pragma once

#include "model/base/handlelist.h"

#include <cstdint>

// Pool keys.
enum : int32_t {
    NO_POOL_MODULE = 1000000,
    NO_POOL_DATUM_POINT = 2000000,
    NO_POOL_DATUM_LINE = 3000000,
    NO_POOL_DATUM_PLANE = 4000000,
};

struct CNoPoolEntry {
    int32_t number = 0;
    int32_t inUse = 0;
};

// The numbers ever handed out or marked, in the order they were added.
struct CNoPool {
    int32_t key = 0;
    int32_t maxNo = 1000;
    CHandleList<CNoPoolEntry> entries;

    // The smallest number from 1 to maxNo that is free or not listed; a number not yet listed
    // is appended as free. Not marked used. 0 when every number is in use.
    int32_t GetFreeNo();
    // Sets the state (1 used, 0 free) of the number, appending its entry when missing.
    void SetNoState(int32_t number, int32_t state);
    void Empty() { entries.Empty(); }
};

class CNoPoolList : public CHandleList<CNoPool> {
public:
    CNoPool* AddPool(int32_t key, int32_t maxNo);
    // The pool with that key, or null; the cursor is left on it.
    CNoPool* FindPool(int32_t key);
};
