// Handle lookups of datum items and node positions: none below 0x20 or without a tower.
#pragma once

#include "model/tower/tower.h"

#include <cstdint>

namespace vek::datum {

inline CDatumPoint* FindPoint(CTower* tower, uint32_t h)
{
    return tower && h >= kFirstHandle ? tower->DatumPoint.FromHandle(h) : nullptr;
}

inline CDatumLine* FindLine(CTower* tower, uint32_t h)
{
    return tower && h >= kFirstHandle ? tower->DatumLine.FromHandle(h) : nullptr;
}

inline CDatumPlane* FindPlane(CTower* tower, uint32_t h)
{
    return tower && h >= kFirstHandle ? tower->DatumPlane.FromHandle(h) : nullptr;
}

inline CNode* FindNode(CTower* tower, uint32_t h)
{
    return tower && h >= kFirstHandle ? tower->Node.FromHandle(h) : nullptr;
}

// The angle (plain or combined) with the handle; a bent angle has no ridge line of its own and
// counts as none.
inline CJgPart* FindJg(CTower* tower, uint32_t h)
{
    CRodPart* rod = tower && h >= kFirstHandle ? tower->FromRodHandle(h) : nullptr;
    if (!rod || (rod->classFlags & JG_CLASS_BENT))
        return nullptr;
    return static_cast<CJgPart*>(rod);
}

// Sets the coordinates when they differ and marks the owner modified; the header stays.
inline bool SetCoords(const CPart& owner, f3dPoint& target, const f3dPoint& value)
{
    if (target.x == value.x && target.y == value.y && target.z == value.z)
        return false;
    target.Set(value.x, value.y, value.z);
    owner.MarkModified();
    return true;
}

} // namespace vek::datum
