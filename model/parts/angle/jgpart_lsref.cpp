// CJgPart bolt reference members: forwards to the angle bolt operations of lsref_angle.h; a combined angle hands its bolts to its sub-angles.
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lsref_angle.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

namespace {

// The combined angle behind this angle, or null. The class flag alone is not trusted for the
// downcast: the angle must be the one the tower's combined-angle list holds under its handle.
CGroupJgPart* AsGroup(CJgPart& jg)
{
    if (!(jg.classFlags & JG_CLASS_GROUP))
        return nullptr;
    CTower* tower = CTower::GetCurTower();
    CGroupJgPart* group = tower ? tower->GroupJg.FromHandle(jg.handle) : nullptr;
    return group == &jg ? group : nullptr;
}

// A combined angle hands the bolt to its sub-angles; any other angle keeps it itself.
CLsRef* AppendByPlace(CJgPart& jg, CLsRef ref, uint16_t place, int reuse)
{
    if (CGroupJgPart* group = AsGroup(jg)) {
        ref.posFlag = place;
        try {
            return group->AppendLsRef(ref.pLs, ref.GetFlagWord(), ref.attr1, ref.attr2, reuse);
        } catch (const CPtrException&) {
            ShowCurrentException();
            return nullptr;
        }
    }
    return JgAppendLsRef(jg, ref, place, reuse);
}

} // namespace

CLsRef* CJgPart::AppendStartLsRef(CLsRef ref, int reuse)
{
    return AppendByPlace(*this, ref, LS_REF_START, reuse);
}

CLsRef* CJgPart::AppendMidLsRef(CLsRef ref, int reuse)
{
    return AppendByPlace(*this, ref, LS_REF_MID, reuse);
}

CLsRef* CJgPart::AppendEndLsRef(CLsRef ref, int reuse)
{
    return AppendByPlace(*this, ref, LS_REF_END, reuse);
}

CLsRef* CJgPart::FindLsRef(uint32_t hBolt)
{
    return lsRefList ? lsRefList->FromHandle(hBolt) : nullptr;
}

double CJgPart::GetLsG(const CLsPart& bolt, double* normOffset)
{
    return JgGetLsG(*this, bolt, normOffset);
}

double CJgPart::GetLsRefG(const CLsRef* ref, double* normOffset)
{
    return JgGetLsRefG(*this, ref, normOffset);
}

double CJgPart::GetLsGByPosNorm(const f3dPoint& norm, const f3dPoint& pos, double* normOffset)
{
    return JgGetLsGByPosNorm(*this, norm, pos, normOffset);
}

void CJgPart::SetLsPosInWingX(CLsRef* ref, double l, double g, double h)
{
    JgSetLsPosInWing(*this, ref, 0, l, g, h);
}

void CJgPart::SetLsPosInWingY(CLsRef* ref, double l, double g, double h)
{
    JgSetLsPosInWing(*this, ref, 1, l, g, h);
}

int CJgPart::IsLsInWing(const CLsPart* bolt, int* leg)
{
    return JgIsLsInWing(*this, bolt, leg);
}
