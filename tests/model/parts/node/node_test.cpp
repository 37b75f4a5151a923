// CNode: defaults, short angles, member groups, copying and the data check.
#include "model/base/bitword.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Reads the raw handles without resolving them, so unlike the GetFirstShortJg walk it shows
// missing parts and duplicates and leaves the list unchanged.
std::vector<uint32_t> ShortHandles(const CNode& node)
{
    std::vector<uint32_t> handles;
    if (node.shortJgList)
        for (uint32_t h : *node.shortJgList)
            handles.push_back(h);
    return handles;
}

TEST(Node, NewNodeDefaults)
{
    CTower tower;
    // Set before the node is added, because the node and its embedded group both take their
    // cfgWord from the active module at that moment.
    tower.GetActiveModule()->cfgWord = 2;
    CNode* node = tower.Node.Add(true);
    EXPECT_EQ(node->partType, PART_TYPE_NODE);
    EXPECT_EQ(node->permission, 0x80000000u);
    EXPECT_EQ(node->cfgWord, 2u);
    EXPECT_EQ(node->linkRec.cfgWord, 2u);
    EXPECT_EQ(node->linkRec.next, nullptr);
    EXPECT_EQ(node->statMatCoef, 1);
    EXPECT_EQ(node->reserved2, 1);
    EXPECT_EQ(node->reserved0, 0);
    EXPECT_EQ(node->attachType, 0);
    EXPECT_EQ(node->pos, f3dPoint(0, 0, 0));
    EXPECT_EQ(node->shortJgList, nullptr); // made with the first short angle
    EXPECT_EQ(node->GetShortJgCount(), 0);
    EXPECT_EQ(node->modifiedFlag, &tower.m_bModified);
}

TEST(Node, AttachTypeTexts)
{
    EXPECT_STREQ(NodeAttachTypeText(0), " 0-坐标无任何依赖的节点");
    EXPECT_STREQ(NodeAttachTypeText(4), " 4-两角钢交叉交点");
    EXPECT_STREQ(NodeAttachTypeText(11), "11-基准面上XZ坐标值不变点");
    // Valid types run from 0 to 11; on either side the result is null rather than an empty text,
    // so a caller has to test it before printing.
    EXPECT_EQ(NodeAttachTypeText(12), nullptr);
    EXPECT_EQ(NodeAttachTypeText(-1), nullptr);
}

TEST(Node, AppendShortJgRefusesHandlesUpTo0x20)
{
    CNode node;
    EXPECT_EQ(node.AppendShortJg(0x20), 0);
    EXPECT_EQ(node.AppendShortJg(0x1F), 0);
    EXPECT_EQ(node.AppendShortJg(0x21), 1);
    EXPECT_EQ(node.AppendShortJg(0x21), 1); // no duplicate test
    EXPECT_EQ(ShortHandles(node), (std::vector<uint32_t> { 0x21, 0x21 }));
}

// The short-angle list is made with the first short angle: a node without one counts, walks,
// deletes and copies as a node with an empty list, and makes none on the way.
TEST(Node, ShortJgListMadeWithTheFirstShortAngle)
{
    CNode node;
    EXPECT_EQ(node.AppendShortJg(0x20), 0);
    EXPECT_EQ(node.shortJgList, nullptr);
    EXPECT_EQ(node.GetShortJgCount(), 0);
    EXPECT_EQ(node.GetFirstShortJg(), nullptr);
    // Asking for the next rod without a list, or without a successful first call, must give null
    // and not touch a list that does not exist.
    EXPECT_EQ(node.GetNextShortJg(), nullptr);
    EXPECT_EQ(node.DeleteShortJg(0x21), 0);
    CNode copy;
    copy.CopyFrom(node);
    EXPECT_EQ(copy.shortJgList, nullptr);

    EXPECT_EQ(node.AppendShortJg(0x21), 1);
    ASSERT_NE(node.shortJgList, nullptr);
    // The copy now needs a list and makes its own; sharing the source's pointer would let a change
    // to one node alter the other.
    copy.CopyFrom(node);
    ASSERT_NE(copy.shortJgList, nullptr);
    EXPECT_NE(copy.shortJgList, node.shortJgList);
    EXPECT_EQ(ShortHandles(copy), (std::vector<uint32_t> { 0x21 }));
    // Copying from a node without a list must empty the existing one, so the old 0x21 does not
    // survive.
    copy.CopyFrom(CNode());
    EXPECT_EQ(copy.GetShortJgCount(), 0);
}

TEST(Node, ShortJgWalkDropsHandlesThatNoLongerResolve)
{
    CTower tower;
    CJgPart* a = tower.Jg.Add(true);
    CJgPart* b = tower.Jg.Add(true);
    CNode* node = tower.Node.Add(true);
    // Missing handles at the head, in the middle and at the tail.
    for (uint32_t h : { 0x700u, a->handle, 0x701u, 0x702u, b->handle, 0x703u })
        node->AppendShortJg(h);
    // The walk edits the list as it goes. From 0x700, a, 0x701, 0x702, b, 0x703 the first call
    // drops 0x700 and returns a, the next drops two in a row and returns b, and the last drops
    // 0x703 and returns null.
    std::vector<CRodPart*> seen;
    for (CRodPart* rod = node->GetFirstShortJg(); rod; rod = node->GetNextShortJg())
        seen.push_back(rod);
    EXPECT_EQ(seen, (std::vector<CRodPart*> { a, b }));
    EXPECT_EQ(ShortHandles(*node), (std::vector<uint32_t> { a->handle, b->handle }));

    // With no handle that resolves, the first call already returns null and leaves the list empty.
    CNode* lonely = tower.Node.Add(true);
    lonely->AppendShortJg(0x800);
    EXPECT_EQ(lonely->GetFirstShortJg(), nullptr);
    EXPECT_EQ(lonely->GetShortJgCount(), 0);
}

TEST(Node, DeleteShortJgRemovesTheRodFromTheTower)
{
    CTower tower;
    CJgPart* shortJg = tower.Jg.Add(true);
    shortJg->classFlags = JG_CLASS_SHORT;
    // The handle is kept in a variable because the rod must not be accessed through its pointer
    // once it has been deleted from the tower.
    const uint32_t h = shortJg->handle;
    CNode* node = tower.Node.Add(true);
    node->AppendShortJg(h);
    // A handle that is not in the list returns 0 and leaves the rod in the tower.
    EXPECT_EQ(node->DeleteShortJg(0x999), 0);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 1);
    EXPECT_EQ(node->DeleteShortJg(h), 1);
    EXPECT_EQ(node->GetShortJgCount(), 0);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);
    // The handle of a rod already gone: the entry goes, the tower finds nothing.
    node->AppendShortJg(h);
    // The result tells whether a rod was deleted, not whether an entry was removed: it is 0 here
    // although the list loses the entry.
    EXPECT_EQ(node->DeleteShortJg(h), 0);
    EXPECT_EQ(node->GetShortJgCount(), 0);
}

TEST(Node, MemberGroups)
{
    CTower tower;
    CNode* node = tower.Node.Add(true); // embedded group serves body 1
    EXPECT_EQ(node->GetModuleRec(1), &node->linkRec);
    EXPECT_EQ(node->GetModuleRec(2), nullptr);
    CNodeLinkRec* second = node->AppendModuleRec(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->cfgWord, 2u);
    EXPECT_EQ(second->jointHandle, 0u);
    EXPECT_EQ(node->linkRec.next, second);
    // Appending for a body that already has a group returns the existing record, so the count
    // stays at 2.
    EXPECT_EQ(node->AppendModuleRec(2), second);
    EXPECT_EQ(node->GetModuleRecCount(), 2);
    EXPECT_EQ(node->GetCurModuleRec(), &node->linkRec);
    tower.GetActiveModule()->cfgWord = 2;
    EXPECT_EQ(node->GetCurModuleRec(), second);
    tower.GetActiveModule()->cfgWord = 5;
    // Falling back to the embedded group means this call gives a usable record even when no group
    // matches, whereas GetModuleRec returns null for a body without one.
    EXPECT_EQ(node->GetCurModuleRec(), &node->linkRec); // none serves body 5
}

TEST(Node, CopyFromKeepsOwnListAndCopiesGroups)
{
    CTower tower;
    CNode* from = tower.Node.Add(true);
    from->pos.Set(1, 2, 3);
    from->SetLayer("SZ1");
    from->attachType = NODE_ATTACH_SCALE;
    from->attachScale = 0.25;
    from->attachNode[1] = 0x55;
    from->linkRec.jointHandle = 0x60;
    from->AppendModuleRec(3)->plankHandle[2] = 0x61;
    from->AppendShortJg(0x70);
    from->AppendShortJg(0x71);

    CNode* to = tower.Node.Add(true);
    // The target gets a short angle and a group of its own, so the test shows that copying
    // replaces both and does not add to them.
    to->AppendShortJg(0x99);
    to->AppendModuleRec(7);
    // Remembered because the copy must refill the target's list object in place and not exchange
    // it for another.
    CHandleList<uint32_t>* ownList = to->shortJgList;
    to->CopyFrom(*from);
    EXPECT_EQ(to->shortJgList, ownList);
    EXPECT_EQ(ShortHandles(*to), (std::vector<uint32_t> { 0x70, 0x71 }));
    EXPECT_EQ(to->pos, f3dPoint(1, 2, 3));
    EXPECT_STREQ(to->layer, "SZ1");
    EXPECT_EQ(to->handle, from->handle); // the whole record, handle included
    EXPECT_EQ(to->attachType, NODE_ATTACH_SCALE);
    EXPECT_DOUBLE_EQ(to->attachScale, 0.25);
    EXPECT_EQ(to->attachNode[1], 0x55u);
    EXPECT_EQ(to->linkRec.jointHandle, 0x60u);
    ASSERT_NE(to->linkRec.next, nullptr);
    EXPECT_NE(to->linkRec.next, from->linkRec.next); // new records, not shared
    EXPECT_EQ(to->linkRec.next->plankHandle[2], 0x61u);
    EXPECT_EQ(to->GetModuleRecCount(), 2);
    // Changing the copy and then looking at the source proves that the chained groups are separate
    // records.
    to->linkRec.next->plankHandle[2] = 0;
    EXPECT_EQ(from->linkRec.next->plankHandle[2], 0x61u);
}

TEST(Node, CheckDataCodes)
{
    CTower tower;
    CJgPart* jg = tower.Jg.Add(true);
    CNode* other = tower.Node.Add(true);
    CDatumPlane* plane = tower.DatumPlane.Add(true);
    // A handle that no part of this small tower has, so every lookup of it fails.
    const uint32_t missing = 0x999;

    // The type decides which references are checked: two nodes for 1, 2 and 5, two angles for 4,
    // one angle and one node for 6 to 8, a plane for 9 to 11. Fields a type does not use may stay
    // 0, as in the type 4 case without nodes.
    struct Case {
        const char* what;
        int16_t type;
        uint32_t father;
        uint32_t node1, node2, jg1, jg2, plane;
        int code;
    };
    // N stands in for a part of the wrong kind: it exists, yet as father angle it gives -2 and as
    // datum plane -6.
    const uint32_t J = jg->handle, N = other->handle, P = plane->handle;
    const Case cases[] = {
        { "plain node on an angle", 0, J, 0, 0, 0, 0, 0, 0 },
        { "no father angle", 0, 0, 0, 0, 0, 0, 0, -2 },
        { "father is a node", 0, N, 0, 0, 0, 0, 0, -2 },
        { "type 1 with both nodes", 1, J, N, N, 0, 0, 0, 0 },
        { "type 2 missing node 2", 2, J, N, missing, 0, 0, 0, -3 },
        { "type 5 missing node 1", 5, J, missing, N, 0, 0, 0, -3 },
        { "type 4 with both angles", 4, J, 0, 0, J, J, 0, 0 },
        { "type 4 missing angle 2", 4, J, 0, 0, J, missing, 0, -4 },
        { "type 7 with angle and node", 7, J, N, 0, J, 0, 0, 0 },
        { "type 6 missing angle", 6, J, N, 0, missing, 0, 0, -5 },
        { "type 8 missing node", 8, J, missing, 0, J, 0, 0, -5 },
        { "type 10 with plane", 10, J, 0, 0, 0, 0, P, 0 },
        { "type 9 missing plane", 9, J, 0, 0, 0, 0, missing, -6 },
        { "type 11 plane is a node", 11, J, 0, 0, 0, 0, N, -6 },
        { "unknown type", 12, J, 0, 0, 0, 0, 0, 0 },
    };
    for (const Case& c : cases) {
        // A new node for each case keeps references set by an earlier one from hiding an error.
        CNode* node = tower.Node.Add(true);
        node->attachType = c.type;
        node->fatherJgHandle = c.father;
        node->attachNode[0] = c.node1;
        node->attachNode[1] = c.node2;
        node->attachJg[0] = c.jg1;
        node->attachJg[1] = c.jg2;
        node->datumPlaneHandle = c.plane;
        EXPECT_EQ(node->CheckData(), c.code) << c.what;
    }
    // The handle is printed in upper-case hexadecimal, prefix included, so 0x2A appears as 0X2A.
    // Code 0 yields an empty string, not null.
    EXPECT_STREQ(NodeCheckMessage(-4, 0x2A), "0X2A节点缺少依附角钢,数据有误!\n");
    EXPECT_STREQ(NodeCheckMessage(-1, 0x20), "0X20节点附加短角钢链表有误!\n");
    EXPECT_STREQ(NodeCheckMessage(0, 0x20), "");
}

} // namespace
