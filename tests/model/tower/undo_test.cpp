// Undo rings and taking back the steps of the modelling commands.
#include "tower_fixture.h"

#include "model/base/client_mode.h"
#include "model/tower/undo.h"
#include "model_session.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using towertest::TowerFixture;

// Pops until the ring reports failure, so the values come back newest first and the ring is left
// with no entries.
std::vector<int32_t> PopAll(CUndoRing<int32_t>& ring)
{
    std::vector<int32_t> out;
    int32_t v = 0;
    while (ring.Pop(v))
        out.push_back(v);
    return out;
}

TEST(UndoRing, FullRingDropsTheOldestEntry)
{
    CUndoRing<int32_t> ring;
    // One push more than the default capacity of 1024: value 1 is dropped and 2 to 1025 remain.
    for (int32_t i = 1; i <= 1025; ++i)
        ring.Push(i);
    EXPECT_EQ(ring.GetCount(), 1024);
    EXPECT_EQ(ring.GetNodeCount(), 1024); // no node beyond the capacity
    std::vector<int32_t> expected;
    // Built downwards to match the pop order, and stops at 2 because 1 was the entry dropped.
    for (int32_t i = 1025; i >= 2; --i)
        expected.push_back(i);
    EXPECT_EQ(PopAll(ring), expected);
}

TEST(UndoRing, PopFromEmptyChangesNothing)
{
    CUndoRing<int32_t> ring;
    int32_t v = 42;
    EXPECT_EQ(ring.Pop(v), 0);
    // A failed Pop must leave the output alone, so only its return value tells the caller whether
    // v holds an entry.
    EXPECT_EQ(v, 42);
    EXPECT_EQ(ring.GetCount(), 0);
    // Pushing after the failed pop shows that it did not disturb the count or the position: the
    // one entry comes out, then the ring is empty again.
    ring.Push(1);
    EXPECT_EQ(ring.Pop(v), 1);
    EXPECT_EQ(ring.Pop(v), 0);
    EXPECT_EQ(v, 1);
}

TEST(UndoRing, PoppedNodesAreReused)
{
    CUndoRing<int32_t> ring;
    ring.Push(1);
    ring.Push(2);
    int32_t v = 0;
    // Takes off 2 but keeps its node for the next push. The push of 3 therefore needs no third
    // node, and the order left is 3, 1.
    ring.Pop(v);
    ring.Push(3);
    EXPECT_EQ(ring.GetCount(), 2);
    EXPECT_EQ(ring.GetNodeCount(), 2);
    EXPECT_EQ(PopAll(ring), (std::vector<int32_t> { 3, 1 }));
}

TEST(UndoRing, FullRingWithPoppedNodesStaysInOrder)
{
    CUndoRing<int32_t> ring(3);
    for (int32_t i = 1; i <= 3; ++i)
        ring.Push(i);
    int32_t v = 0;
    // The pop leaves 1, 2 and a spare node, which 4 then takes. The ring is full again with 1, 2,
    // 4 when 5 arrives, so the drop of the oldest is tried on a ring that has already reused a
    // node.
    ring.Pop(v); // 3
    ring.Push(4);
    ring.Push(5); // full: 1 is dropped
    EXPECT_EQ(ring.GetNodeCount(), 3);
    EXPECT_EQ(PopAll(ring), (std::vector<int32_t> { 5, 4, 2 }));
}

TEST(UndoRing, SmallerCapacityDropsTheOldestAndEmptyingFreesNodes)
{
    CUndoRing<int32_t> ring;
    for (int32_t i = 1; i <= 10; ++i)
        ring.Push(i);
    // Shrinking keeps the newest entries: of 1 to 10 only 7 to 10 stay. The push of 11 then drops
    // 7, which gives 11, 10, 9, 8.
    ring.SetCapacity(4);
    EXPECT_EQ(ring.GetCount(), 4);
    ring.Push(11);
    EXPECT_EQ(ring.GetCount(), 4);
    EXPECT_EQ(PopAll(ring), (std::vector<int32_t> { 11, 10, 9, 8 }));
    // The ring has no entries at this point, so this call is about the nodes that popping left
    // allocated. The push after it has to work from a ring without any node.
    ring.Empty();
    EXPECT_EQ(ring.GetNodeCount(), 0);
    ring.Push(1);
    EXPECT_EQ(ring.GetCount(), 1);
}

TEST(UndoBuffers, AfterTheViewUpdateAHundredStepsAreKept)
{
    CUndoBuffers buffers;
    // Pushed before the update to show that OnViewUpdate empties the ring as well as setting its
    // capacity.
    buffers.kinds.Push(UNDO_NEW_NODES);
    buffers.OnViewUpdate();
    EXPECT_EQ(buffers.kinds.GetCount(), 0);
    // Pushes 0 to 100, one more than the ring holds. PopAll lists the newest first, so back() is
    // the oldest step left.
    for (int i = 0; i < 101; ++i)
        buffers.kinds.Push(i);
    EXPECT_EQ(buffers.kinds.GetCount(), 100);
    EXPECT_EQ(buffers.handles.GetCapacity(), 400);
    // This ring keeps the default capacity; the update limits the kinds to 100 and the handles to
    // 400.
    EXPECT_EQ(buffers.savedNodes.GetCapacity(), 1024);
    std::vector<int32_t> kinds = PopAll(buffers.kinds);
    EXPECT_EQ(kinds.back(), 1); // step 0 can no longer be undone
}

// A step of new nodes takes back what it made and nothing else: an angle that a later change,
// which left no step of its own, ended at one of the nodes stays, and that node with it (the undo
// used to delete the angle with the node). The other nodes go, with their view entries.
TEST(Undo, NewNodesGoAloneAndOneALaterAngleEndsAtStays)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* old = f.NewNode();
    std::vector<uint32_t> created;
    {
        // The step is recorded when it goes out of scope, so this block must close before
        // UndoLastStep is called.
        CUndoStep step(UNDO_NEW_NODES, buffers);
        for (int i = 0; i < 3; ++i) {
            CNode* n = f.NewNode(f3dPoint(0, 0, 100.0 * (i + 1)));
            f.tower.DispNodeSet.Append(n);
            step.AddHandle(n->handle);
            created.push_back(n->handle);
        }
    }
    // Made after the step was closed, so no undo record knows of this angle; only its end at the
    // first new node can hold that node back.
    CJgPart* jg = f.NewJg(old, f.tower.Node.FromHandle(created[0]));
    const uint32_t hJg = jg->handle;
    // The view set now has four nodes: the three new ones and the old one. The undo takes out two,
    // which leaves the old node and the one that stays.
    f.tower.DispNodeSet.Append(old);

    EXPECT_EQ(UndoLastStep(buffers), UNDO_NEW_NODES);
    EXPECT_TRUE(f.HasNode(created[0]));
    EXPECT_FALSE(f.HasNode(created[1]));
    EXPECT_FALSE(f.HasNode(created[2]));
    ASSERT_TRUE(f.HasJg(hJg));
    EXPECT_EQ(jg->endNode, f.tower.Node.FromHandle(created[0]));
    EXPECT_TRUE(f.HasNode(old->handle));
    EXPECT_EQ(f.tower.DispNodeSet.GetNodeNum(), 2);
    for (uint32_t h : { created[1], created[2] })
        EXPECT_NE(std::find(f.sink.deleted.begin(), f.sink.deleted.end(), int32_t(h)), f.sink.deleted.end());
    // The step is used up although one of its nodes stayed, so a second undo finds nothing and
    // returns -1.
    EXPECT_EQ(UndoLastStep(buffers), -1);
}

// A design made at a new node afterwards, outside any step, keeps the node.
TEST(Undo, NewNodeWithADesignAtItStays)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* n;
    {
        CUndoStep step(UNDO_NEW_NODES, buffers);
        n = f.NewNode();
        step.AddHandle(n->handle);
    }
    CPlankPart* plate = f.NewPlate(n->handle);
    n->linkRec.plankHandle[0] = plate->handle;
    // The handles are read before the undo, because the pointers could not be used afterwards if
    // it deleted the objects.
    const uint32_t hPlate = plate->handle, hNode = n->handle;
    // Returns 1 for a step taken back even though its only node stays; with empty rings the same
    // call returns 0.
    EXPECT_EQ(UndoNewNodes(buffers), 1);
    EXPECT_TRUE(f.HasNode(hNode));
    EXPECT_TRUE(f.HasPlate(hPlate));
}

// A step of new angles takes back what it made: a node it gave its father angle and a mirror
// partner it named let go of the angle again; an angle that a later node is attached to stays
// (the undo used to delete the node with it).
TEST(Undo, NewAnglesGoAloneAndLetGoOfWhatTheyGaveOthers)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* a = f.NewNode();
    CNode* b = f.NewNode(f3dPoint(0, 0, 100));
    CJgPart* partner = f.NewJg(a, b);
    uint32_t hJg = 0, hKept = 0;
    {
        CUndoStep step(UNDO_NEW_JGS, buffers);
        CJgPart* jg = f.NewJg(a, b);
        hJg = jg->handle;
        step.AddHandle(hJg);
        // Both references to the new angle sit in objects older than the step, and no copy of
        // either was saved. The undo has to clear them itself, or they would name a deleted angle.
        a->fatherJgHandle = hJg;
        partner->mirXHandle = hJg;
        jg->mirXHandle = partner->handle;
        // Recorded in the same step as the first angle, so one undo has to delete one angle and
        // keep the other.
        hKept = f.NewJg(a, b)->handle;
        step.AddHandle(hKept);
    }
    CNode* attached = f.NewNode(f3dPoint(0, 0, 50));
    attached->attachJg[0] = hKept;

    EXPECT_EQ(UndoLastStep(buffers), UNDO_NEW_JGS);
    EXPECT_FALSE(f.HasJg(hJg));
    EXPECT_EQ(a->fatherJgHandle, 0u);
    EXPECT_EQ(partner->mirXHandle, 0u);
    EXPECT_TRUE(f.HasJg(hKept));
    EXPECT_TRUE(f.HasNode(attached->handle));
    EXPECT_TRUE(f.HasJg(partner->handle));
}

TEST(Undo, NewAnglesAndCombinedAngles)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* a = f.NewNode();
    CNode* b = f.NewNode(f3dPoint(0, 0, 100));
    uint32_t hJg, hGroup, sons[2];
    {
        CUndoStep step(UNDO_NEW_JGS, buffers);
        CJgPart* jg = f.NewJg(a, b);
        hJg = jg->handle;
        step.AddHandle(hJg);
        CGroupJgPart* group = f.tower.GroupJg.Add(true);
        hGroup = group->handle;
        // The son angles are not added to the step. The undo has to reach them through the
        // combined angle, so two recorded handles take back four angles in all.
        for (int i = 0; i < 2; ++i)
            group->sonJgHandle[i] = sons[i] = f.NewJg(a, b)->handle;
        step.AddHandle(hGroup);
        f.tower.DispPartSet.Append(jg);
    }
    EXPECT_EQ(UndoLastStep(buffers), UNDO_NEW_JGS);
    EXPECT_FALSE(f.HasJg(hJg));
    EXPECT_EQ(f.tower.GroupJg.FromHandle(hGroup), nullptr);
    EXPECT_FALSE(f.HasJg(sons[0]));
    EXPECT_FALSE(f.HasJg(sons[1]));
    EXPECT_EQ(f.tower.DispPartSet.GetNodeNum(), 0);
    EXPECT_TRUE(f.HasNode(a->handle));
}

TEST(Undo, EmptiedRingsUndoNothing)
{
    TowerFixture f;
    CUndoBuffers buffers;
    {
        CUndoStep step(UNDO_NEW_NODES, buffers);
        step.AddHandle(f.NewNode()->handle);
    }
    buffers.OnViewUpdate(); // a file was opened
    EXPECT_EQ(UndoLastStep(buffers), -1);
    EXPECT_EQ(UndoNewNodes(buffers), 0);
    // With its handle gone from the rings, the node is out of the undo's reach and stays in the
    // model.
    EXPECT_EQ(f.tower.Node.GetNodeNum(), 1);
}

// Member segmentation: angle A from S to E with an inner node M is replaced by S-N and N-E.
struct Segmentation {
    TowerFixture& f;
    CUndoBuffers& buffers;
    uint32_t hA = 0, hS = 0, hE = 0, hM = 0, hN = 0, h1 = 0, h2 = 0;

    // Runs the whole command: the angle and its inner node are made before the step opens, and the
    // local step closes as the constructor ends. A finished object therefore stands for one
    // complete undo step. Handles are kept instead of pointers because A is deleted here.
    Segmentation(TowerFixture& f, CUndoBuffers& buffers, CNode* s, CNode* e)
        : f(f)
        , buffers(buffers)
    {
        CJgPart* a = f.NewJg(s, e);
        // A value to look for after the undo, showing that the angle's own data came back with its
        // handle.
        a->startOddment = 12;
        CNode* m = f.NewNode(f3dPoint(0, 0, 250));
        m->fatherJgHandle = a->handle;
        hA = a->handle;
        hS = s->handle;
        hE = e->handle;
        hM = m->handle;

        CUndoStep step(UNDO_NEW_NODES_AND_JGS, buffers);
        // Copies must be taken before the changes: M still names A here, and A still exists. Saved
        // any later, M would come back naming the first half.
        step.SaveNode(*m);
        step.SaveJg(*a);
        CNode* n = f.NewNode(f3dPoint(0, 0, 500));
        step.AddHandle(hN = n->handle);
        CJgPart* j1 = f.NewJg(s, n);
        step.AddHandle(h1 = j1->handle);
        CJgPart* j2 = f.NewJg(n, e);
        step.AddHandle(h2 = j2->handle);
        m->fatherJgHandle = h1;
        f.tower.DelRodPart(hA);
    }
};

TEST(Undo, SegmentationGivesTheAngleBackUnderItsHandle)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* s = f.NewNode();
    CNode* e = f.NewNode(f3dPoint(0, 0, 1000));
    Segmentation seg(f, buffers, s, e);
    ASSERT_FALSE(f.HasJg(seg.hA));

    EXPECT_EQ(UndoLastStep(buffers), UNDO_NEW_NODES_AND_JGS);
    EXPECT_FALSE(f.HasNode(seg.hN));
    EXPECT_FALSE(f.HasJg(seg.h1));
    EXPECT_FALSE(f.HasJg(seg.h2));
    // Looked up by handle, since the object made by the constructor was deleted and the undo makes
    // the angle anew.
    CJgPart* a = f.tower.Jg.FromHandle(seg.hA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->startNode, s);
    EXPECT_EQ(a->endNode, e);
    EXPECT_EQ(a->startOddment, 12);
    EXPECT_EQ(f.tower.Node.FromHandle(seg.hM)->fatherJgHandle, seg.hA);
    EXPECT_NE(f.tower.DispPartSet.FromHandle(seg.hA), nullptr);
    // The copies must leave the rings with their step, or the undo of an earlier step would take
    // them for its own.
    EXPECT_EQ(buffers.savedNodes.GetCount(), 0);
    EXPECT_EQ(buffers.savedJgs.GetCount(), 0);
}

TEST(Undo, EachStepTakesBackExactlyTheCopiesItSaved)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* s = f.NewNode();
    CNode* e = f.NewNode(f3dPoint(0, 0, 1000));
    Segmentation first(f, buffers, s, e);

    // A second step that saved six nodes and no angle.
    std::vector<CNode*> changed;
    {
        CUndoStep step(UNDO_NEW_NODES_AND_JGS, buffers);
        for (int i = 0; i < 6; ++i) {
            CNode* n = f.NewNode();
            // The node names an angle while it is copied and none afterwards, so a restored node
            // can be told from an untouched one.
            n->fatherJgHandle = first.h2;
            step.SaveNode(*n);
            n->fatherJgHandle = 0;
            changed.push_back(n);
        }
        step.AddHandle(f.NewNode()->handle);
    }
    EXPECT_EQ(UndoLastStep(buffers), UNDO_NEW_NODES_AND_JGS);
    for (CNode* n : changed)
        EXPECT_EQ(n->fatherJgHandle, first.h2);
    EXPECT_FALSE(f.HasJg(first.hA)); // the first step's angle copy is still saved
    // The node ring held seven copies, one from the first step and six from the second. Taking
    // back six leaves one, and the angle copy is untouched because the second step saved no angle.
    EXPECT_EQ(buffers.savedJgs.GetCount(), 1);
    EXPECT_EQ(buffers.savedNodes.GetCount(), 1);

    EXPECT_EQ(UndoLastStep(buffers), UNDO_NEW_NODES_AND_JGS);
    EXPECT_TRUE(f.HasJg(first.hA));
    EXPECT_EQ(f.tower.Node.FromHandle(first.hM)->fatherJgHandle, first.hA);
}

TEST(Undo, SavedAngleWhoseEndNodeWasDeletedComesBackWithoutIt)
{
    TowerFixture f;
    CUndoBuffers buffers;
    CNode* s = f.NewNode();
    CNode* e = f.NewNode(f3dPoint(0, 0, 1000));
    Segmentation seg(f, buffers, s, e);
    // E existed when the angle was saved but is gone at the undo. The restored angle must get a
    // null end, not a pointer to the deleted node.
    f.tower.DelNode(seg.hE);
    f.tower.Node.DeleteByHandle(seg.hE);
    UndoLastStep(buffers);
    CJgPart* a = f.tower.Jg.FromHandle(seg.hA);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->startNode, s);
    EXPECT_EQ(a->endNode, nullptr);
}

} // namespace

namespace {

// In client mode objects of other users stay; their display entities are deleted all the same.
TEST(Undo, ClientModeKeepsOtherUsersObjects)
{
    modeltest::ScriptedSession session(0x2);
    session.replies = { 0x20, 0x21, 0x22 };
    // Declared before the fixture, so it is destroyed after it and client mode lasts as long as
    // the tower does.
    CClientSessionScope scope(&session);
    towertest::TowerFixture f;
    CUndoBuffers buffers;
    uint32_t mine, theirs;
    {
        CUndoStep step(UNDO_NEW_NODES, buffers);
        step.AddHandle(mine = f.NewNode()->handle);
        CNode* other = f.NewNode();
        // Shares no bit with the 0x2 the session was built with, so the undo treats this node as
        // another user's.
        other->permission = 0x8;
        step.AddHandle(theirs = other->handle);
    }
    // Clears the flag that making the nodes may have set, so the check at the end can only be met
    // by the undo itself.
    f.tower.SetModified(0);
    EXPECT_EQ(UndoLastStep(buffers), UNDO_NEW_NODES);
    EXPECT_FALSE(f.HasNode(mine));
    EXPECT_TRUE(f.HasNode(theirs));
    // Popped newest first.
    EXPECT_EQ(f.sink.deleted, (std::vector<int32_t> { int32_t(theirs), int32_t(mine) }));
    EXPECT_EQ(f.tower.IsModified(), 1);
}

} // namespace
