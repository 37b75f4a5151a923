// CJgPart mirror partners: finding the partner of a mirror type and passing properties to mirror copies.
#include "model/parts/angle/jgpart.h"

#include "model/parts/angle/groupjg.h"
#include "model/parts/mirror.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cctype>

char MirrorPosLetter(char letter, int mirType, bool keepFrontBack, bool keepLeftRight, char fallback)
{
    const char c = char(std::toupper(static_cast<unsigned char>(letter)));
    switch (c) {
    case 'T':
        return 'T';
    case 'Q':
        return keepFrontBack ? 'Q' : 'H';
    case 'H':
        return keepFrontBack ? 'H' : 'Q';
    case 'Z':
        return keepLeftRight ? 'Z' : 'Y';
    case 'Y':
        return keepLeftRight ? 'Y' : 'Z';
    case '1':
    case '2':
    case '3':
    case '4': {
        // Images of quadrants 1 to 4 under mirror types 1, 2 and 3.
        static const char kMap[3][4]
            = { { '2', '1', '4', '3' }, { '3', '4', '1', '2' }, { '4', '3', '2', '1' } };
        if (mirType < 1 || mirType > 3)
            return fallback;
        return kMap[mirType - 1][c - '1'];
    }
    default:
        return fallback;
    }
}

namespace {

// The stored partner handle of a mirror type (1 mirYHandle, 2 mirXHandle, 3 mirZHandle).
uint32_t StoredMir(const CJgPart& jg, int mirType)
{
    switch (mirType) {
    case 1:
        return jg.mirYHandle;
    case 2:
        return jg.mirXHandle;
    default:
        return jg.mirZHandle;
    }
}

// The slot (0 to 3) of the combined angle that holds the sub-angle's handle; -1 when none does.
int SonSlot(const CGroupJgPart& group, uint32_t h)
{
    for (int i = 0; i < 4; ++i) {
        if (group.sonJgHandle[i] == h)
            return i;
    }
    return -1;
}

// A rod between the two nodes, in either direction.
template <class T> bool JoinsNodes(const T& rod, const CNode* s, const CNode* e)
{
    return (rod.startNode == s && rod.endNode == e) || (rod.startNode == e && rod.endNode == s);
}

} // namespace

CJgPart* CJgPart::GetMirJg(int mirType)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower || !startNode || !endNode || mirType < 1 || mirType > 3)
        return nullptr;
    try {
        const bool son = classFlags & JG_CLASS_SON;
        const bool group = classFlags & JG_CLASS_GROUP;
        CGroupJgPart* owner = nullptr;
        if (son) {
            owner = tower->GroupJg.FromHandle(groupJgHandle);
            if (!owner)
                throw CPtrException();
            const uint32_t stored = StoredMir(*owner, mirType);
            CGroupJgPart* mirGroup = stored > kFirstHandle ? tower->GroupJg.FromHandle(stored) : nullptr;
            if (mirGroup) {
                const int slot = SonSlot(*owner, handle);
                return slot < 0 ? nullptr : tower->Jg.FromHandle(mirGroup->sonJgHandle[slot]);
            }
        } else if (!group) {
            // A combined angle's partner is a combined angle, never in the angle list: found by
            // its nodes below.
            const uint32_t stored = StoredMir(*this, mirType);
            if (stored > kFirstHandle) {
                if (CJgPart* mir = tower->Jg.FromHandle(stored))
                    return mir;
            }
        }

        // By the mirrored end nodes. The walks below do not move the lists' cursors.
        CNode* s = startNode->GetMirNode(mirType);
        CNode* e = endNode->GetMirNode(mirType);
        if (!s || !e)
            return nullptr;
        if (group) {
            for (CGroupJgPart& g : tower->GroupJg) {
                if (JoinsNodes(g, s, e))
                    return &g;
            }
            return nullptr;
        }
        if (son) {
            const int slot = SonSlot(*owner, handle);
            if (slot < 0)
                return nullptr;
            CJgPart* mirGroup = owner->GetMirJg(mirType);
            return mirGroup ? tower->Jg.FromHandle(static_cast<CGroupJgPart*>(mirGroup)->sonJgHandle[slot])
                            : nullptr;
        }
        for (CJgPart& jg : tower->Jg) {
            if (JoinsNodes(jg, s, e))
                return &jg;
        }
        return nullptr;
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return nullptr;
    }
}

void CJgPart::SyncMirProp(int unused)
{
    if (fatherJgHandle >= kFirstHandle)
        return; // a mirror copy passes nothing on
    SyncMirPropTo(mirXHandle, unused, 2);
    SyncMirPropTo(mirYHandle, unused, 1);
    SyncMirPropTo(mirZHandle, unused, 3);
}

void CJgPart::SyncMirPropTo(uint32_t h, int /*unused*/, int mirType)
{
    CTower* tower = CTower::GetCurTower();
    CPart* part = tower ? tower->FromHandle(h) : nullptr;
    if (!part)
        return;
    if (part->partType == PART_TYPE_NODE) {
        static_cast<CNode*>(part)->CopyMirProp(mirType);
    } else if (part->partType == PART_TYPE_ROD) {
        // Only angles take properties over; a bent angle has no source record of its own.
        CRodPart* rod = static_cast<CRodPart*>(part);
        if (!(rod->classFlags & JG_CLASS_BENT))
            static_cast<CJgPart*>(rod)->CopyMirProp(mirType);
    }
}

void CJgPart::CopyMirProp(int mirType)
{
    if (fatherJgHandle < kFirstHandle)
        return;
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    const char ownLetter = layer[2];

    if (bentJgHandle > kFirstHandle) {
        if (CHuoQuJgPart* bent = tower->HuoQuJg.FromHandle(bentJgHandle)) {
            bent->isModified = 1;
            bent->MarkModified();
        }
    }

    CRodPart* rod = tower->FromRodHandle(fatherJgHandle);
    CJgPart* source = rod && !(rod->classFlags & JG_CLASS_BENT) ? static_cast<CJgPart*>(rod) : nullptr;
    if (source && source != this) {
        CopyProperty(*source); // size, layer, connections, design choices, mirrored points
        const bool frontBackPartner = source->GetMirJg(1) == this;
        const bool leftRightPartner = source->GetMirJg(2) == this;
        layer[2] = MirrorPosLetter(layer[2], mirType, frontBackPartner, leftRightPartner, ownLetter);
        ClearCalFlags();
        CalPosition();
        DesignWingNormX();
        DesignWingNormY();
    }

    // A combined angle brings its sub-angles in line, with or without a source.
    if (classFlags & JG_CLASS_GROUP) {
        if (CGroupJgPart* group = tower->GroupJg.FromHandle(handle); group == this) {
            group->UpdateSonJgBasicInfo();
            group->UpdateSonJgPos();
            group->UpdateSonJgWingNorm();
        }
    }
}
