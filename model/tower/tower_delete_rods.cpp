// CTower: deleting what depends on an angle or a node, the design objects of a node, and whole rods.
#include "model/tower/tower.h"

#include "model/tower/tower_delete_support.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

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

// The bolts of the joint's plain angles and plates, the plates themselves, then the joint
// handle of the record. The joint itself stays in the joint list.
void DelJointDesign(CTower& tower, CNodeLinkRec& rec)
{
    if (rec.jointHandle < kFirstHandle)
        return;
    if (CJoint* joint = tower.Joint.FromHandle(rec.jointHandle)) {
        WorkStack rods;
        for (const CJointPartKey& entry : joint->jgList)
            rods.push_back(entry.handle);
        for (uint32_t h : rods) {
            CJgPart* jg = tower.Jg.FromHandle(h); // neither bent nor combined angles
            if (!jg || (jg->classFlags & (JG_CLASS_BENT | JG_CLASS_GROUP)))
                continue;
            WorkStack bolts;
            CollectBolts(jg->lsRefList, bolts);
            for (uint32_t b : bolts)
                tower.DelLsPart(b);
        }
        WorkStack plates;
        for (const CJointPartKey& entry : joint->plankList)
            plates.push_back(entry.handle);
        for (uint32_t h : plates) {
            CPlankPart* plate = tower.Plank.FromHandle(h);
            if (!plate)
                continue;
            WorkStack bolts;
            CollectBolts(plate->lsRefList, bolts);
            for (uint32_t b : bolts)
                tower.DelLsPart(b);
            RemovePlank(tower, h);
        }
    }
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
        const CLsPosPara& pos = bolt->posDesign;
        const bool designedOnRod = pos.datumJg1Handle == h || pos.datumJg2Handle == h
            || static_cast<uint32_t>(bolt->normDesign.hDatumPart) == h;
        if (designedOnRod || !HeldElsewhere(tower, bolt, rod))
            gone.push_back(bolt->handle);
        else if (bolt->throughThick > rod.GetThick())
            bolt->throughThick -= rod.GetThick();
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
        // A segment of a bent angle takes the bent angle with it; the other segments stay.
        if (jg->bentJgHandle > kFirstHandle)
            RemoveHuoQuJg(tower, jg->bentJgHandle);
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
    for (CJgPart& other : tower.Jg) {
        if (other.fatherJgHandle == h)
            Queue(other, rods);
    }
    for (CGroupJgPart& other : tower.GroupJg) {
        if (other.fatherJgHandle == h)
            Queue(other, rods);
    }
    while (!rods.empty()) {
        const uint32_t k = rods.back();
        rods.pop_back();
        tower.DispPartSet.DeleteByHandle(k);
        count += tower.DelJgPart(k);
        count += RemoveJg(tower, k);
        count += RemoveGroupJg(tower, k);
    }

    // Nodes on the angle: those made after it go, older ones only lose their father angle.
    WorkStack nodes;
    for (CNode& node : tower.Node) {
        if (node.fatherJgHandle == h) {
            node.fatherJgHandle = 0;
            if (node.handle > h)
                Queue(node, nodes);
        }
        if (node.attachJg[0] == h || node.attachJg[1] == h)
            Queue(node, nodes);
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
    for (CJgPart& jg : tower.Jg) {
        if (HasEndAt(jg, h))
            Queue(jg, rods);
    }
    for (CGroupJgPart& group : tower.GroupJg) {
        if (HasEndAt(group, h))
            Queue(group, rods);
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
    for (CNode& node : tower.Node) {
        if (node.fatherNodeHandle == h || node.attachNode[0] == h || node.attachNode[1] == h)
            Queue(node, nodes);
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
        RemoveHuoQuJg(*this, h);
        return 1;
    }
    if (GroupJg.FromHandle(h)) {
        RemoveGroupJg(*this, h);
        return 1;
    }
    return 0;
}
