// CTower lookups: by handle, by rod handle, by point number, by part number, and the node scope.
#include "model/tower/tower.h"

#include <cstring>
#include <string>

namespace {

// Part numbers are char[16] that may fill all 16 bytes.
template <std::size_t N> bool PartNoEquals(const char (&stored)[N], const char* partNo)
{
    CString text(stored, static_cast<int>(strnlen(stored, N)));
    return text.CompareNoCase(partNo) == 0;
}

// The first element of the list whose part number (the field `field` of its class) matches,
// walking with the list's cursor.
template <class T, class M, std::size_t N>
T* FindByPartNo(CHandleList<T>& list, char (M::*field)[N], const char* partNo)
{
    for (T* part = list.GetFirst(); part; part = list.GetNext()) {
        if (PartNoEquals(part->*field, partNo))
            return part;
    }
    return nullptr;
}

// Sub-angles that only round out a combined angle (its third and fourth slots outside the
// cross style) are hidden and carry no part of their own.
bool IsHiddenSonJg(const CJgPart& jg)
{
    return (jg.classFlags & JG_CLASS_SON) && jg.isVirtual;
}

} // namespace

CPart* CTower::FromHandle(uint32_t h)
{
    if (CPart* p = DatumPoint.FromHandle(h))
        return p;
    if (CPart* p = DatumLine.FromHandle(h))
        return p;
    if (CPart* p = DatumPlane.FromHandle(h))
        return p;
    if (CPart* p = Jg.FromHandle(h))
        return p;
    if (CPart* p = HuoQuJg.FromHandle(h))
        return p;
    if (CPart* p = GroupJg.FromHandle(h))
        return p;
    if (CPart* p = Node.FromHandle(h))
        return p;
    if (CPart* p = Plank.FromHandle(h))
        return p;
    if (CPart* p = Joint.FromHandle(h))
        return p;
    if (CPart* p = Foot.FromHandle(h))
        return p;
    if (CPart* p = Ls.FromHandle(h))
        return p;
    if (CPart* p = SupplementPart.FromHandle(h))
        return p;
    return WeldPart.FromHandle(h);
}

CRodPart* CTower::FromRodHandle(uint32_t h)
{
    if (CRodPart* rod = Jg.FromHandle(h))
        return rod;
    if (CRodPart* rod = HuoQuJg.FromHandle(h))
        return rod;
    return GroupJg.FromHandle(h);
}

CNode* CTower::FromNodePointI(int32_t n)
{
    for (CNode* node = Node.GetFirst(); node; node = Node.GetNext()) {
        if (node->nodeNo == n)
            return node;
    }
    return nullptr;
}

void CTower::GetNodeScope(SCOPE_STRU& scope)
{
    for (const CNode& node : Node)
        scope.VerifyVertex(node.pos);
}

CPart* CTower::FromPartNo(const char* partNo)
{
    if (!partNo)
        return nullptr;
    if (CPart* p = FindByPartNo(HuoQuJg, &CHuoQuJgPart::partNo, partNo))
        return p;
    for (CJgPart* jg = Jg.GetFirst(); jg; jg = Jg.GetNext()) {
        if (jg->classFlags == JG_CLASS_SPLIT || jg->classFlags == JG_CLASS_HIDDEN || IsHiddenSonJg(*jg))
            continue;
        if (PartNoEquals(jg->partNo, partNo))
            return jg;
    }
    if (CPart* p = FindByPartNo(Plank, &CPlankPart::partNo, partNo))
        return p;
    return FindByPartNo(SupplementPart, &CSupplementPart::sPartNo, partNo);
}
