// CJgPart bolt reference members: thin forwards to the angle bolt operations of lsref_angle.h.
#include "model/jgpart.h"
#include "model/lsref_angle.h"

// The start, mid and end variants differ only in the LS_REF_ position they hand to JgAppendLsRef;
// the ref travels by value and reuse goes through unchanged.
CLsRef* CJgPart::AppendStartLsRef(CLsRef ref, int reuse)
{
    return JgAppendLsRef(*this, ref, LS_REF_START, reuse);
}

CLsRef* CJgPart::AppendMidLsRef(CLsRef ref, int reuse)
{
    return JgAppendLsRef(*this, ref, LS_REF_MID, reuse);
}

CLsRef* CJgPart::AppendEndLsRef(CLsRef ref, int reuse)
{
    return JgAppendLsRef(*this, ref, LS_REF_END, reuse);
}

CLsRef* CJgPart::FindLsRef(uint32_t hBolt)
{
    // An angle without a reference list gives null here instead of dereferencing lsRefList, so
    // callers must test the result before using it.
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
    // The third argument picks the leg: 0 for the X wing here, 1 for the Y wing in
    // SetLsPosInWingY.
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
