// CTower: the post-load fix-ups that hand leg words and segment numbers down from nodes to the parts designed
// there.
#include "model/tower/tower.h"

#include "platform/exceptions.h"

#include <set>
#include <vector>

namespace {

// A node's segment number is that of its first member group.
int32_t NodeSegNo(const CNode& node)
{
    return node.linkRec.segNo;
}

// The rod takes the word; a plain or combined angle also the segment number, a bent angle
// passes both to its segments.
void SetRodLegAndSeg(CTower& tower, CRodPart& rod, uint32_t word, int32_t segNo)
{
    rod.cfgWord = word;
    if (CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(rod.handle); bent == &rod) {
        for (CJgPart* seg : bent->segList) {
            if (seg) {
                seg->cfgWord = word;
                seg->segNo = segNo;
            }
        }
        return;
    }
    CJgPart* jg = tower.Jg.FromHandle(rod.handle);
    if (jg != &rod)
        jg = tower.GroupJg.FromHandle(rod.handle);
    if (jg == &rod)
        jg->segNo = segNo;
}

void SetPlateLegAndSeg(CPlankPart* plate, uint32_t word, int32_t segNo)
{
    if (!plate)
        return;
    plate->cfgWord = word;
    plate->segNo = segNo;
}

// The plates listed by handle in an attached-plate list; handles that name no plate are skipped.
void SetAttachedPlates(CTower& tower, CHandleList<uint32_t>* handles, uint32_t word, int32_t segNo)
{
    if (!handles)
        return;
    for (uint32_t h : *handles) {
        if (h > kFirstHandle)
            SetPlateLegAndSeg(tower.Plank.FromHandle(h), word, segNo);
    }
}

} // namespace

void CTower::SyncLegWordFromNodes()
{
    for (CNode& node : Node) {
        const uint32_t word = node.cfgWord;
        const int32_t segNo = NodeSegNo(node);
        for (CRodPart* rod = node.GetFirstShortJg(); rod; rod = node.GetNextShortJg())
            SetRodLegAndSeg(*this, *rod, word, segNo);
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            if (rec->jointHandle <= kFirstHandle)
                continue;
            CJoint* joint = Joint.FromHandle(rec->jointHandle);
            if (!joint)
                continue;
            joint->cfgWord = rec->cfgWord;
            for (CRodPart* rod = joint->GetFirstJg(); rod; rod = joint->GetNextJg())
                SetRodLegAndSeg(*this, *rod, word, segNo);
        }
    }
}

void CTower::RelinkHandleRefs()
{
    std::set<uint32_t> padsOfAngles; // pad plates that an angle's bolts give their segment
    for (CNode& node : Node) {
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            const uint32_t word = rec->cfgWord;
            const int32_t segNo = rec->segNo;
            if (CJoint* joint
                = rec->jointHandle > kFirstHandle ? Joint.FromHandle(rec->jointHandle) : nullptr) {
                for (CPlankPart* plate = joint->GetFirstPlank(); plate; plate = joint->GetNextPlank())
                    SetPlateLegAndSeg(plate, word, segNo);
            }
            for (uint32_t h : rec->plankHandle) {
                if (h > kFirstHandle)
                    SetPlateLegAndSeg(Plank.FromHandle(h), word, segNo);
            }
            if (rec->footHandle > kFirstHandle) {
                CFootPlank* foot = Foot.FromHandle(rec->footHandle);
                if (!foot) {
                    rec->footHandle = 0;
                    continue;
                }
                for (CPlankPart* plate = foot->GetFirstPlank(); plate; plate = foot->GetNextPlank())
                    SetPlateLegAndSeg(plate, word, segNo);
            }
        }
    }

    for (CJgPart& jg : Jg) {
        SetAttachedPlates(*this, jg.attachPlankList, jg.cfgWord, jg.segNo);
        if (!jg.lsRefList)
            continue;
        for (const CLsRef& ref : *jg.lsRefList) {
            if (!ref.pLs)
                throw CPtrException();
            const DIANQUAN_STRU& gasket = ref.pLs->gasket;
            if (gasket.gasketType == 1 && gasket.padHandle > kFirstHandle) {
                SetPlateLegAndSeg(Plank.FromHandle(gasket.padHandle), jg.cfgWord, jg.segNo);
                padsOfAngles.insert(gasket.padHandle);
            }
        }
    }

    for (CGroupJgPart& group : GroupJg)
        SetAttachedPlates(*this, group.attachPlankList, group.cfgWord, group.segNo);

    for (CPlankPart& plate : Plank)
        SetAttachedPlates(*this, plate.attachPlankList, plate.cfgWord, plate.segNo);

    // A pad plate under the bolts of a plate only (an end-connected ray standing off its plate)
    // takes that plate's, as the material tables count it: it kept the segment it was made in,
    // and the part drawings listed it in another segment than the bills.
    for (CPlankPart& plate : Plank) {
        if (!plate.lsRefList)
            continue;
        for (const CLsRef& ref : *plate.lsRefList) {
            if (!ref.pLs)
                continue;
            const DIANQUAN_STRU& gasket = ref.pLs->gasket;
            if (gasket.gasketType != 1 || gasket.padHandle <= kFirstHandle || padsOfAngles.count(gasket.padHandle))
                continue;
            if (CPlankPart* pad = Plank.FromHandle(gasket.padHandle); pad && pad != &plate)
                SetPlateLegAndSeg(pad, plate.cfgWord, plate.segNo);
        }
    }
}
