// MirrorParts: legality tests, the copies of nodes and members with their links, layers and point
// numbers, and the roll-back of a failed copy.
#include "command_fixture.h"

#include "commands/mirror_parts.h"

using namespace cmdtest;

namespace {

// Each test builds a few nodes or angles with the fixture, opens a CUndoStep and passes both to
// MirrorParts with an index: 1 negates x, 2 negates y, and 4 makes three copies at once. The
// return value tells success (1) from refusal (0). The tests then compare three things that must
// agree: the tower's lists, the mirror and father handles on source and copy, and the handles held
// by the step. A refusal has to leave them as they were.
class MirrorPartsTest : public CommandTest {};

TEST_F(MirrorPartsTest, PointNumbersExchangeTheirQuadrantDigit)
{
    const struct {
        int n, type, expected;
    } cases[] = { { 1230, 0, 1230 }, { 1230, 1, 1231 }, { 1230, 2, 1232 }, { 1230, 3, 1233 }, { 1233, 3, 1230 },
        { 1231, 1, 1230 }, { 1233, 2, 1231 }, { 1232, 3, 1231 } };
    // The last digit acts as a two-bit quadrant index and the type flips its bits. Type 1 swaps 0
    // with 1 and 2 with 3, type 2 swaps 0 with 2 and 1 with 3, type 3 does both, so 1233 with type
    // 2 gives 1231.
    for (const auto& c : cases)
        EXPECT_EQ(CalMirQuadNo(c.n, c.type), c.expected) << c.n << " " << c.type;
    // EXPECT_THROW matches the thrown type, so a caller has to catch const char* to handle a type
    // out of range.
    EXPECT_THROW(CalMirQuadNo(1230, 5), const char*);
}

TEST_F(MirrorPartsTest, ANodeNearTheAxisIsRefusedAndNothingChanges)
{
    // Mirroring about Y negates x, so the distance that matters is |x| = 0.01. The y of 2000 is
    // far from the X axis, which lets the same node pass with index 2 below.
    CNode* n = Node(0.01, 2000, 0);
    CUndoStep step(UNDO_NEW_NODES);
    EXPECT_EQ(MirrorParts(tower, n, 1, step), 0);
    EXPECT_EQ(ui.LastMessage(), CString("原始节点距离Y轴太近,不能进行Y轴对称"));
    EXPECT_EQ(tower.Node.GetNodeNum(), 1);
    EXPECT_EQ(step.GetHandleCount(), 0);
    EXPECT_EQ(n->mirYHandle, 0u);
    // About the X axis it works.
    EXPECT_EQ(MirrorParts(tower, n, 2, step), 1);
    EXPECT_EQ(tower.Node.GetNodeNum(), 2);
    CNode* m = tower.Node.GetTail();
    EXPECT_EQ(m->pos, f3dPoint(0.01, -2000, 0));
    EXPECT_EQ(n->mirXHandle, m->handle);
    EXPECT_EQ(m->mirXHandle, n->handle);
    // The mirror handles point both ways, while the father handle goes from the copy to its source
    // only.
    EXPECT_EQ(m->fatherNodeHandle, n->handle);
    EXPECT_EQ(Layer(*m), "SPH");
}

TEST_F(MirrorPartsTest, XyzSymmetryLinksFourNodesByType)
{
    CNode* p = Node(1000, 2000, 0, "SP1");
    p->nodeNo = 1230;
    CUndoStep step(UNDO_NEW_NODES);
    ASSERT_EQ(MirrorParts(tower, p, 4, step), 1);
    ASSERT_EQ(tower.Node.GetNodeNum(), 4);
    CNode* a = tower.Node.GetByIndex(1);
    CNode* b = tower.Node.GetByIndex(2);
    CNode* c = tower.Node.GetByIndex(3);
    EXPECT_EQ(a->pos, f3dPoint(-1000, 2000, 0));
    EXPECT_EQ(b->pos, f3dPoint(1000, -2000, 0));
    EXPECT_EQ(c->pos, f3dPoint(-1000, -2000, 0));
    // (type 1, 2, 3): P (A, B, C), A (P, C, B), B (C, P, A), C (B, A, P).
    auto mirs = [](CNode* n) { return std::vector<uint32_t> { n->mirYHandle, n->mirXHandle, n->mirZHandle }; };
    EXPECT_EQ(mirs(p), (std::vector<uint32_t> { a->handle, b->handle, c->handle }));
    // A lies at (-1000, 2000): negating y leads to C, negating both coordinates leads to B.
    EXPECT_EQ(mirs(a), (std::vector<uint32_t> { p->handle, c->handle, b->handle }));
    EXPECT_EQ(mirs(b), (std::vector<uint32_t> { c->handle, p->handle, a->handle }));
    EXPECT_EQ(mirs(c), (std::vector<uint32_t> { b->handle, a->handle, p->handle }));
    EXPECT_EQ(a->nodeNo, 1231);
    EXPECT_EQ(b->nodeNo, 1232);
    EXPECT_EQ(c->nodeNo, 1233);
    EXPECT_EQ(Layer(*a), "SP2");
    EXPECT_EQ(Layer(*b), "SP3");
    EXPECT_EQ(Layer(*c), "SP4");
    step.Finish();
    // The source is not among the handles. The step lists just the nodes this call added, in the
    // order they were made.
    EXPECT_EQ(LastStepHandles(), (std::vector<uint32_t> { a->handle, b->handle, c->handle }));
}

TEST_F(MirrorPartsTest, ProportionNodeWithoutMirroredAttachNodeFailsTheLegalityTest)
{
    CNode* s = Node(1000, 1000, 0);
    CNode* e = Node(1000, 1000, 3000);
    CNode* p = Node(1000, 1000, 1000);
    p->attachType = NODE_ATTACH_SCALE;
    // Neither attach node has a mirror handle, so a copy of p would have no nodes to take its
    // proportion from.
    p->attachNode[0] = s->handle;
    p->attachNode[1] = e->handle;
    for (int index : { 2, 4 }) {
        CUndoStep step(UNDO_NEW_NODES);
        EXPECT_EQ(MirrorParts(tower, p, index, step), 0);
        EXPECT_EQ(ui.LastMessage(), CString("未通过对称合法性检测,不能对称构件"));
        EXPECT_EQ(tower.Node.GetNodeNum(), 3);
    }
}

TEST_F(MirrorPartsTest, AFailedAttachMirrorTakesBackTheCopyAndRestoresTheSource)
{
    CNode* s = Node(1000, 1000, 0);
    CNode* e = Node(1000, 1000, 3000);
    CJgPart* g = Jg(s, e);
    // The end nodes' mirrors exist, but the angle has none.
    CNode* ms = Node(-1000, 1000, 0);
    CNode* me = Node(-1000, 1000, 3000);
    // With these links the end nodes can be mirrored, so the failure comes later, when the mirror
    // of attachJg[0] is needed and the copy has already been made.
    s->mirYHandle = ms->handle;
    e->mirYHandle = me->handle;
    CNode* p = Node(1000, 1000, 1000);
    p->attachType = NODE_ATTACH_OFFSET;
    p->attachNode[0] = s->handle;
    p->attachJg[0] = g->handle;
    p->attachOffset = 1000;
    const int before = tower.Node.GetNodeNum();
    CUndoStep step(UNDO_NEW_NODES);
    // The source's handle is put in the step beforehand, so the count of 1 after the failure shows
    // that the roll-back removes the copy's handle and keeps earlier entries.
    step.AddHandle(p->handle);
    EXPECT_EQ(MirrorParts(tower, p, 1, step), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此工况下,不允许进行Y轴对称"));
    EXPECT_EQ(tower.Node.GetNodeNum(), before);
    EXPECT_EQ(p->mirYHandle, 0u);
    EXPECT_EQ(step.GetHandleCount(), 1);
    EXPECT_EQ(tower.DispNodeSet.GetNodeNum(), 0);
}

TEST_F(MirrorPartsTest, AnglesAcrossTheAxisAreRefusedAndOthersShareTheirAxisNode)
{
    CNode* l = Node(-1000, 2000, 0);
    CNode* r = Node(1000, 2000, 0);
    l->mirYHandle = r->handle;
    r->mirYHandle = l->handle;
    // The ends are each other's Y mirrors, so a copy would run from r to l and lie on the angle
    // itself.
    CJgPart* across = Jg(l, r, "SHQ");
    CUndoStep step(UNDO_NEW_JGS);
    EXPECT_EQ(MirrorParts(tower, across, 1, step), 0);
    EXPECT_EQ(ui.LastMessage(), CString("未通过对称合法性检测,不能对称构件"));
    EXPECT_EQ(tower.Jg.GetNodeNum(), 1);

    // About the X axis: the mirror nodes exist, the angle is copied to y = -2000.
    CNode* lb = Node(-1000, -2000, 0);
    CNode* rb = Node(1000, -2000, 0);
    l->mirXHandle = lb->handle;
    r->mirXHandle = rb->handle;
    EXPECT_EQ(MirrorParts(tower, across, 2, step), 1);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 2);
    CJgPart* copy = tower.Jg.GetTail();
    EXPECT_EQ(copy->startNode, lb);
    EXPECT_EQ(copy->endNode, rb);
    EXPECT_EQ(copy->fatherJgHandle, across->handle);
    EXPECT_EQ(across->mirXHandle, copy->handle);
    EXPECT_EQ(Layer(*copy), "SHH");

    // One end on the Y axis: its mirror is the node itself.
    CNode* axis = Node(0, 3000, 0);
    // The axis node has no mirYHandle. At x = 0 it serves as its own mirror, while r is replaced
    // by l.
    CJgPart* half = Jg(axis, r, "SXQ");
    EXPECT_EQ(MirrorParts(tower, half, 1, step), 1);
    EXPECT_EQ(tower.Jg.GetTail()->startNode, axis);
    EXPECT_EQ(tower.Jg.GetTail()->endNode, l);
}

TEST_F(MirrorPartsTest, AnAngleWithoutMirrorEndsMakesNothingAndSaysNothing)
{
    // Neither end has a mirror node to connect a copy to. Unlike the legality refusal, this case
    // returns 0 without a message.
    CJgPart* g = Jg(Node(1000, 1000, 0), Node(1200, 1500, 3000));
    CUndoStep step(UNDO_NEW_JGS);
    EXPECT_EQ(MirrorParts(tower, g, 1, step), 0);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(tower.Jg.GetNodeNum(), 1);
}

} // namespace
