// CNode: construction, copying, short angles, member groups and the node's data check.
#include "model/parts/node/node.h"

#include "model/base/bitword.h"
#include "model/tower/tower.h"

namespace {

// The index is the attach type, so the order must follow the NODE_ATTACH_ values. A new type needs
// its text here and a higher bound in NodeAttachTypeText.
const char* const kAttachTexts[] = {
    " 0-坐标无任何依赖的节点",
    " 1-角钢上X坐标值不变点",
    " 2-角钢上Y坐标值不变点",
    " 3-角钢上Z坐标值不变点",
    " 4-两角钢交叉交点",
    " 5-角钢上的比例等分点",
    " 6-沿角钢与某节点等高的节点",
    " 7-沿角钢自某节点的偏移点",
    " 8-沿角钢自某节点的垂直偏移点",
    " 9-基准面上XY坐标值不变点",
    "10-基准面上YZ坐标值不变点",
    "11-基准面上XZ坐标值不变点",
};

} // namespace

const char* NodeAttachTypeText(int type)
{
    return type >= 0 && type <= 11 ? kAttachTexts[type] : nullptr;
}

CNode::CNode()
    : shortJgList(nullptr)
    , skipSegCheck(0)
    , fatherNodeHandle(0)
    , fatherJgHandle(0)
    , mirYHandle(0)
    , mirXHandle(0)
    , mirZHandle(0)
    , nodeNo(0)
    , wingXOffsetStyle(0)
    , wingYOffsetStyle(0)
    , wingXOffsetDist(0)
    , wingYOffsetDist(0)
    , attachType(0)
    , attachScale(0)
    , attachOffset(0)
    , datumPlaneHandle(0)
    , attachNode {}
    , attachJg {}
{
    partType = PART_TYPE_NODE;
    // The record's own default word is 0, which no bit test in GetModuleRec can match, so the
    // embedded group starts with the node's word.
    linkRec.cfgWord = cfgWord;
}

CNode::~CNode()
{
    FreeLinkChain();
    // The list holds only handles; the rods they name belong to the tower and stay.
    delete shortJgList;
}

void CNode::FreeLinkChain()
{
    // Starts behind the embedded record, which is a member and must not be deleted.
    CNodeLinkRec* rec = linkRec.next;
    while (rec) {
        CNodeLinkRec* next = rec->next;
        delete rec;
        rec = next;
    }
    linkRec.next = nullptr;
}

CNode& CNode::CopyFrom(const CNode& other)
{
    // Copying onto itself would free the chain and empty the list before they are read.
    if (&other == this)
        return *this;
    static_cast<CPart&>(*this) = static_cast<const CPart&>(other);
    pos = other.pos;
    skipSegCheck = other.skipSegCheck;
    fatherNodeHandle = other.fatherNodeHandle;
    fatherJgHandle = other.fatherJgHandle;
    mirYHandle = other.mirYHandle;
    mirXHandle = other.mirXHandle;
    mirZHandle = other.mirZHandle;
    nodeNo = other.nodeNo;
    wingXOffsetStyle = other.wingXOffsetStyle;
    wingYOffsetStyle = other.wingYOffsetStyle;
    wingXOffsetDist = other.wingXOffsetDist;
    wingYOffsetDist = other.wingYOffsetDist;
    attachType = other.attachType;
    attachScale = other.attachScale;
    attachOffset = other.attachOffset;
    datumPlaneHandle = other.datumPlaneHandle;
    for (int i = 0; i < 2; ++i) {
        attachNode[i] = other.attachNode[i];
        attachJg[i] = other.attachJg[i];
    }

    FreeLinkChain();
    linkRec = other.linkRec;
    // The assignment also copied the other node's chain pointer. Left in place, both nodes would
    // own the same records and delete them twice.
    linkRec.next = nullptr;
    CNodeLinkRec* tail = &linkRec;
    for (const CNodeLinkRec* rec = other.linkRec.next; rec; rec = rec->next) {
        tail->next = new CNodeLinkRec(*rec);
        tail = tail->next;
        // The copied record still points into the source's chain. Cutting it at once keeps this
        // chain separate even if the next allocation throws.
        tail->next = nullptr;
    }

    // Emptied even when the other node has no short angles, so no old handles survive the copy.
    if (shortJgList)
        shortJgList->Empty();
    if (other.shortJgList && other.shortJgList->GetNodeNum()) {
        if (!shortJgList)
            shortJgList = new CHandleList<uint32_t>();
        for (uint32_t h : *other.shortJgList)
            shortJgList->Append(h);
    }
    return *this;
}

int CNode::GetShortJgCount() const
{
    return shortJgList ? shortJgList->GetNodeNum() : 0;
}

int CNode::AppendShortJg(uint32_t handle)
{
    if (handle <= kFirstHandle)
        return 0;
    if (!shortJgList)
        shortJgList = new CHandleList<uint32_t>();
    shortJgList->Append(handle);
    return 1;
}

int CNode::DeleteShortJg(uint32_t handle)
{
    // Only a handle held here reaches the tower, so a rod that is not attached to this node is
    // never deleted through it. Of duplicate entries one goes and the others stay.
    if (!shortJgList || !shortJgList->DeleteByHandle(handle))
        return 0;
    CTower* tower = CTower::GetCurTower();
    return tower ? tower->DelHuoQuJgOfRod(handle) : 0;
}

CRodPart* CNode::ResolveShortJg(uint32_t* entry)
{
    CTower* tower = CTower::GetCurTower();
    while (entry) {
        CRodPart* rod = tower ? tower->FromRodHandle(*entry) : nullptr;
        if (rod)
            return rod;
        // The rod is gone: drop its handle. Deleting the head leaves the cursor on the new
        // head, deleting any other entry leaves it on the entry before.
        const bool wasHead = shortJgList->GetByIndex(0) == entry;
        // With entries A, B, C and B gone, the cursor falls back to A and GetNext gives C. With A
        // gone it already stands on B, and GetNext would skip B untested.
        shortJgList->DeleteCursor();
        entry = wasHead ? shortJgList->GetCursor() : shortJgList->GetNext();
    }
    return nullptr;
}

CRodPart* CNode::GetFirstShortJg()
{
    return shortJgList ? ResolveShortJg(shortJgList->GetFirst()) : nullptr;
}

CRodPart* CNode::GetNextShortJg()
{
    // Continues from the list's cursor, so a second walk over the same node's list inside the
    // first disturbs it.
    return shortJgList ? ResolveShortJg(shortJgList->GetNext()) : nullptr;
}

CNodeLinkRec* CNode::GetCurModuleRec()
{
    const uint32_t bodyBit = CTower::ActiveLegWord(0);
    for (CNodeLinkRec* rec = &linkRec; rec; rec = rec->next) {
        if (rec->cfgWord & bodyBit)
            return rec;
    }
    // Unlike GetModuleRec, this never gives null, so the result may belong to a group that does
    // not serve the active body.
    return &linkRec;
}

CNodeLinkRec* CNode::GetModuleRec(int32_t n)
{
    const uint32_t bit = NumToBit(n);
    for (CNodeLinkRec* rec = &linkRec; rec; rec = rec->next) {
        if (rec->cfgWord & bit)
            return rec;
    }
    return nullptr;
}

CNodeLinkRec* CNode::AppendModuleRec(int32_t n)
{
    // A repeated call for the same n gives the existing group and adds nothing.
    if (CNodeLinkRec* rec = GetModuleRec(n))
        return rec;
    CNodeLinkRec* tail = &linkRec;
    while (tail->next)
        tail = tail->next;
    tail->next = new CNodeLinkRec();
    // The new group serves n alone; its joint, foot and plate handles start at 0.
    tail->next->cfgWord = NumToBit(n);
    return tail->next;
}

int32_t CNode::GetModuleRecCount() const
{
    int32_t count = 0;
    for (const CNodeLinkRec* rec = &linkRec; rec; rec = rec->next)
        ++count;
    return count;
}

int CNode::CheckData() const
{
    CTower* tower = CTower::GetCurTower();
    auto rodExists = [tower](uint32_t h) { return tower && tower->FromRodHandle(h) != nullptr; };
    auto nodeExists = [tower](uint32_t h) { return tower && tower->Node.FromHandle(h) != nullptr; };
    // Tested before the attach type, so a missing father rod gives -2 for every type, 0 included,
    // and hides later faults. Without a tower no rod resolves, and the result is also -2.
    if (!rodExists(fatherJgHandle))
        return -2;
    switch (attachType) {
    case NODE_ATTACH_X_ON_LINE:
    case NODE_ATTACH_Y_ON_LINE:
    case NODE_ATTACH_Z_ON_LINE:
    case NODE_ATTACH_SCALE:
        // These types need both end nodes of their line; one missing is enough for -3.
        if (!nodeExists(attachNode[0]) || !nodeExists(attachNode[1]))
            return -3;
        break;
    case NODE_ATTACH_CROSS:
        if (!rodExists(attachJg[0]) || !rodExists(attachJg[1]))
            return -4;
        break;
    case NODE_ATTACH_SAME_Z:
    case NODE_ATTACH_OFFSET:
    case NODE_ATTACH_VERT_OFFSET:
        // One rod and one node are needed here, both from slot 0; slot 1 is not tested.
        if (!rodExists(attachJg[0]) || !nodeExists(attachNode[0]))
            return -5;
        break;
    case NODE_ATTACH_PLANE_XY:
    case NODE_ATTACH_PLANE_YZ:
    case NODE_ATTACH_PLANE_XZ:
        if (!tower || !tower->DatumPlane.FromHandle(datumPlaneHandle))
            return -6;
        break;
    // Type 0 depends on nothing further, and an unknown type passes as well.
    default:
        break;
    }
    return 0;
}

CString NodeCheckMessage(int code, uint32_t handle)
{
    const char* format = nullptr;
    switch (code) {
    case -1:
        format = "0X%X节点附加短角钢链表有误!\n";
        break;
    case -2:
        format = "0X%X节点缺少节点父角钢,数据有误!\n";
        break;
    case -3:
        format = "0X%X节点缺少依附节点,数据有误!\n";
        break;
    case -4:
        format = "0X%X节点缺少依附角钢,数据有误!\n";
        break;
    case -5:
        format = "0X%X节点缺少依附节点或角钢,数据有误!\n";
        break;
    case -6:
        format = "0X%X节点缺少依附平面,数据有误!\n";
        break;
    default:
        // Returning here keeps a null format from reaching Format below.
        return CString();
    }
    CString text;
    // The handle prints in upper-case hexadecimal: 43 appears as 0X2B.
    text.Format(format, handle);
    return text;
}
