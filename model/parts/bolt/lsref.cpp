// CLsRefList: appending, removing and searching the bolt references of a part.
#include "model/parts/bolt/lsref.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <cmath>

namespace {

constexpr double kParallelCos = 0.97;

CLsPart* RequireLs(const CLsRef* ref)
{
    if (!ref->pLs)
        throw CPtrException();
    return ref->pLs;
}

} // namespace

void CLsRefList::MarkModified()
{
    if (m_ownerFlag) {
        if (*m_ownerFlag)
            **m_ownerFlag = 1;
    } else if (int32_t* flag = GetModifiedLink()) {
        *flag = 1;
    } else if (CTower* tower = CTower::GetCurTower()) {
        // A list that nobody linked belongs to a part of the current tower, whose flag is the
        // tower's own: a change must never go unnoticed when the model is closed.
        tower->SetModified();
    }
}

CLsRef* CLsRefList::AppendEmpty()
{
    MarkModified();
    return AppendNode();
}

CLsRef* CLsRefList::Append(CLsPart* bolt, uint32_t flagWord, int32_t attr1, int32_t attr2)
{
    if (bolt)
        bolt->AddRef();
    MarkModified();
    CLsRef* ref = AppendNode();
    ref->pLs = bolt;
    ref->rayNo = uint16_t(flagWord & 0xFFFF);
    ref->posFlag = uint16_t(flagWord >> 16);
    ref->attr1 = attr1;
    ref->attr2 = attr2;
    return ref;
}

int CLsRefList::DeleteByLsHandle(uint32_t hBolt)
{
    // The walk goes on to the end: entries without a bolt are dropped on the way, and every
    // reference to the bolt goes, so none is left pointing at a bolt the caller deletes next.
    int removed = 0;
    CLsRef* ref = GetFirst();
    while (ref) {
        const bool match = ref->pLs && ref->pLs->handle == hBolt;
        if (!match && ref->pLs) {
            ref = GetNext();
            continue;
        }
        MarkModified();
        if (match) {
            ref->pLs->Release();
            removed = 1;
        }
        // DeleteCursor moves back to the entry before, or to the new head when the head went.
        const bool wasHead = GetCursorIndex() == 0;
        DeleteCursor();
        ref = wasHead ? GetCursor() : GetNext();
    }
    return removed;
}

CLsRef* CLsRefList::FromHandle(uint32_t hBolt)
{
    // Walks without the cursor, so a search inside a walk of this list leaves the walk in place.
    for (CLsRef& ref : *this) {
        if (RequireLs(&ref)->handle == hBolt)
            return &ref;
    }
    return nullptr;
}

int CLsRefList::GetLsCount(int16_t d)
{
    if (d == 0)
        return GetNodeNum();
    int n = 0;
    for (CLsRef* ref = GetFirst(); ref; ref = GetNext()) {
        if (RequireLs(ref)->diameter == d)
            ++n;
    }
    return n;
}

CLsRef* CLsRefList::FindLsByPos(const f3dPoint& p, UCS_STRU ucs, int mode, double tol)
{
    for (CLsRef* ref = GetFirst(); ref; ref = GetNext()) {
        CLsPart* ls = RequireLs(ref);
        f3dPoint pos = ls->basePos;
        f3dPoint norm = ls->workNorm;
        coord_trans(pos, ucs, 0);
        vector_trans(norm, ucs, 0);
        bool hit;
        if (mode == 0)
            hit = std::fabs(norm.x) >= kParallelCos && std::fabs(pos.y - p.y) <= tol && std::fabs(pos.z - p.z) <= tol;
        else if (mode == 1)
            hit = std::fabs(norm.y) >= kParallelCos && std::fabs(pos.x - p.x) <= tol && std::fabs(pos.z - p.z) <= tol;
        else
            hit = std::fabs(norm.z) >= kParallelCos && std::fabs(pos.y - p.y) <= tol && std::fabs(pos.x - p.x) <= tol;
        if (hit)
            return ref;
    }
    return nullptr;
}

CLsRef* CLsRefList::FindLsByPosNorm(const f3dPoint& p, f3dPoint norm, double tol)
{
    norm.normalize();
    for (CLsRef* ref = GetFirst(); ref; ref = GetNext()) {
        CLsPart* ls = RequireLs(ref);
        if ((ls->basePos - p).mod() <= tol && std::fabs(ls->workNorm * norm) >= kParallelCos)
            return ref;
    }
    return nullptr;
}

void CLsRefList::ShiftEndLs(int end, double d)
{
    for (CLsRef* ref = GetFirst(); ref; ref = GetNext()) {
        CLsPart* ls = RequireLs(ref);
        const CLsPosPara& pos = ls->PosDesign();
        if (pos.posStyle == LS_POS_JG_END && pos.direction == (end == 0 ? 0 : 1))
            ls->EditPosDesign().lenOffset += d;
    }
}
