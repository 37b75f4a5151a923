// CTower: deleting what depends on an angle or a node, the design objects of a node, and whole rods.
#include "model/tower/tower.h"

#include "model/tower/tower_delete_support.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

using namespace vek::towerdel;

namespace {

// Queues a part unless a cascade has queued it before.
void Queue(CPart& part, WorkStack& stack)
{
    int32_t& mark = DeletionMark(part);
    if (mark)
        return;
    mark = 1;
    stack.push_back(part.handle);
}

bool HasEndAt(const CJgPart& jg, uint32_t node)
{
    if (!jg.startNode || !jg.endNode)
        return false;
    return jg.startNode->handle == node || jg.endNode->handle == node;
}

// Another member ending at the node that can be its father angle when the angle h goes: a plain
// angle first (a main member before the others), else a combined angle; 0 when none ends there.
uint32_t OtherFatherAt(CTower& tower, uint32_t node, uint32_t h)
{
    if (CDeletionBatch* batch = CDeletionBatch::For(tower)) {
        uint32_t found = 0;
        uint32_t group = 0;
        for (CJgPart* rod : batch->RodsEndingAt(node)) {
            if (rod->handle == h || !HasEndAt(*rod, node))
                continue;
            if (tower.GroupJg.FromHandle(rod->handle) == rod) {
                if (!group)
                    group = rod->handle;
                continue;
            }
            if (rod->classFlags & JG_CLASS_SON)
                continue;
            if (rod->layer[1] == 'Z')
                return rod->handle;
            if (!found)
                found = rod->handle;
        }
        return found ? found : group;
    }
    uint32_t found = 0;
    for (CJgPart& jg : tower.Jg) {
        if (jg.handle == h || (jg.classFlags & JG_CLASS_SON) || !HasEndAt(jg, node))
            continue;
        if (jg.layer[1] == 'Z')
            return jg.handle;
        if (!found)
            found = jg.handle;
    }
    if (found)
        return found;
    for (CGroupJgPart& group : tower.GroupJg) {
        if (group.handle != h && HasEndAt(group, node))
            return group.handle;
    }
    return 0;
}

// The joint designed at the node goes whole: its plates, its splice angles (which stand for the
// joint alone and would float in space with a part number) and their bolts, then the joint; the
// record's joint handle becomes 0.
void DelJointDesign(CTower& tower, CNodeLinkRec& rec)
{
    if (rec.jointHandle < kFirstHandle)
        return;
    const uint32_t joint = rec.jointHandle;
    if (tower.Joint.FromHandle(joint))
        tower.DelJoint(joint);
    rec.jointHandle = 0;
}

// Joints, plates and foot plates designed at the node h.
void DelNodeDesign(CTower& tower, uint32_t h)
{
    CNode* node = tower.Node.FromHandle(h);
    if (!node)
        return;
    for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
        DelJointDesign(tower, *rec);
        for (uint32_t& plate : rec->plankHandle) {
            if (plate >= kFirstHandle && tower.Plank.FromHandle(plate))
                tower.DelPart(plate);
            if (plate >= kFirstHandle)
                plate = 0;
        }
    }
    WorkStack feet;
    for (const CFootPlank& foot : tower.Foot) {
        if (foot.baseNodeHandle == h)
            feet.push_back(foot.handle);
    }
    for (uint32_t f : feet) {
        if (CFootPlank* foot = tower.Foot.FromHandle(f))
            foot->DeletePlanks();
        RemoveFoot(tower, f);
    }
}

// Other parts hold the bolt besides the rod.
bool HeldElsewhere(CTower& tower, const CLsPart* bolt, const CJgPart& rod)
{
    auto holds = [bolt](CLsRefList* refs) {
        if (!refs)
            return false;
        for (const CLsRef& ref : *refs) {
            if (ref.pLs == bolt)
                return true;
        }
        return false;
    };
    if (CDeletionBatch* batch = CDeletionBatch::For(tower)) {
        for (const CDeletionBatch::Holder& holder : batch->BoltHolders(bolt->handle)) {
            CJgPart* part = holder.kind == CDeletionBatch::Holder::jg ? tower.Jg.FromHandle(holder.handle)
                : holder.kind == CDeletionBatch::Holder::group ? tower.GroupJg.FromHandle(holder.handle)
                                                               : nullptr;
            if (part && part != &rod && holds(part->lsRefList))
                return true;
            if (holder.kind == CDeletionBatch::Holder::plate) {
                CPlankPart* plate = tower.Plank.FromHandle(holder.handle);
                if (plate && holds(plate->lsRefList))
                    return true;
            }
        }
        return false;
    }
    for (CJgPart& jg : tower.Jg) {
        if (&jg != &rod && holds(jg.lsRefList))
            return true;
    }
    for (CGroupJgPart& group : tower.GroupJg) {
        if (&group != &rod && holds(group.lsRefList))
            return true;
    }
    for (CPlankPart& plate : tower.Plank) {
        if (holds(plate.lsRefList))
            return true;
    }
    return false;
}

// A bolt that stays when the rod goes: where the rod's leg it passes was the first part under its
// base point, the base point moves over the leg's thickness to the next part, so that the bolt
// still starts where its grip does.
void MoveBaseOffRod(CLsPart& bolt, CJgPart& rod)
{
    const f3dPoint w = bolt.workNorm;
    const f3dPoint nx = rod.GetWingNormX(), ny = rod.GetWingNormY();
    const f3dPoint n = std::fabs(w * nx) >= std::fabs(w * ny) ? nx : ny;
    const double along = w * n;
    if (std::fabs(along) < 1e-6)
        return;
    // The leg lies between its outer face, through the ridge, and the inner face t below it.
    const double outer = ((rod.GetStartPos() - bolt.basePos) * n) / along;
    const double inner = ((rod.GetStartPos() - bolt.basePos) * n - rod.GetThick()) / along;
    const double nearFace = std::min(outer, inner), farFace = std::max(outer, inner);
    if (std::fabs(nearFace) > 0.5)
        return;
    bolt.SetBasePoint(bolt.basePos + w * farFace);
}

// A bent angle that goes leaves its segments plain angles, as breaking it up does: none stays
// marked as the segment of a bent angle that is gone.
void RemoveBent(CTower& tower, uint32_t h)
{
    CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(h);
    if (!bent || !MayRemove(tower, *bent))
        return;
    bent->ClearSegDesign();
    RemoveHuoQuJg(tower, h);
}

// The bolts of a rod that goes: those placed or turned by it, and those no other part holds, go
// with it; the others stay in the parts they join, gripping them without the rod.
void DropRodBolts(CTower& tower, CJgPart& rod)
{
    if (!rod.lsRefList || !MayRemove(tower, rod))
        return;
    const uint32_t h = rod.handle;
    WorkStack gone;
    for (const CLsRef& ref : *rod.lsRefList) {
        CLsPart* bolt = ref.pLs;
        if (!bolt)
            throw CPtrException();
        const CLsPosPara& pos = bolt->PosDesign();
        const bool designedOnRod = pos.datumJg1Handle == h || pos.datumJg2Handle == h
            || static_cast<uint32_t>(bolt->NormDesign().hDatumPart) == h;
        if (designedOnRod || !HeldElsewhere(tower, bolt, rod))
            gone.push_back(bolt->handle);
        else if (bolt->throughThick > rod.GetThick()) {
            bolt->throughThick -= rod.GetThick();
            MoveBaseOffRod(*bolt, rod);
        }
    }
    for (uint32_t b : gone)
        tower.DelLsPart(b);
}

int DelJgPartSteps(CTower& tower, uint32_t h, int& count)
{
    tower.DispPartSet.DeleteByHandle(h);
    if (CJgPart* rod = tower.Jg.FromHandle(h))
        DropRodBolts(tower, *rod);
    else if (CGroupJgPart* group = tower.GroupJg.FromHandle(h))
        DropRodBolts(tower, *group);
    CJgPart* jg = tower.Jg.FromHandle(h);
    if (jg) {
        if (tower.m_pEditPart == jg)
            tower.m_pEditPart = nullptr;
        // A segment of a bent angle takes the bent angle with it; the other segments stay, as
        // plain angles again.
        if (jg->bentJgHandle > kFirstHandle)
            RemoveBent(tower, jg->bentJgHandle);
    } else {
        CGroupJgPart* group = tower.GroupJg.FromHandle(h);
        if (!group)
            return 0;
        if (tower.m_pEditPart == group)
            tower.m_pEditPart = nullptr;
        uint32_t sons[4];
        for (int i = 0; i < 4; ++i)
            sons[i] = group->sonJgHandle[i];
        for (uint32_t son : sons) {
            if (son <= kFirstHandle)
                continue;
            tower.DelJgPart(son);
            RemoveJg(tower, son);
        }
    }

    // Mirror copies made from the angle.
    WorkStack rods;
    CDeletionBatch* batch = CDeletionBatch::For(tower);
    if (batch) {
        for (CJgPart* other : batch->MirrorCopiesOf(h)) {
            if (other->fatherJgHandle == h)
                Queue(*other, rods);
        }
    } else {
        for (CJgPart& other : tower.Jg) {
            if (other.fatherJgHandle == h)
                Queue(other, rods);
        }
        for (CGroupJgPart& other : tower.GroupJg) {
            if (other.fatherJgHandle == h)
                Queue(other, rods);
        }
    }
    while (!rods.empty()) {
        const uint32_t k = rods.back();
        rods.pop_back();
        tower.DispPartSet.DeleteByHandle(k);
        count += tower.DelJgPart(k);
        count += RemoveJg(tower, k);
        count += RemoveGroupJg(tower, k);
    }

    // An end projected onto a line through the angle (the pieces of a member cut in pieces lie on
    // the line from the first piece to the last) keeps the ridge point it has: without the angle
    // the line is gone, and the data check named the end for want of it.
    auto keepEnds = [h](CJgPart& other) {
        for (int end = 0; end < 2; ++end) {
            const CJgPosPara& para = end == 0 ? other.StartPosPara() : other.EndPosPara();
            if ((para.ridgeStyle == JG_RIDGE_LINE_PROJ || para.ridgeStyle == JG_RIDGE_LINE_FLAT)
                && (para.lineStartJgHandle == h || para.lineEndJgHandle == h))
                (end == 0 ? other.EditStartPosPara() : other.EditEndPosPara()).ridgeStyle = JG_RIDGE_SPECIFIED;
        }
    };
    if (batch) {
        for (CJgPart* other : batch->EndsOnLineOf(h)) {
            if (other->handle != h)
                keepEnds(*other);
        }
    } else {
        for (CJgPart& other : tower.Jg) {
            if (other.handle != h)
                keepEnds(other);
        }
        for (CGroupJgPart& other : tower.GroupJg) {
            if (other.handle != h)
                keepEnds(other);
        }
    }

    // Nodes on the angle: those made after it go, older ones lose it as their father angle and take
    // another member ending there, if any (without a father the node fails the data check).
    WorkStack nodes;
    auto onRod = [&](CNode& node) {
        if (node.fatherJgHandle == h) {
            node.fatherJgHandle = 0;
            if (node.handle > h)
                Queue(node, nodes);
            else if ((node.fatherJgHandle = OtherFatherAt(tower, node.handle, h)) && batch)
                batch->NoteFather(node, node.fatherJgHandle);
        }
        if (node.attachJg[0] == h || node.attachJg[1] == h)
            Queue(node, nodes);
    };
    if (batch) {
        for (CNode* node : batch->NodesOnRod(h))
            onRod(*node);
    } else {
        for (CNode& node : tower.Node)
            onRod(node);
    }
    while (!nodes.empty()) {
        const uint32_t n = nodes.back();
        nodes.pop_back();
        tower.DispNodeSet.DeleteByHandle(n);
        count += tower.DelNode(n);
        count += RemoveNode(tower, n);
    }
    return count;
}

int DelNodeSteps(CTower& tower, uint32_t h, int& count)
{
    tower.DispNodeSet.DeleteByHandle(h);

    WorkStack rods;
    CDeletionBatch* batch = CDeletionBatch::For(tower);
    if (batch) {
        for (CJgPart* rod : batch->RodsEndingAt(h)) {
            if (HasEndAt(*rod, h))
                Queue(*rod, rods);
        }
    } else {
        for (CJgPart& jg : tower.Jg) {
            if (HasEndAt(jg, h))
                Queue(jg, rods);
        }
        for (CGroupJgPart& group : tower.GroupJg) {
            if (HasEndAt(group, h))
                Queue(group, rods);
        }
    }
    while (!rods.empty()) {
        const uint32_t k = rods.back();
        rods.pop_back();
        count += tower.DelJgPart(k);
        tower.DispPartSet.DeleteByHandle(k);
        count += RemoveJg(tower, k);
        count += RemoveGroupJg(tower, k);
    }

    WorkStack nodes;
    auto onNode = [&](CNode& node) {
        if (node.fatherNodeHandle == h || node.attachNode[0] == h || node.attachNode[1] == h)
            Queue(node, nodes);
    };
    if (batch) {
        for (CNode* node : batch->NodesOnNode(h))
            onNode(*node);
    } else {
        for (CNode& node : tower.Node)
            onNode(node);
    }
    while (!nodes.empty()) {
        const uint32_t n = nodes.back();
        nodes.pop_back();
        count += tower.DelNode(n);
        tower.DispNodeSet.DeleteByHandle(n);
        count += RemoveNode(tower, n);
    }

    DelNodeDesign(tower, h);
    return count;
}

} // namespace

int CTower::DelJgPart(uint32_t h)
{
    int count = 0;
    try {
        return DelJgPartSteps(*this, h, count);
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return count;
    }
}

int CTower::DelNode(uint32_t h)
{
    int count = 0;
    try {
        return DelNodeSteps(*this, h, count);
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return count;
    }
}

int CTower::DelRodPart(uint32_t h)
{
    // The list the rod lives in decides its kind.
    if (Jg.FromHandle(h)) {
        DelJgPart(h);
        RemoveJg(*this, h);
        return 1;
    }
    if (HuoQuJg.FromHandle(h)) {
        RemoveBent(*this, h);
        return 1;
    }
    if (GroupJg.FromHandle(h)) {
        RemoveGroupJg(*this, h);
        return 1;
    }
    return 0;
}
