// CTower: deleting bolts, plates (restoring split angles at a crossing node), joints and foot plates.
#include "model/tower/tower.h"

#include "model/parts/bolt/ls_washers.h"
#include "model/tower/tower_delete_support.h"
#include "model/tower/view_items.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>

using namespace vek::towerdel;

namespace {

// Plates being deleted further up: attached plates that list each other end the recursion here.
std::vector<uint32_t>& PlatesInProgress()
{
    static std::vector<uint32_t> plates;
    return plates;
}

class PlateInProgress {
public:
    explicit PlateInProgress(uint32_t h) { PlatesInProgress().push_back(h); }
    ~PlateInProgress() { PlatesInProgress().pop_back(); }
    PlateInProgress(const PlateInProgress&) = delete;
    PlateInProgress& operator=(const PlateInProgress&) = delete;
    static bool Contains(uint32_t h)
    {
        const auto& v = PlatesInProgress();
        return std::find(v.begin(), v.end(), h) != v.end();
    }
};

// The split angle's two pieces merge back into it: nodes on or attached to a piece move to it,
// it takes the pieces' outer end designs and their bolts, the pieces go, it is plain again.
void MergeSplitJg(CTower& tower, CJgPart& split)
{
    const uint32_t pieces[2] = { split.sonJgHandle[0], split.sonJgHandle[1] };
    auto isPiece = [&](uint32_t h) { return h >= kFirstHandle && (h == pieces[0] || h == pieces[1]); };
    CDeletionBatch* batch = CDeletionBatch::For(tower);
    for (CNode& node : tower.Node) {
        if (isPiece(node.fatherJgHandle)) {
            node.fatherJgHandle = split.handle;
            if (batch)
                batch->NoteFather(node, split.handle);
        }
    }
    for (uint32_t piece : pieces) {
        if (piece >= kFirstHandle)
            DelViewEntity(piece);
    }
    for (CNode& node : tower.Node) {
        for (uint32_t& attach : node.attachJg) {
            if (isPiece(attach)) {
                attach = split.handle;
                if (batch)
                    batch->NoteFather(node, split.handle);
            }
        }
    }
    if (CJgPart* first = pieces[0] >= kFirstHandle ? tower.Jg.FromHandle(pieces[0]) : nullptr) {
        split.SetStartPosPara(first->StartPosPara());
        split.startOddment = first->startOddment;
        split.startLink = first->startLink;
    }
    if (CJgPart* second = pieces[1] >= kFirstHandle ? tower.Jg.FromHandle(pieces[1]) : nullptr) {
        split.SetEndPosPara(second->EndPosPara());
        split.endOddment = second->endOddment;
        split.endLink = second->endLink;
    }
    for (uint32_t h : pieces) {
        CJgPart* piece = h >= kFirstHandle ? tower.Jg.FromHandle(h) : nullptr;
        if (!piece || !piece->lsRefList || !split.lsRefList)
            continue;
        for (const CLsRef& ref : *piece->lsRefList) {
            if (ref.pLs && !split.lsRefList->FromHandle(ref.pLs->handle)) {
                split.lsRefList->Append(ref.pLs, ref.GetFlagWord(), ref.attr1, ref.attr2);
                if (batch)
                    batch->NoteBoltHolder(ref.pLs->handle, { CDeletionBatch::Holder::jg, split.handle });
            }
        }
    }
    for (uint32_t piece : pieces) {
        if (piece < kFirstHandle)
            continue;
        tower.DispPartSet.DeleteByHandle(piece);
        RemoveJg(tower, piece);
    }
    split.sonJgHandle[0] = 0;
    split.sonJgHandle[1] = 0;
    split.classFlags = JG_CLASS_PLAIN;
    split.SetModified();
    AddViewRod(&split);
}

// A cross plate at the crossing of two angles: angles split there for the plate become whole.
void RestoreSplitJgs(CTower& tower, const CPlankPart& plate)
{
    CNode* node = tower.Node.FromHandle(plate.datumNodeHandle);
    if (!node || node->attachType != NODE_ATTACH_CROSS)
        return;
    for (int i = 0; i < 2; ++i) {
        const uint32_t attach = node->attachJg[i];
        if (!tower.Jg.FromHandle(attach)) {
            ShowMessage(FormatText("节点依附角钢0X%X丢失，可能已被删除！", attach));
            continue;
        }
        CJgPart* split = nullptr;
        for (CJgPart& jg : tower.Jg) {
            if (jg.sonJgHandle[0] == attach) {
                split = &jg;
                break;
            }
        }
        if (!split)
            return;
        if (split->classFlags == JG_CLASS_SPLIT)
            MergeSplitJg(tower, *split);
    }
}

bool IsPadOf(const CLsPart& bolt, uint32_t plate)
{
    return bolt.gasket.gasketType == 1 && bolt.gasket.padHandle >= kFirstHandle && bolt.gasket.padHandle == plate;
}

// Where along the bolt from its base point the pad's near face stands: the pad's material lies
// from its outline's level over its thickness along its normal (a pad 10 thick at level 0 whose
// normal runs against the bolt, its face 15 mm up the bolt, stands from 5 to 15: 5).
double PadOffsetAlong(const CLsPart& bolt, CPlankPart& pad)
{
    const f3dPoint& n = pad.ucs.axis_z;
    const double c = bolt.workNorm * n;
    if (std::fabs(c) < 1e-6)
        return 0;
    const double z0 = pad.vertexList.GetNodeNum() > 0 ? pad.vertexList[0].z : 0;
    const f3dPoint bottom = pad.ucs.origin + n * z0;
    const double s0 = ((bottom - bolt.basePos) * n) / c;
    const double s1 = ((bottom + n * pad.GetThick() - bolt.basePos) * n) / c;
    return std::max(0.0, std::min(s0, s1));
}

// A bolt through a pad plate that goes: it keeps joining the parts beyond the pad, with washers
// filling the gap the pad leaves where the pad stood; its grip passes the washers instead of the pad.
void LeavePad(CLsPart& bolt, CPlankPart& pad)
{
    bolt.gasket = DIANQUAN_STRU();
    double grip = bolt.throughThick - pad.GetThick();
    if (DesignWashersInGap(bolt, pad.GetThick(), PadOffsetAlong(bolt, pad)))
        grip += double(bolt.gasket.thick) * bolt.gasket.count;
    bolt.throughThick = std::max(0.0, grip);
    bolt.solidDirty = 1;
}

int DelPartSteps(CTower& tower, uint32_t h)
{
    CPlankPart* plate = tower.Plank.FromHandle(h);
    if (!plate)
        return 0;
    PlateInProgress guard(h);
    RestoreSplitJgs(tower, *plate);

    WorkStack attached;
    if ((plate = tower.Plank.FromHandle(h)) && plate->attachPlankList) {
        for (uint32_t a : *plate->attachPlankList)
            attached.push_back(a);
    }
    for (uint32_t a : attached) {
        if (!PlateInProgress::Contains(a))
            tower.DelPart(a);
    }

    WorkStack bolts;
    if ((plate = tower.Plank.FromHandle(h)))
        CollectBolts(plate->lsRefList, bolts);
    for (uint32_t b : bolts) {
        // The bolts of a pad plate join the parts it lies between: they stay with those.
        CLsPart* bolt = tower.Ls.FromHandle(b);
        if (bolt && plate && IsPadOf(*bolt, h))
            LeavePad(*bolt, *plate);
        else
            tower.DelLsPart(b);
    }
    return RemovePlank(tower, h);
}

// Bolt handles of a rod of a joint: a bent angle's are those of its segments.
void CollectRodBolts(CTower& tower, uint32_t h, WorkStack& bolts)
{
    if (CJgPart* jg = tower.Jg.FromHandle(h)) {
        CollectBolts(jg->lsRefList, bolts);
    } else if (CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(h)) {
        for (CJgPart* seg : bent->segList) {
            if (seg)
                CollectBolts(seg->lsRefList, bolts);
        }
    } else if (CGroupJgPart* group = tower.GroupJg.FromHandle(h)) {
        CollectBolts(group->lsRefList, bolts);
    }
}

} // namespace

int CTower::DelLsPart(uint32_t h)
{
    CLsPart* bolt = Ls.FromHandle(h);
    if (!bolt)
        return 0;
    int count = 0;
    auto fromJg = [&](CJgPart& jg) {
        if (jg.lsRefList && jg.lsRefList->DeleteByLsHandle(h)) {
            jg.SetModified();
            ++count;
        }
    };
    // Combined angles keep references of their own; none may outlive the bolt.
    auto fromGroup = [h](CGroupJgPart& group) {
        if (group.lsRefList && group.lsRefList->DeleteByLsHandle(h))
            group.SetModified();
    };
    auto fromPlate = [&](CPlankPart& plate) {
        if (plate.lsRefList && plate.lsRefList->DeleteByLsHandle(h)) {
            plate.isModified = 1; // to be redesigned
            SetModified(1);
            ++count;
        }
    };
    if (CDeletionBatch* batch = CDeletionBatch::For(*this)) {
        for (const CDeletionBatch::Holder& holder : batch->BoltHolders(h)) {
            if (holder.kind == CDeletionBatch::Holder::jg) {
                if (CJgPart* jg = Jg.FromHandle(holder.handle))
                    fromJg(*jg);
            } else if (holder.kind == CDeletionBatch::Holder::group) {
                if (CGroupJgPart* group = GroupJg.FromHandle(holder.handle))
                    fromGroup(*group);
            } else if (CPlankPart* plate = Plank.FromHandle(holder.handle)) {
                fromPlate(*plate);
            }
        }
    } else {
        for (CJgPart& jg : Jg)
            fromJg(jg);
        for (CGroupJgPart& group : GroupJg)
            fromGroup(group);
        for (CPlankPart& plate : Plank)
            fromPlate(plate);
    }
    // The pad plate goes with its last bolt; while another bolt passes it, it stays for that one.
    if (bolt->gasket.gasketType == 1 && bolt->gasket.padHandle > kFirstHandle) {
        const uint32_t pad = bolt->gasket.padHandle;
        CLsPart* other = nullptr;
        for (CLsPart& b : Ls) {
            if (&b != bolt && IsPadOf(b, pad)) {
                other = &b;
                break;
            }
        }
        if (!other)
            RemovePlank(*this, pad);
        else if (bolt->gasket.padMaster)
            other->gasket.padMaster = 1;
    }
    RemoveLs(*this, h);
    return count;
}

int CTower::DelPart(uint32_t h)
{
    try {
        return DelPartSteps(*this, h);
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return 0;
    }
}

int CTower::DelJoint(uint32_t h)
{
    CJoint* joint = Joint.FromHandle(h);
    if (!joint)
        return 0;
    if (CNode* node = Node.FromHandle(joint->baseNodeHandle)) {
        for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
            if (rec->jointHandle == h) {
                rec->jointHandle = 0;
                break;
            }
        }
    }
    WorkStack plates;
    for (const CJointPartKey& entry : joint->plankList)
        plates.push_back(entry.handle);
    for (uint32_t p : plates) {
        if (Plank.FromHandle(p))
            DelPart(p);
    }

    WorkStack rods;
    if ((joint = Joint.FromHandle(h))) {
        for (const CJointPartKey& entry : joint->jgList)
            rods.push_back(entry.handle);
    }
    WorkStack bolts;
    for (uint32_t r : rods) {
        if (!FromRodHandle(r))
            continue;
        CollectRodBolts(*this, r, bolts);
        DelRodPart(r);
    }
    for (uint32_t b : bolts)
        DelLsPart(b);
    RemoveJoint(*this, h);
    return 1;
}

int CTower::DelFootPlank(uint32_t h)
{
    CFootPlank* foot = Foot.FromHandle(h);
    if (!foot)
        return 0;
    if (CNode* node = Node.FromHandle(foot->baseNodeHandle)) {
        for (CNodeLinkRec* rec = &node->linkRec; rec; rec = rec->next) {
            if (rec->footHandle == h)
                rec->footHandle = 0;
        }
    }
    foot->DeletePlanks();
    RemoveFoot(*this, h);
    return 1;
}
