// The segment number of what a command made, taken from what it was made from.
#include "model/tower/made_segments.h"

#include "model/tower/tower.h"

namespace {

// The segment number of the member with handle h: a plain or combined angle's own, a bent angle's
// first segment's; 0 for none.
int32_t RodSegNo(CTower& tower, uint32_t h)
{
    if (h < kFirstHandle)
        return 0;
    if (const CGroupJgPart* group = tower.GroupJg.FromHandle(h))
        return group->segNo;
    if (const CJgPart* jg = tower.Jg.FromHandle(h))
        return jg->segNo;
    if (CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(h)) {
        for (CJgPart* seg : bent->segList) {
            if (seg && seg->segNo > 0)
                return seg->segNo;
        }
    }
    return 0;
}

int32_t NodeSegNo(CTower& tower, uint32_t h)
{
    const CNode* node = h >= kFirstHandle ? tower.Node.FromHandle(h) : nullptr;
    return node ? node->linkRec.segNo : 0;
}

int32_t NodeSourceSegNo(CTower& tower, const CNode& node)
{
    if (const int32_t seg = RodSegNo(tower, node.fatherJgHandle); seg > 0)
        return seg;
    for (uint32_t h : node.attachJg) {
        if (const int32_t seg = RodSegNo(tower, h); seg > 0)
            return seg;
    }
    for (uint32_t h : node.attachNode) {
        if (const int32_t seg = NodeSegNo(tower, h); seg > 0)
            return seg;
    }
    return NodeSegNo(tower, node.fatherNodeHandle);
}

int32_t MemberSourceSegNo(const CJgPart& jg)
{
    if (jg.startNode && jg.startNode->linkRec.segNo > 0)
        return jg.startNode->linkRec.segNo;
    return jg.endNode ? jg.endNode->linkRec.segNo : 0;
}

// The nodes made without a segment take one; true when any did.
bool GiveNodes(CTower& tower, const std::function<bool(uint32_t)>& made)
{
    bool any = false;
    for (CNode& node : tower.Node) {
        if (!made(node.handle))
            continue;
        for (CNodeLinkRec* rec = &node.linkRec; rec; rec = rec->next) {
            if (rec->segNo > 0)
                continue;
            if (const int32_t seg = NodeSourceSegNo(tower, node); seg > 0) {
                rec->segNo = seg;
                any = true;
            }
        }
    }
    return any;
}

} // namespace

void GiveMadePartsTheirSegment(CTower& tower, const std::function<bool(uint32_t)>& made)
{
    // Nodes first (a member between new nodes takes theirs), then the members, then the nodes
    // again: a node made on a member that was made in the same command.
    GiveNodes(tower, made);
    for (CJgPart& jg : tower.Jg) {
        if (jg.segNo > 0 || jg.isVirtual || !made(jg.handle))
            continue;
        if (jg.classFlags != JG_CLASS_PLAIN && jg.classFlags != JG_CLASS_SEGMENT)
            continue;
        jg.segNo = MemberSourceSegNo(jg);
    }
    for (CGroupJgPart& group : tower.GroupJg) {
        if (group.segNo > 0 || group.isVirtual || !made(group.handle))
            continue;
        group.segNo = MemberSourceSegNo(group);
        if (group.segNo < 1)
            continue;
        for (int slot = 1; slot <= 4; ++slot) {
            if (CJgPart* son = group.SonJg(slot); son && son->segNo < 1)
                son->segNo = group.segNo;
        }
    }
    GiveNodes(tower, made);
}
