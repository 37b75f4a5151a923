// Deleting the dependants of angles and nodes, and whole rods.
#include "tower_fixture.h"

#include "model/base/client_mode.h"
#include "model_session.h"

#include <gtest/gtest.h>

namespace {

using towertest::TowerFixture;

// Checks how far a deletion spreads from an angle or a node through the handles that name it as
// father, attachment or end. DelJgPart and DelNode remove the dependants, leave the object itself
// in the model and return the number removed, counting those further down the cascade. DelRodPart
// removes the rod as well, whichever of the three rod lists holds it. Whether a node goes with its
// father angle depends on which was made first, so the order of creation in these tests matters.
// Handles are copied before the deletion because the objects behind them may be gone after it.
TEST(DelJgPart, NodesMadeAfterTheAngleGoOlderOnesLoseTheirFather)
{
    TowerFixture f;
    CNode* older = f.NewNode(f3dPoint(0, 0, 500));
    CNode* a = f.NewNode(f3dPoint(0, 0, 0));
    CNode* b = f.NewNode(f3dPoint(0, 0, 1000));
    CJgPart* jg = f.NewJg(a, b);
    CNode* newer = f.NewNode(f3dPoint(0, 0, 250));
    CNode* attached = f.NewNode(f3dPoint(0, 0, 750));
    older->fatherJgHandle = jg->handle;
    newer->fatherJgHandle = jg->handle;
    attached->attachJg[1] = jg->handle;
    const uint32_t hOlder = older->handle, hNewer = newer->handle, hAttached = attached->handle;
    const uint32_t hJg = jg->handle;

    // The count takes in newer, made on the angle, and attached, which names it in its second
    // attachment slot. The node older only loses its father and is not counted.
    EXPECT_EQ(f.tower.DelJgPart(hJg), 2);
    EXPECT_TRUE(f.HasJg(hJg)); // not the angle itself
    EXPECT_TRUE(f.HasNode(hOlder));
    EXPECT_EQ(f.tower.Node.FromHandle(hOlder)->fatherJgHandle, 0u);
    EXPECT_FALSE(f.HasNode(hNewer));
    EXPECT_FALSE(f.HasNode(hAttached));
}

// An older node whose father angle goes takes another member ending there as its father (a main
// member before a diagonal), so that it does not fail the data check for want of one; a node no
// other member ends at keeps none.
TEST(DelJgPart, AnOlderNodeTakesAnotherMemberEndingThereAsItsFather)
{
    TowerFixture f;
    CNode* a = f.NewNode(f3dPoint(0, 0, 0));
    CNode* b = f.NewNode(f3dPoint(0, 0, 1000));
    CNode* c = f.NewNode(f3dPoint(1000, 0, 1000));
    CNode* d = f.NewNode(f3dPoint(0, 0, 2000));
    CJgPart* gone = f.NewJg(a, b);
    CJgPart* diagonal = f.NewJg(c, b);
    // The diagonal is made before the main member, so taking the first rod found at b would give
    // the wrong father. The layer has to decide.
    diagonal->SetLayer("SXQ");
    CJgPart* main = f.NewJg(b, d);
    main->SetLayer("SZQ");
    // Both ends have the same father, but only b has other members ending there; a is left with
    // none.
    a->fatherJgHandle = b->fatherJgHandle = gone->handle;
    const uint32_t hA = a->handle, hB = b->handle;

    f.tower.DelJgPart(gone->handle);
    EXPECT_EQ(f.tower.Node.FromHandle(hB)->fatherJgHandle, main->handle);
    EXPECT_EQ(f.tower.Node.FromHandle(hA)->fatherJgHandle, 0u);
}

TEST(DelJgPart, MirrorCopiesGoWithTheirOwnDependants)
{
    TowerFixture f;
    CNode* a = f.NewNode();
    CNode* b = f.NewNode(f3dPoint(0, 0, 100));
    CJgPart* source = f.NewJg(a, b);
    CJgPart* copy = f.NewJg(a, b);
    // A father handle on an angle marks it as a mirror copy of that angle, and the same holds for
    // the combined angle below.
    copy->fatherJgHandle = source->handle;
    CGroupJgPart* groupCopy = f.tower.GroupJg.Add(true);
    groupCopy->fatherJgHandle = source->handle;
    CNode* onCopy = f.NewNode();
    onCopy->fatherJgHandle = copy->handle;
    const uint32_t hCopy = copy->handle, hGroup = groupCopy->handle, hOnCopy = onCopy->handle;
    // The copy is on view, so deleting it must also take it out of this set, which would otherwise
    // keep a pointer to a deleted angle.
    f.tower.DispPartSet.Append(copy);

    // The copy, the node made on it (counted in the copy's own cascade) and the combined copy.
    EXPECT_EQ(f.tower.DelJgPart(source->handle), 3);
    EXPECT_FALSE(f.HasJg(hCopy));
    EXPECT_EQ(f.tower.GroupJg.FromHandle(hGroup), nullptr);
    EXPECT_FALSE(f.HasNode(hOnCopy));
    EXPECT_EQ(f.tower.DispPartSet.GetNodeNum(), 0);
}

TEST(DelJgPart, CombinedAngleLosesItsSubAnglesButStays)
{
    TowerFixture f;
    CGroupJgPart* group = f.tower.GroupJg.Add(true);
    const uint32_t hGroup = group->handle;
    uint32_t sons[2];
    for (int i = 0; i < 2; ++i) {
        CJgPart* son = f.NewJg(nullptr, nullptr);
        son->classFlags = JG_CLASS_SON;
        son->groupJgHandle = hGroup;
        // The link runs both ways: the combined angle lists its sub-angles, and each of them names
        // the combined angle.
        group->sonJgHandle[i] = sons[i] = son->handle;
    }
    // The sub-angles count as dependants and go, while the combined angle stays because DelJgPart
    // does not remove the object it is called for.
    f.tower.DelJgPart(hGroup);
    EXPECT_NE(f.tower.GroupJg.FromHandle(hGroup), nullptr);
    EXPECT_FALSE(f.HasJg(sons[0]));
    EXPECT_FALSE(f.HasJg(sons[1]));
}

TEST(DelJgPart, SegmentTakesItsBentAngleAndKeepsTheOtherSegments)
{
    TowerFixture f;
    CJgPart* s1 = f.NewJg(nullptr, nullptr);
    CJgPart* s2 = f.NewJg(nullptr, nullptr);
    CHuoQuJgPart* bent = f.tower.HuoQuJg.Add(true);
    bent->segList.Append(s1);
    bent->segList.Append(s2);
    s1->bentJgHandle = s2->bentJgHandle = bent->handle;
    const uint32_t hBent = bent->handle, h2 = s2->handle;

    // The result is 1 for the segment named; the bent angle that goes with it is not counted. The
    // other segment stays in the model as an angle of its own.
    EXPECT_EQ(f.tower.DelRodPart(s1->handle), 1);
    EXPECT_EQ(f.tower.HuoQuJg.FromHandle(hBent), nullptr);
    EXPECT_TRUE(f.HasJg(h2));
}

TEST(DelRodPart, EachKindFromItsOwnList)
{
    TowerFixture f;
    CNode* node = f.NewNode();
    CJgPart* jg = f.NewJg(node, f.NewNode());
    CHuoQuJgPart* bent = f.tower.HuoQuJg.Add(true);
    CGroupJgPart* group = f.tower.GroupJg.Add(true);
    const uint32_t hJg = jg->handle, hBent = bent->handle, hGroup = group->handle;

    // DelRodPart takes any handle, so one that belongs to a node must give 0 and leave the node
    // alone.
    EXPECT_EQ(f.tower.DelRodPart(node->handle), 0); // a node is no rod
    EXPECT_TRUE(f.HasNode(node->handle));
    EXPECT_EQ(f.tower.DelRodPart(hJg), 1);
    EXPECT_EQ(f.tower.DelRodPart(hBent), 1);
    EXPECT_EQ(f.tower.DelRodPart(hGroup), 1);
    EXPECT_EQ(f.tower.FromRodHandle(hJg), nullptr);
    EXPECT_EQ(f.tower.FromRodHandle(hBent), nullptr);
    EXPECT_EQ(f.tower.FromRodHandle(hGroup), nullptr);
    // A second deletion by the same handle finds nothing and returns 0.
    EXPECT_EQ(f.tower.DelRodPart(hJg), 0);
}

TEST(DelNode, RodsEndingThereAndNodesHangingOnItGo)
{
    TowerFixture f;
    CNode* n = f.NewNode();
    CNode* far = f.NewNode(f3dPoint(0, 0, 1000));
    CJgPart* ending = f.NewJg(far, n);
    // This rod shares the node far with the one that goes but does not end at n, so it shows that
    // the deletion does not spread through a rod to its other end.
    CJgPart* elsewhere = f.NewJg(far, f.NewNode(f3dPoint(1000, 0, 0)));
    CNode* mirror = f.NewNode();
    mirror->fatherNodeHandle = n->handle;
    CNode* attached = f.NewNode();
    attached->attachNode[0] = n->handle;
    const uint32_t hEnding = ending->handle, hElsewhere = elsewhere->handle;
    const uint32_t hMirror = mirror->handle, hAttached = attached->handle;
    f.tower.DispNodeSet.Append(mirror);

    // The three are the rod ending at n, the mirror node and the attached node. The node n itself
    // is left for the caller to remove.
    EXPECT_EQ(f.tower.DelNode(n->handle), 3);
    EXPECT_TRUE(f.HasNode(n->handle));
    EXPECT_FALSE(f.HasJg(hEnding));
    EXPECT_TRUE(f.HasJg(hElsewhere));
    EXPECT_FALSE(f.HasNode(hMirror));
    EXPECT_FALSE(f.HasNode(hAttached));
    EXPECT_EQ(f.tower.DispNodeSet.GetNodeNum(), 0);
}

TEST(DelNode, DesignObjectsOfTheNodeGo)
{
    TowerFixture f;
    CNode* n = f.NewNode();
    // A joint with one splice angle and one plate, each with a bolt.
    CJoint* joint = f.tower.Joint.Add(true);
    // Joint and node name each other, here and in the node's linkRec below; the foot is linked in
    // the same two ways.
    joint->baseNodeHandle = n->handle;
    CJgPart* splice = f.NewJg(nullptr, nullptr);
    CPlankPart* jointPlate = f.NewPlate(n->handle);
    CLsPart* b1 = f.NewBolt();
    CLsPart* b2 = f.NewBolt();
    f.Ref(splice, b1);
    f.Ref(jointPlate, b2);
    joint->AppendJgHandle(splice->handle, 'A');
    joint->AppendPlankHandle(jointPlate->handle, 'E');
    // A node plate and a foot with two plates.
    CPlankPart* nodePlate = f.NewPlate(n->handle);
    CFootPlank* foot = f.tower.Foot.Add(true);
    foot->baseNodeHandle = n->handle;
    CPlankPart* footPlate1 = foot->AppendPlank();
    CPlankPart* footPlate2 = foot->AppendPlank();
    n->linkRec.jointHandle = joint->handle;
    // The plate is put in the second slot, so a deletion that looked only at the first would miss
    // it.
    n->linkRec.plankHandle[1] = nodePlate->handle;
    n->linkRec.footHandle = foot->handle;
    const uint32_t hJoint = joint->handle, hFoot = foot->handle;
    const uint32_t plates[]
        = { jointPlate->handle, nodePlate->handle, footPlate1->handle, footPlate2->handle };
    const uint32_t hB1 = b1->handle, hB2 = b2->handle, hSplice = splice->handle;

    f.tower.DelNode(n->handle);
    for (uint32_t p : plates)
        EXPECT_FALSE(f.HasPlate(p)) << std::hex << p;
    EXPECT_FALSE(f.HasBolt(hB1));
    EXPECT_FALSE(f.HasBolt(hB2));
    // The joint goes whole: a splice angle left behind would float in space with its part number,
    // and the joint would name no node.
    EXPECT_FALSE(f.HasJg(hSplice));
    EXPECT_EQ(f.tower.Foot.FromHandle(hFoot), nullptr);
    EXPECT_EQ(f.tower.Joint.FromHandle(hJoint), nullptr);
    // The node outlives its design objects, and its link record must no longer hold the handles of
    // those deleted.
    CNode* node = f.tower.Node.FromHandle(n->handle);
    EXPECT_EQ(node->linkRec.jointHandle, 0u);
    EXPECT_EQ(node->linkRec.plankHandle[1], 0u);
}

// The work lists of a deletion hold any number of dependants.
TEST(DelJgPart, ThousandsOfDependantsAreAllDeleted)
{
    TowerFixture f;
    CNode* a = f.NewNode();
    CNode* b = f.NewNode(f3dPoint(0, 0, 100));
    CJgPart* jg = f.NewJg(a, b);
    const uint32_t h = jg->handle;
    constexpr int kMany = 3000; // well beyond a stack of 2048 entries
    for (int i = 0; i < kMany; ++i) {
        // Each round adds two direct dependants, a mirror copy and an attached node, so 3000
        // rounds make the 6000 deletions expected below.
        f.NewJg(a, b)->fatherJgHandle = h;
        f.NewNode()->attachJg[0] = h;
    }
    EXPECT_EQ(f.tower.DelJgPart(h), 2 * kMany);
    // What is left is the angle itself and its two end nodes.
    EXPECT_EQ(f.tower.Jg.GetNodeNum(), 1);
    EXPECT_EQ(f.tower.Node.GetNodeNum(), 2);
}

TEST(DelNode, LongChainOfAttachedNodes)
{
    TowerFixture f;
    CNode* first = f.NewNode();
    uint32_t previous = first->handle;
    constexpr int kChain = 1500;
    for (int i = 0; i < kChain; ++i) {
        CNode* next = f.NewNode();
        // Each node hangs on the one before it, so this cascade is 1500 steps deep, where the test
        // above is wide.
        next->attachNode[0] = previous;
        previous = next->handle;
    }
    // Each node of the chain is counted once, in the cascade of its predecessor.
    EXPECT_EQ(f.tower.DelNode(first->handle), kChain);
    EXPECT_EQ(f.tower.Node.GetNodeNum(), 1);
}

TEST(DelNode, RodWithOneEndLeftLosesThePointerNotTheMemory)
{
    TowerFixture f;
    CNode* m = f.NewNode();
    CNode* dependant = f.NewNode();
    dependant->attachNode[0] = m->handle;
    // Its only end is the dependant node, not the node m that the deletion is called for.
    CJgPart* oneEnded = f.NewJg(nullptr, dependant); // not both ends: the cascade keeps it
    const uint32_t hDependant = dependant->handle;
    f.tower.DelNode(m->handle);
    EXPECT_FALSE(f.HasNode(hDependant));
    ASSERT_TRUE(f.HasJg(oneEnded->handle));
    // The rod stays while its end node is deleted, so the pointer has to be cleared or it would
    // lead to freed memory.
    EXPECT_EQ(oneEnded->endNode, nullptr);
}

TEST(DelJgPart, ClientModeKeepsObjectsOfOtherUsers)
{
    modeltest::ScriptedSession session(0x2);
    session.replies = { 0x20, 0x21, 0x22, 0x23, 0x24, 0x25 };
    // The scope opens before the fixture is built, so the tower and its objects are made in client
    // mode. At the end of the test the fixture is destroyed first, while the session is still in
    // place.
    CClientSessionScope scope(&session);
    TowerFixture f;
    CNode* a = f.NewNode();
    CNode* b = f.NewNode(f3dPoint(0, 0, 100));
    CJgPart* jg = f.NewJg(a, b);
    CNode* mine = f.NewNode();
    CNode* theirs = f.NewNode();
    mine->attachJg[0] = jg->handle;
    theirs->attachJg[0] = jg->handle;
    // Both nodes hang on the angle in the same way and differ in this value alone: 0x4 has no bit
    // in common with the session's 0x2, so the node is kept.
    theirs->permission = 0x4;
    f.tower.SetModified(0);

    // Only the user's own node is counted; the one kept adds nothing.
    EXPECT_EQ(f.tower.DelJgPart(jg->handle), 1);
    EXPECT_TRUE(f.HasNode(theirs->handle));
    EXPECT_FALSE(f.HasNode(0x24));
    EXPECT_EQ(f.tower.IsModified(), 1);
}

TEST(DelJgPart, PartUnderEditAndViewSetsForgetDeletedObjects)
{
    TowerFixture f;
    CNode* a = f.NewNode();
    CNode* b = f.NewNode(f3dPoint(0, 0, 100));
    CJgPart* jg = f.NewJg(a, b);
    CJgPart* copy = f.NewJg(a, b);
    copy->fatherJgHandle = jg->handle;
    // The part under edit is the copy, which goes as a dependant and not as the angle named in the
    // call. The pointer must be cleared for objects deleted along the way too.
    f.tower.m_pEditPart = copy;
    f.tower.DispPartSet.Append(copy);
    f.tower.DispPartSet.Append(jg);
    f.tower.DelJgPart(jg->handle);
    EXPECT_EQ(f.tower.m_pEditPart, nullptr);
    EXPECT_EQ(f.tower.DispPartSet.GetNodeNum(), 0); // the angle itself leaves the set too
}

} // namespace
