// CNoPool: lowest free numbers of modules and datum items.
#include "model/base/nopool.h"

#include <unordered_map>

int32_t CNoPool::GetFreeNo()
{
    // One pass over the entries: the first entry of each number decides its state, as a
    // walk from the head for every candidate number would.
    std::unordered_map<int32_t, int32_t> state;
    for (const CNoPoolEntry& e : entries)
        state.try_emplace(e.number, e.inUse);
    for (int32_t i = 1; i <= maxNo; ++i) {
        auto it = state.find(i);
        if (it == state.end()) {
            CNoPoolEntry* e = entries.AppendNode();
            e->number = i;
            e->inUse = 0;
            return i;
        }
        if (!it->second)
            return i;
    }
    return 0;
}

void CNoPool::SetNoState(int32_t number, int32_t state)
{
    for (CNoPoolEntry& e : entries) {
        if (e.number == number) {
            e.inUse = state;
            return;
        }
    }
    CNoPoolEntry* e = entries.AppendNode();
    e->number = number;
    e->inUse = state;
}

CNoPool* CNoPoolList::AddPool(int32_t key, int32_t maxNo)
{
    CNoPool* pool = AppendNode();
    pool->key = key;
    pool->maxNo = maxNo;
    return pool;
}

CNoPool* CNoPoolList::FindPool(int32_t key)
{
    for (CNoPool* pool = GetFirst(); pool; pool = GetNext()) {
        if (pool->key == key)
            return pool;
    }
    return nullptr;
}
