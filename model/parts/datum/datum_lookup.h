// Handle lookups of datum items and node positions: none below 0x20 or without a tower.
#pragma once

#include "model/tower/tower.h"

#include <algorithm>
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

// The angle (plain or combined) with the handle; a bent angle has no leg normals of its own and
// counts as none (design vectors).
inline CJgPart* FindJg(CTower* tower, uint32_t h)
{
    CRodPart* rod = tower && h >= kFirstHandle ? tower->FromRodHandle(h) : nullptr;
    if (!rod || (rod->classFlags & JG_CLASS_BENT))
        return nullptr;
    return static_cast<CJgPart*>(rod);
}

// The segment that stands for a bent angle where an angle's ridge line and end nodes are needed
// (a node attached to it, a datum point on it, a base angle): the one whose ridge segment lies
// nearest to `near` (the earlier on a tie, so at a bend the segment before it); without a point
// the first segment, or the last with `last` set. Null without segments.
inline CJgPart* BentSegmentNear(CHuoQuJgPart& bent, const f3dPoint* near, bool last = false)
{
    CJgPart* found = nullptr;
    double best = 0;
    for (CJgPart* seg : bent.segList) {
        if (!seg)
            continue;
        if (!near) {
            found = seg;
            if (!last)
                break;
            continue;
        }
        // Distance of the point from the ridge segment (from its start when it has no length).
        const f3dPoint a = seg->GetStartPos();
        const f3dPoint ab = seg->GetEndPos() - a;
        const double len2 = ab * ab;
        const double t = len2 > 0 ? std::clamp(((*near - a) * ab) / len2, 0.0, 1.0) : 0.0;
        const double d = (*near - (a + ab * t)).mod();
        if (!found || d < best) {
            found = seg;
            best = d;
        }
    }
    return found;
}

// A rod as an angle with a ridge line and end nodes: an angle or combined angle itself, a bent
// angle by its segment nearest to `near` (BentSegmentNear). Null for no rod and for a
// bent angle without segments.
inline CJgPart* RodAsJg(CRodPart* rod, const f3dPoint* near = nullptr, bool last = false)
{
    if (!rod)
        return nullptr;
    if (rod->classFlags & JG_CLASS_BENT)
        return BentSegmentNear(*static_cast<CHuoQuJgPart*>(rod), near, last);
    return static_cast<CJgPart*>(rod);
}

// The rod with the handle as an angle (RodAsJg): bent angles are rods too.
inline CJgPart* FindRodAsJg(CTower* tower, uint32_t h, const f3dPoint* near = nullptr, bool last = false)
{
    return RodAsJg(tower && h >= kFirstHandle ? tower->FromRodHandle(h) : nullptr, near, last);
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
