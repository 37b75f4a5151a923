// Node design links: copying another node's properties, clearing the design results at a node and spreading
// its configuration words.
#include "model/base/client_mode.h"
#include "model/tower/tower.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "legnorm_fixture.h"
#include "model_session.h"

namespace {

using legnormtest::TowerTest;

// Each test gets its own fixture object, so the node at (0, 0, 1000) starts without design links.
// Tests hang parts on it and then call one node method. The helpers build compound angles but
// leave them unlinked, so a test decides whether a joint or the node's short angle list refers to
// them.
class NodeDesignTest : public TowerTest {
protected:
    NodeDesignTest()
        : node(Node(0, 0, 1000))
    {
    }

    // A bent angle of two segments, each with one attached plate.
    CHuoQuJgPart* Bent()
    {
        CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
        for (int i = 0; i < 2; ++i) {
            CJgPart* seg = tower.Jg.Add(true);
            seg->classFlags |= JG_CLASS_SEGMENT;
            // The link runs both ways: the segment holds the handle of its bent angle, and segList
            // holds the segment. Tests reach the segments through segList.
            seg->bentJgHandle = bent->handle;
            seg->AppendAttachPlank();
            bent->segList.Append(seg);
        }
        return bent;
    }

    // A combined angle with two sub-angles.
    CGroupJgPart* Group()
    {
        CGroupJgPart* group = tower.GroupJg.Add(true);
        for (int i = 0; i < 2; ++i) {
            CJgPart* son = tower.Jg.Add(true);
            son->classFlags |= JG_CLASS_SON;
            son->groupJgHandle = group->handle;
            // Both directions are set here too. The loop fills slots 0 and 1 of sonJgHandle, which
            // the clearing test reads back to find the sub-angles.
            group->sonJgHandle[i] = son->handle;
        }
        return group;
    }

    CNode* node;
};

TEST_F(NodeDesignTest, CopyPropertyTakesLayerAttachDataAndWords)
{
    CNode* other = Node(5, 6, 7);
    other->SetLayer("SPQ");
    other->attachType = NODE_ATTACH_SCALE;
    other->attachScale = 0.25;
    other->attachOffset = 40;
    other->attachNode[0] = 0x501;
    other->cfgWord = 0x30;
    other->linkRec.segNo = 9;
    other->linkRec.cfgWord = 0x3;
    // Groups are matched by their place in the chain, not by module number. The word 0x4 of module
    // 3 therefore replaces 0x2 in this node's module 2 group, while 0x10 of module 5 has no
    // counterpart and is dropped.
    other->AppendModuleRec(3)->cfgWord = 0x4;
    other->AppendModuleRec(5)->cfgWord = 0x10;
    node->AppendModuleRec(2)->cfgWord = 0x2; // two groups here, three there
    // The short angle is given no word of its own, so the 0x30 expected at the end can only arrive
    // through the copy.
    CJgPart* shortJg = tower.Jg.Add(true);
    node->AppendShortJg(shortJg->handle);

    EXPECT_EQ(node->CopyProperty(*other), 1);
    EXPECT_STREQ(node->layer, "SPQ");
    EXPECT_EQ(node->attachType, NODE_ATTACH_SCALE);
    EXPECT_EQ(node->attachScale, 0.25);
    EXPECT_EQ(node->attachOffset, 40);
    EXPECT_EQ(node->attachNode[0], 0u); // attach objects are not copied
    EXPECT_POINT_NEAR(node->pos, 0, 0, 1000);
    EXPECT_EQ(node->linkRec.segNo, 9);
    EXPECT_EQ(node->linkRec.cfgWord, 0x3u);
    ASSERT_NE(node->linkRec.next, nullptr);
    EXPECT_EQ(node->linkRec.next->cfgWord, 0x4u);
    EXPECT_EQ(node->linkRec.next->next, nullptr); // no group is added
    EXPECT_EQ(node->cfgWord, 0x30u);
    EXPECT_EQ(shortJg->cfgWord, 0x30u); // spread to the short angles
}

TEST_F(NodeDesignTest, ClearDesignResultsDeletesTheJointPartsAndShortAngles)
{
    // A joint at the node with two plates, a plain angle and a bent angle.
    CJoint* joint = tower.Joint.Add(true);
    CPlankPart* jp1 = joint->AppendPlank('E');
    CPlankPart* jp2 = joint->AppendPlank('F');
    CJgPart* wrap = joint->AppendJg('A');
    CHuoQuJgPart* jointBent = Bent();
    // Unlike AppendJg, which hands back a new angle, this links an existing part by handle. It
    // lets the test check that a bent angle goes together with its segments.
    joint->AppendJgHandle(jointBent->handle, 'B');
    std::vector<uint32_t> jointSegs;
    for (CJgPart* s : jointBent->segList)
        jointSegs.push_back(s->handle);
    // Handles are saved as plain numbers because the parts are gone after the call and their
    // pointers may no longer be read. Looking up a saved handle and getting null is the proof of
    // deletion.
    const uint32_t hjp1 = jp1->handle, hjp2 = jp2->handle, hWrap = wrap->handle,
                   hJointBent = jointBent->handle;

    CFootPlank* foot = tower.Foot.Add(true);
    CPlankPart* nodePlate = tower.Plank.Add(true);
    node->linkRec.jointHandle = joint->handle;
    node->linkRec.footHandle = foot->handle;
    node->linkRec.plankHandle[0] = nodePlate->handle;

    // A second group with a foot but no joint.
    CFootPlank* foot2 = tower.Foot.Add(true);
    CNodeLinkRec* rec2 = node->AppendModuleRec(2);
    rec2->footHandle = foot2->handle;

    // Short angles: plain, bent (segments with attached plates), combined.
    CJgPart* plain = tower.Jg.Add(true);
    CHuoQuJgPart* bent = Bent();
    std::vector<uint32_t> segs, segPlates;
    for (CJgPart* s : bent->segList) {
        segs.push_back(s->handle);
        // The attached plate can only be found through its segment, so its handle has to be read
        // while the segment still exists.
        segPlates.push_back(*s->attachPlankList->GetFirst());
    }
    CGroupJgPart* group = Group();
    const uint32_t sons[2] = { group->sonJgHandle[0], group->sonJgHandle[1] };
    const uint32_t hPlain = plain->handle, hBent = bent->handle, hGroup = group->handle;
    for (uint32_t h : { hPlain, hBent, hGroup })
        node->AppendShortJg(h);
    // This angle is linked to neither the node nor the joint. It shows that clearing follows links
    // and does not sweep the whole angle set.
    CJgPart* bystander = tower.Jg.Add(true);
    // Resetting the flag after the setup means that the 1 expected at the end comes from
    // ClearDesignResults and not from adding parts.
    tower.SetModified(0);

    node->ClearDesignResults();

    for (uint32_t h : { hjp1, hjp2 })
        EXPECT_EQ(tower.Plank.FromHandle(h), nullptr);
    EXPECT_EQ(tower.Jg.FromHandle(hWrap), nullptr);
    for (uint32_t h : jointSegs)
        EXPECT_EQ(tower.Jg.FromHandle(h), nullptr);
    EXPECT_EQ(tower.HuoQuJg.FromHandle(hJointBent), nullptr);
    EXPECT_EQ(tower.Joint.FromHandle(joint->handle), joint); // the records stay
    EXPECT_EQ(tower.Foot.FromHandle(foot->handle), foot);
    EXPECT_EQ(tower.Plank.FromHandle(nodePlate->handle), nodePlate); // node plates are unlinked only
    EXPECT_EQ(node->linkRec.jointHandle, 0u);
    EXPECT_EQ(node->linkRec.footHandle, 0u);
    EXPECT_EQ(node->linkRec.plankHandle[0], 0u);
    // No joint there: the group forgets its foot all the same; the foot record stays.
    EXPECT_EQ(rec2->footHandle, 0u);
    EXPECT_EQ(tower.Foot.FromHandle(foot2->handle), foot2);

    EXPECT_EQ(tower.Jg.FromHandle(hPlain), nullptr);
    EXPECT_EQ(tower.HuoQuJg.FromHandle(hBent), nullptr);
    for (uint32_t h : segs)
        EXPECT_EQ(tower.Jg.FromHandle(h), nullptr);
    for (uint32_t h : segPlates)
        EXPECT_EQ(tower.Plank.FromHandle(h), nullptr);
    EXPECT_EQ(tower.GroupJg.FromHandle(hGroup), nullptr);
    for (uint32_t h : sons)
        EXPECT_EQ(tower.Jg.FromHandle(h), nullptr);
    EXPECT_EQ(node->GetShortJgCount(), 0);
    EXPECT_EQ(tower.Jg.FromHandle(bystander->handle), bystander);
    EXPECT_EQ(tower.IsModified(), 1);
}

TEST_F(NodeDesignTest, ClearDesignResultsWithNothingDesignedIsHarmless)
{
    node->linkRec.jointHandle = 0x9999; // names no joint
    node->AppendShortJg(0x9998); // names no rod
    CPlankPart* plate = tower.Plank.Add(true);
    // Unlike the other handles in this test, this one names a real part, so the test can tell
    // unlinking a node plate from deleting it.
    node->linkRec.plankHandle[1] = plate->handle;
    node->linkRec.footHandle = 0x9997;
    tower.SetModified(0);
    node->ClearDesignResults();
    // The handles of every group become 0 whether or not its joint is found; nothing is deleted.
    EXPECT_EQ(node->linkRec.jointHandle, 0u);
    EXPECT_EQ(node->linkRec.footHandle, 0u);
    EXPECT_EQ(node->linkRec.plankHandle[1], 0u);
    EXPECT_EQ(node->GetShortJgCount(), 0);
    EXPECT_EQ(tower.Plank.FromHandle(plate->handle), plate);
    // Zeroed handles and an emptied short angle list leave the flag at 0. The preceding test,
    // where parts are deleted, expects 1.
    EXPECT_EQ(tower.IsModified(), 0);
}

TEST_F(NodeDesignTest, ConfigurationWordsSpreadToTheLinkedParts)
{
    // The node's own word is meant for the short angles, while each group's word goes to the parts
    // linked in that group. The values 0x11, 0x2 and 0x4 differ so that a mix-up would show.
    node->cfgWord = 0x11;
    CJgPart* plain = tower.Jg.Add(true);
    CHuoQuJgPart* bent = Bent();
    node->AppendShortJg(plain->handle);
    node->AppendShortJg(bent->handle);

    CPlankPart* nodePlate = tower.Plank.Add(true);
    CFootPlank* foot = tower.Foot.Add(true);
    CPlankPart* footPlate = foot->AppendPlank();
    CJoint* joint = tower.Joint.Add(true);
    CJgPart* jointJg = joint->AppendJg('A');
    CPlankPart* jointPlate = joint->AppendPlank('E');
    node->linkRec.cfgWord = 0x2;
    node->linkRec.plankHandle[2] = nodePlate->handle;
    node->linkRec.footHandle = foot->handle;
    node->linkRec.jointHandle = joint->handle;

    CPlankPart* otherPlate = tower.Plank.Add(true);
    CNodeLinkRec* rec2 = node->AppendModuleRec(3);
    rec2->cfgWord = 0x4;
    rec2->plankHandle[0] = otherPlate->handle;
    CPlankPart* untouched = tower.Plank.Add(true);
    // This plate has no link to the node, and its word matches none of those being spread, so any
    // stray write would be noticed.
    untouched->cfgWord = 0x80;

    // One call does both spreads, to the short angles and to the parts of every group set up here.
    // For a bent angle the word also reaches its segments.
    EXPECT_EQ(node->UpdateShortJgCfg(), 1);
    EXPECT_EQ(plain->cfgWord, 0x11u);
    EXPECT_EQ(bent->cfgWord, 0x11u);
    for (CJgPart* seg : bent->segList)
        EXPECT_EQ(seg->cfgWord, 0x11u);
    // The foot and the joint take the group's word themselves and also pass it down to their own
    // plates and angles.
    for (CPart* p : std::vector<CPart*> { nodePlate, foot, footPlate, joint, jointJg, jointPlate })
        EXPECT_EQ(p->cfgWord, 0x2u) << p->handle;
    EXPECT_EQ(otherPlate->cfgWord, 0x4u);
    EXPECT_EQ(untouched->cfgWord, 0x80u);
}

TEST(NodeDesignClient, ShortAnglesOfOtherUsersStay)
{
    // The session is declared before the scope and the tower. Locals are destroyed in reverse
    // order, so the tower goes first and the session outlives both.
    modeltest::ScriptedSession session(0x2);
    // Sixteen replies, 0x40 to 0x4F, are queued before the first part is added.
    for (uint32_t h = 0x40; h < 0x50; ++h)
        session.replies.push_back(h);
    CClientSessionScope scope(&session);
    CTower tower;
    CTower::SetCurTower(&tower);
    CNode* node = tower.Node.Add(true);
    CJgPart* mine = tower.Jg.Add(true);
    CJgPart* theirs = tower.Jg.Add(true);
    // The permission is changed only after the part is added, and 0x4 differs from the 0x2 given
    // to the session. This is the only difference in setup between the two angles.
    theirs->SetPermission(0x4);
    const uint32_t hMine = mine->handle, hTheirs = theirs->handle;
    node->AppendShortJg(hMine);
    node->AppendShortJg(hTheirs);
    node->ClearDesignResults();
    EXPECT_EQ(tower.Jg.FromHandle(hMine), nullptr);
    EXPECT_EQ(tower.Jg.FromHandle(hTheirs), theirs);
    // The list is emptied completely: the other user's angle survives as a part, but the node no
    // longer refers to it.
    EXPECT_EQ(node->GetShortJgCount(), 0);
    // The current tower is a local variable here, so the pointer is cleared before it goes out of
    // scope. Otherwise later tests could reach a destroyed tower.
    CTower::SetCurTower(nullptr);
}

} // namespace
