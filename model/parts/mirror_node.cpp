// CNode mirror partners: finding the mirror node of a type and passing properties to mirror copies.
#include "model/parts/node/node.h"

#include "model/parts/mirror.h"
#include "model/tower/tower.h"
#include "model/base/utilities.h"

#include <cmath>

namespace {

bool Coincide(const f3dPoint& a, const f3dPoint& b)
{
    const double dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) < 1e-9;
}

} // namespace

CNode* CNode::GetMirNode(int mirType)
{
    f3dPoint image;
    if (!MirPosPara(image, pos, mirType))
        return nullptr;
    if (Coincide(image, pos))
        return this; // on the mirror plane: its own image
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return nullptr;
    const uint32_t stored = mirType == 1 ? mirYHandle : mirType == 2 ? mirXHandle : mirZHandle;
    if (stored >= kFirstHandle) {
        if (CNode* mir = tower->Node.FromHandle(stored))
            return mir;
    }
    // The walk does not move the node list's cursor.
    for (CNode& node : tower->Node) {
        if (Coincide(node.pos, image))
            return &node;
    }
    return nullptr;
}

void CNode::SyncMirProp(int mode)
{
    if (fatherNodeHandle >= kFirstHandle)
        return; // a mirror copy passes nothing on
    if (mode == 2) {
        // Each mirror node's offset changes sign once, however many partners are stored: turning
        // it once per stored partner would give back the old sign with two of them.
        CTower* tower = CTower::GetCurTower();
        const uint32_t stored[3] = { mirXHandle, mirYHandle, mirZHandle };
        bool any = false;
        for (uint32_t h : stored)
            any = any || (tower && tower->FromHandle(h));
        if (any)
            TurnMirOffsets();
        return;
    }
    SyncMirPropTo(mirXHandle, mode, 2);
    SyncMirPropTo(mirYHandle, mode, 1);
    SyncMirPropTo(mirZHandle, mode, 3);
}

void CNode::SyncMirPropTo(uint32_t h, int mode, int mirType)
{
    CTower* tower = CTower::GetCurTower();
    CPart* part = tower ? tower->FromHandle(h) : nullptr;
    if (!part)
        return;
    if (mode == 2) {
        TurnMirOffsets();
    } else if (mode == 1) {
        if (part->partType == PART_TYPE_NODE) {
            static_cast<CNode*>(part)->CopyMirProp(mirType);
        } else if (part->partType == PART_TYPE_ROD) {
            CRodPart* rod = static_cast<CRodPart*>(part);
            if (!(rod->classFlags & JG_CLASS_BENT))
                static_cast<CJgPart*>(rod)->CopyMirProp(mirType);
        }
    }
}

void CNode::TurnMirOffsets()
{
    // A node on a mirror plane is its own image: its offset is the source's and is left alone. A
    // node that is the image of two types (found twice) turns once.
    CNode* turned[3] = { nullptr, nullptr, nullptr };
    for (int t = 1; t <= 3; ++t) {
        CNode* mir = GetMirNode(t);
        if (!mir || mir == this || mir == turned[0] || mir == turned[1])
            continue;
        mir->attachOffset *= -1.0;
        turned[t - 1] = mir;
    }
}

void CNode::CopyMirProp(int mirType)
{
    CTower* tower = CTower::GetCurTower();
    if (fatherNodeHandle < kFirstHandle || !tower)
        return;
    CNode* father = tower->Node.FromHandle(fatherNodeHandle);
    if (!father || father == this)
        return;
    const char ownLetter = layer[2];
    const double ownOffset = attachOffset;
    CopyProperty(*father);
    attachScale = father->attachScale;
    f3dPoint image;
    if (MirPosPara(image, father->pos, mirType))
        pos = image;
    reserved0 = 0;
    if (attachType >= NODE_ATTACH_OFFSET)
        attachOffset = ownOffset * father->attachOffset > 0 ? father->attachOffset : -father->attachOffset;
    CalPosition();
    const bool frontBackPartner = father->GetMirNode(1) == this;
    const bool leftRightPartner = father->GetMirNode(2) == this;
    layer[2] = MirrorPosLetter(layer[2], mirType, frontBackPartner, leftRightPartner, ownLetter);
}
