// CNode design links: clearing the design results at a node and spreading its configuration words.
#include "model/parts/node/node.h"

#include "model/parts/mirror.h"
#include "model/tower/tower.h"

#include <cstring>
#include <vector>

namespace {

// Deletes a rod from the tower: a bent angle by its segments (each with its attached plates
// when asked), a combined angle after its sub-angles, any other angle by itself. Every deletion
// goes through the tower, which tests the owner mask in client mode.
void DeleteRod(CTower& tower, uint32_t h, bool withAttachedPlates, bool withSubAngles)
{
    CRodPart* rod = tower.FromRodHandle(h);
    if (!rod)
        return;
    if (rod->classFlags & JG_CLASS_BENT) {
        // The segment handles are taken first: deleting one segment takes the bent angle with it.
        std::vector<uint32_t> segments;
        for (CJgPart* seg : static_cast<CHuoQuJgPart*>(rod)->segList) {
            if (seg)
                segments.push_back(uint32_t(seg->handle));
        }
        for (uint32_t s : segments) {
            CJgPart* seg = tower.Jg.FromHandle(s);
            if (!seg)
                continue;
            if (withAttachedPlates)
                seg->DeleteAttachPlanks();
            tower.DelHuoQuJgOfRod(s);
        }
        if (tower.HuoQuJg.FromHandle(h))
            tower.DelHuoQuJgOfRod(h); // a bent angle without segments
        return;
    }
    if (withSubAngles && (rod->classFlags & JG_CLASS_GROUP)) {
        uint32_t sons[4];
        std::memcpy(sons, static_cast<CJgPart*>(rod)->sonJgHandle, sizeof sons);
        for (uint32_t s : sons) {
            if (s >= kFirstHandle && tower.Jg.FromHandle(s))
                tower.DelHuoQuJgOfRod(s);
        }
    }
    tower.DelHuoQuJgOfRod(h);
}

void SetCfg(CPart* part, uint32_t cfg)
{
    if (part) {
        part->cfgWord = cfg;
        part->MarkModified();
    }
}

// The rod gets the word; a bent angle passes it on to its segments.
void SetRodCfg(CRodPart* rod, uint32_t cfg)
{
    SetCfg(rod, cfg);
    if (rod && (rod->classFlags & JG_CLASS_BENT)) {
        for (CJgPart* seg : static_cast<CHuoQuJgPart*>(rod)->segList)
            SetCfg(seg, cfg);
    }
}

} // namespace

int CNode::CopyProperty(const CNode& other)
{
    if (&other != this) {
        std::memcpy(layer, other.layer, sizeof layer);
        attachType = other.attachType;
        attachScale = other.attachScale;
        attachOffset = other.attachOffset;
        linkRec.segNo = other.linkRec.segNo;
        const CNodeLinkRec* from = &other.linkRec;
        for (CNodeLinkRec* to = &linkRec; to && from; to = to->next, from = from->next)
            to->cfgWord = from->cfgWord;
        cfgWord = other.cfgWord;
        MarkModified();
    }
    return UpdateShortJgCfg();
}

void CNode::ClearDesignResults()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    for (CNodeLinkRec* rec = &linkRec; rec; rec = rec->next) {
        CJoint* joint
            = rec->jointHandle >= kFirstHandle ? tower->Joint.FromHandle(rec->jointHandle) : nullptr;
        if (joint) {
            // Handles first: the deletions below must not run inside a walk of the joint's lists.
            std::vector<uint32_t> plates;
            for (const CJointPartKey& e : joint->plankList)
                plates.push_back(e.handle);
            std::vector<uint32_t> rods;
            for (const CJointPartKey& e : joint->jgList)
                rods.push_back(e.handle);
            for (uint32_t h : plates)
                DeleteTowerPlank(tower, h);
            for (uint32_t h : rods)
                DeleteRod(*tower, h, false, false);
            tower->SetModified(1);
        }
        // Every group forgets its design results, found or not; the joint and foot records
        // themselves stay.
        rec->jointHandle = 0;
        rec->footHandle = 0;
        for (uint32_t& h : rec->plankHandle)
            h = 0;
    }

    if (shortJgList) {
        std::vector<uint32_t> shortJgs(shortJgList->begin(), shortJgList->end());
        for (uint32_t h : shortJgs)
            DeleteRod(*tower, h, true, true);
        shortJgList->Empty();
    }
}

int CNode::UpdateShortJgCfg()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return 0;
    if (shortJgList) {
        for (uint32_t h : *shortJgList)
            SetRodCfg(tower->FromRodHandle(h), cfgWord);
    }
    for (CNodeLinkRec* rec = &linkRec; rec; rec = rec->next) {
        const uint32_t cfg = rec->cfgWord;
        for (uint32_t h : rec->plankHandle) {
            if (h > kFirstHandle)
                SetCfg(tower->Plank.FromHandle(h), cfg);
        }
        if (rec->footHandle > kFirstHandle) {
            if (CFootPlank* foot = tower->Foot.FromHandle(rec->footHandle)) {
                SetCfg(foot, cfg);
                for (uint32_t h : foot->plankList)
                    SetCfg(tower->Plank.FromHandle(h), cfg);
            }
        }
        if (rec->jointHandle > kFirstHandle) {
            if (CJoint* joint = tower->Joint.FromHandle(rec->jointHandle)) {
                SetCfg(joint, cfg);
                for (const CJointPartKey& e : joint->jgList)
                    SetRodCfg(tower->FromRodHandle(e.handle), cfg);
                for (const CJointPartKey& e : joint->plankList)
                    SetCfg(tower->Plank.FromHandle(e.handle), cfg);
            }
        }
    }
    return 1;
}
