// CPlankPart: construction, thickness, bolt references and the attached-plate list.
#include "model/parts/plate/plankpart.h"

#include "geometry/containers/body.h"
#include "model/base/record_helpers.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <cstring>

CPlankPart::CPlankPart()
    : thick(8)
    , isModified(1)
    , lsRefList(nullptr)
    , attachPlankList(nullptr)
    , plankStyle(PLANK_STYLE_ORDINARY)
    , segNo(0)
    , faceCount(1)
    , partNo {}
    , material('S')
    , reservedWord(0)
    , reservedChar('S')
    , datumNodeHandle(0)
    , datumJgHandle(0)
    , designType(0)
    , lsRayCounter(0)
    , showHoles(0)
    , body(nullptr)
{
    partType = PART_TYPE_PLATE;
    statMatCoef = 1;
    permission = kDefaultPermission;
    // The reference list reads the plate's modified-flag field each time it marks a change, so
    // the link the tower's list fills in after construction reaches it.
    lsRefList = new CLsRefList(&modifiedFlag);
    attachPlankList = new CHandleList<uint32_t>();
}

CPlankPart::~CPlankPart()
{
    // The referenced bolts belong to the tower's bolt list, which may already be gone when a
    // tower is emptied: the references are dropped without touching the bolts.
    delete attachPlankList;
    delete body;
    delete lsRefList;
    vertexList.Empty();
}

bool IsFlatPlankBends(const CPlankBends& bends)
{
    const CPlankBends& flat = CLazyRecord<CPlankBends>::Default();
    for (int i = 0; i < 2; ++i) {
        const CHuoQuDatum& d = bends.huoQuDatum[i];
        const f3dLine& line = bends.huoQuLine[i];
        if (d.jg != flat.huoQuDatum[i].jg || d.xWing != flat.huoQuDatum[i].xWing || d.gap != flat.huoQuDatum[i].gap
            || line.feature != flat.huoQuLine[i].feature || !IsZeroPointBits(line.startPt) || !IsZeroPointBits(line.endPt)
            || !IsZeroPointBits(bends.huoQuNorm[i]))
            return false;
    }
    return IsZeroPointBits(bends.huoQuPoint);
}

void CPlankPart::SetBends(const CPlankBends& bends)
{
    if (HasBends() || !IsFlatPlankBends(bends))
        EditBends() = bends;
}

int CPlankPart::SetThick(int t)
{
    if (t > 0) {
        thick = t;
        isModified = 1;
    }
    return thick;
}

void CPlankPart::EmptyAttachPlankList()
{
    attachPlankList->Empty();
}

void CPlankPart::EmptyLsRefList()
{
    lsRefList->Empty();
}

CLsRef* CPlankPart::AppendLsRef(CLsRef ref, int check)
{
    if (check) {
        CLsPart* bolt = ref.pLs;
        if (!bolt)
            throw CPtrException();
        CLsRef* found = lsRefList->FindLsByPosNorm(bolt->basePos, bolt->workNorm, bolt->diameter);
        if (found) {
            if (!found->pLs)
                throw CPtrException();
            if (found->pLs->diameter == bolt->diameter)
                return found;
        }
    } else if (ref.attr2 <= 0) {
        if (!ref.pLs)
            throw CPtrException();
        switch (ref.pLs->diameter) {
        case 12:
            ref.attr2 = 20;
            break;
        case 16:
            ref.attr2 = 25;
            break;
        case 20:
            ref.attr2 = 30;
            break;
        default:
            ref.attr2 = 40;
            break;
        }
    }
    return lsRefList->Append(ref.pLs, ref.GetFlagWord(), ref.attr1, ref.attr2);
}

int CPlankPart::AppendAttachPlank(uint32_t h)
{
    if (h <= kFirstHandle)
        return 0;
    attachPlankList->Append(h);
    return 1;
}

uint32_t* CPlankPart::GetFirstAttachPlankHandle()
{
    return attachPlankList->GetFirst();
}

uint32_t* CPlankPart::GetNextAttachPlankHandle()
{
    return attachPlankList->GetNext();
}

namespace {

// The plate named by the list's cursor entry, or null after deleting an entry that names none
// (the cursor then stands on the entry before it, or on the new head).
CPlankPart* ResolveCursor(CHandleList<uint32_t>& list)
{
    uint32_t* h = list.GetCursor();
    CTower* tower = CTower::GetCurTower();
    // Lookups by handle leave the plate list's cursor where it is.
    if (CPlankPart* plank = tower && h ? tower->Plank.FromHandle(*h) : nullptr)
        return plank;
    list.DeleteCursor();
    return nullptr;
}

} // namespace

CPlankPart* CPlankPart::GetFirstAttachPlank()
{
    while (attachPlankList->GetFirst()) {
        if (CPlankPart* plank = ResolveCursor(*attachPlankList))
            return plank;
    }
    return nullptr;
}

CPlankPart* CPlankPart::GetNextAttachPlank()
{
    // A deleted entry is never the head here (the cursor came to it from the entry before), so
    // the cursor falls back onto that entry and the walk goes on after it.
    while (attachPlankList->GetNext()) {
        if (CPlankPart* plank = ResolveCursor(*attachPlankList))
            return plank;
    }
    return nullptr;
}

int GetValidPlankStyle(int v)
{
    return v >= 1 && v <= 6 ? v : 0;
}
