// CGroupJgPart bolt distribution: a bolt stays in the combined angle's own list and goes to the sub-angles whose legs it crosses.
#include "model/parts/angle/groupjg.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/bolt/lspart.h"
#include "platform/exceptions.h"

#include <cmath>
#include <vector>

// Records a bolt in the combined angle's own list, then passes it to the sub-angles whose legs it
// crosses. The three entry methods pack the place into the high 16 bits of a flag word and the ray
// into the low 16, and AppendLsRef unpacks them to pick the matching append on each sub-angle. The
// slot numbers must agree with the layout in UpdateSonJgPos.
CLsRef* CGroupJgPart::AppendStartLsRef(CLsPart* bolt, int ray, int32_t attr1, int32_t attr2, int reuse)
{
    return AppendLsRef(bolt, 0x10000u + (uint32_t(ray) & 0xFFFF), attr1, attr2, reuse);
}

CLsRef* CGroupJgPart::AppendMidLsRef(CLsPart* bolt, int ray, int32_t attr1, int32_t attr2, int reuse)
{
    return AppendLsRef(bolt, uint32_t(ray) & 0xFFFF, attr1, attr2, reuse);
}

// The mask keeps the ray out of the place bits: ray 3 gives 0x20003, and ray -1 gives 0x2FFFF.
CLsRef* CGroupJgPart::AppendEndLsRef(CLsPart* bolt, int ray, int32_t attr1, int32_t attr2, int reuse)
{
    return AppendLsRef(bolt, 0x20000u + (uint32_t(ray) & 0xFFFF), attr1, attr2, reuse);
}

CLsRef* CGroupJgPart::AppendLsRef(CLsPart* bolt, uint32_t flagWord, int32_t attr1, int32_t attr2, int reuse)
{
    if (!lsRefList)
        return nullptr;
    if (reuse) {
        if (!bolt)
            throw CPtrException();
        if (CLsRef* found = lsRefList->FindLsByPosNorm(bolt->basePos, bolt->workNorm, bolt->diameter)) {
            if (!found->pLs)
                throw CPtrException();
            if (found->pLs->diameter == bolt->diameter)
                return found;
        }
    }
    // Done before the leg tests, so the own list holds the bolt even when no sub-angle takes it
    // and the result is null.
    lsRefList->Append(bolt, flagWord, attr1, attr2);
    if (!bolt)
        return nullptr; // nothing to place on a leg

    UCS_STRU frame;
    BuildUCS(frame, 0);
    f3dPoint p = bolt->basePos;
    coord_trans(p, frame, 0);
    // Absolute values are compared because the bolt may point either way along a normal; a tie
    // counts as the Y leg.
    const bool yLeg = std::fabs(bolt->workNorm * normY) >= std::fabs(bolt->workNorm * normX);
    if (p.x == 0 || p.y == 0)
        return nullptr;

    std::vector<int> slots;
    switch (groupStyle) {
    case GROUP_JG_DIAGONAL:
        slots = { (yLeg ? p.y : p.x) > 0 ? 1 : 2 };
        break;
    case GROUP_JG_T:
        if (yLeg)
            slots = { p.y > 0 ? 1 : 2 };
        else
            slots = { 1, 2 };
        break;
    // Slots 1 and 4 share the positive Y side, 1 and 2 the positive X side. With yLeg false and
    // p.x at -30 the bolt goes to 3 and 4.
    case GROUP_JG_CROSS:
        if (yLeg)
            slots = p.y > 0 ? std::vector<int> { 1, 4 } : std::vector<int> { 2, 3 };
        else
            slots = p.x > 0 ? std::vector<int> { 1, 2 } : std::vector<int> { 3, 4 };
        break;
    default:
        return nullptr;
    }

    CLsRef ref;
    ref.pLs = bolt;
    ref.rayNo = uint16_t(flagWord & 0xFFFF);
    ref.attr1 = attr1;
    ref.attr2 = attr2;
    const uint32_t place = flagWord >> 16;
    CLsRef* last = nullptr;
    // Each angle found overwrites last, so slots {1, 4} return the result from 4, or from 1 if
    // slot 4 is empty.
    for (int slot : slots) {
        CJgPart* son = SonJg(slot);
        if (!son)
            continue;
        if (place == LS_REF_START)
            last = son->AppendStartLsRef(ref, reuse);
        else if (place == LS_REF_MID)
            last = son->AppendMidLsRef(ref, reuse);
        else
            last = son->AppendEndLsRef(ref, reuse);
    }
    return last;
}
