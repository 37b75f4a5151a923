// Splitting an angle at a node: what moves to the new angle, the oddments at the split, the picks
// that change nothing and the combined angle.
#include "command_fixture.h"

#include "commands/reshape_commands.h"
#include "model/parts/angle/groupjg.h"

using namespace cmdtest;

namespace {

class SplitAngleTest : public CommandTest {
protected:
    CLsPart* Bolt(CJgPart& jg, f3dPoint at)
    {
        CLsPart* bolt = tower.Ls.Add(true);
        bolt->basePos = at;
        bolt->EditPosDesign().datumJg1Handle = jg.handle;
        jg.lsRefList->Append(bolt, 1);
        return bolt;
    }
    static bool Holds(CJgPart& jg, const CLsPart* bolt) { return jg.lsRefList->FromHandle(bolt->handle) != nullptr; }
};

TEST_F(SplitAngleTest, VerticalMemberSplitAtANode)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CJgPart* a = Jg(s, e);
    CNode* at = Node(0, 0, 2000);
    CNode* below = Node(0, 0, 1000);
    CNode* above = Node(0, 0, 4000);
    CNode* attached = Node(0, 0, 5000);
    CJgPart* other = Jg(Node(1000, 0, 0), Node(1000, 0, 6000));
    below->fatherJgHandle = a->handle;
    above->fatherJgHandle = a->handle;
    attached->fatherJgHandle = other->handle;
    attached->attachJg[0] = a->handle;
    attached->attachJg[1] = a->handle;
    e->fatherJgHandle = a->handle;
    s->fatherJgHandle = a->handle;
    CLsPart* high = Bolt(*a, f3dPoint(0, 0, 5000));
    CLsPart* low = Bolt(*a, f3dPoint(0, 0, 1500));
    a->endOddment = 30;
    const uint32_t hA = a->handle;

    CJgPart* b = BreakJg(host, tower, a, at);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(tower.Jg.GetTail(), b);
    // The ridge point at the split is the node's, even for a node whose position is not designed.
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 2000));
    EXPECT_EQ(b->startPos, f3dPoint(0, 0, 2000));
    EXPECT_EQ(b->endPos, f3dPoint(0, 0, 6000));
    EXPECT_EQ(a->endNode, at);
    EXPECT_EQ(b->startNode, at);
    EXPECT_EQ(b->endNode, e);
    EXPECT_EQ(above->fatherJgHandle, b->handle);
    EXPECT_EQ(below->fatherJgHandle, hA);
    EXPECT_EQ(e->fatherJgHandle, b->handle);
    EXPECT_EQ(s->fatherJgHandle, hA);
    // Only the first field naming the member changes.
    EXPECT_EQ(attached->fatherJgHandle, other->handle);
    EXPECT_EQ(attached->attachJg[0], b->handle);
    EXPECT_EQ(attached->attachJg[1], hA);
    // Bolts beyond the split go with the new angle and are designed from it.
    EXPECT_TRUE(Holds(*b, high));
    EXPECT_FALSE(Holds(*a, high));
    EXPECT_EQ(high->PosDesign().datumJg1Handle, b->handle);
    EXPECT_EQ(high->refCount, 2); // created with one, referenced once
    EXPECT_TRUE(Holds(*a, low));
    EXPECT_FALSE(Holds(*b, low));
    EXPECT_EQ(low->PosDesign().datumJg1Handle, hA);
    // Both oddments at the split are 0; the projection line runs from the member's start to the
    // new angle's end.
    EXPECT_EQ(a->endOddment, 0);
    EXPECT_EQ(b->startOddment, 0);
    for (const CJgPosPara* para : { &a->EndPosPara(), &b->StartPosPara() }) {
        EXPECT_EQ(para->ridgeStyle, JG_RIDGE_LINE_PROJ);
        EXPECT_EQ(para->lineStartJgHandle, hA);
        EXPECT_EQ(para->lineStartJgEnd, 0);
        EXPECT_EQ(para->lineEndJgHandle, b->handle);
        EXPECT_EQ(para->lineEndJgEnd, 1);
    }
    EXPECT_EQ(host.modified, 1);

    // One undo step takes the split back: the new angle goes, the member, its nodes and its
    // bolts are as before, and nothing the new angle took over is deleted.
    const uint32_t hB = b->handle;
    ASSERT_EQ(UndoBuffers().kinds.GetCount(), 1);
    EXPECT_EQ(UndoLastStep(), UNDO_RESHAPE_JGS);
    EXPECT_EQ(tower.Jg.FromHandle(hB), nullptr);
    ASSERT_EQ(tower.Jg.FromHandle(hA), a);
    EXPECT_EQ(a->endNode, e);
    EXPECT_EQ(a->endPos, f3dPoint(0, 0, 6000));
    EXPECT_EQ(a->endOddment, 30);
    EXPECT_NE(a->EndPosPara().ridgeStyle, JG_RIDGE_LINE_PROJ);
    for (CNode* n : { above, e, s, below })
        EXPECT_EQ(n->fatherJgHandle, hA);
    EXPECT_EQ(attached->fatherJgHandle, other->handle);
    EXPECT_EQ(attached->attachJg[0], hA);
    EXPECT_EQ(attached->attachJg[1], hA);
    EXPECT_TRUE(Holds(*a, high));
    EXPECT_TRUE(Holds(*a, low));
    EXPECT_EQ(a->lsRefList->GetNodeNum(), 2);
    EXPECT_EQ(high->PosDesign().datumJg1Handle, hA);
    EXPECT_EQ(high->refCount, 2);
    EXPECT_EQ(low->refCount, 2);
    EXPECT_EQ(tower.Node.GetNodeNum(), 8);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);

    // Split again after the undo: the same result.
    CJgPart* again = BreakJg(host, tower, a, at);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(a->endNode, at);
    EXPECT_TRUE(Holds(*again, high));
    EXPECT_EQ(above->fatherJgHandle, again->handle);
}

TEST_F(SplitAngleTest, PicksThatChangeNothing)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CJgPart* a = Jg(s, e);
    CNode* beside = Node(1, 0, 3000);
    CNode* beyond = Node(0, 0, 7000);
    struct Case {
        const char* what;
        CPart* angle;
        CPart* node;
    } cases[] = {
        { "start node", a, s },
        { "end node", a, e },
        { "1 mm beside the line", a, beside },
        { "beyond the end", a, beyond },
        { "a node as the member", s, beside },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BreakJg(host, tower, c.angle, c.node), nullptr) << c.what;
        EXPECT_EQ(tower.Jg.GetNodeNum(), 1) << c.what;
        EXPECT_EQ(a->endNode, e) << c.what;
    }
    // A bent angle is not split either.
    a->classFlags |= JG_CLASS_BENT;
    EXPECT_EQ(BreakJg(host, tower, a, Node(0, 0, 3000)), nullptr);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 1);
    EXPECT_EQ(host.modified, 0);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
}

TEST_F(SplitAngleTest, CombinedAngleGetsACombinedPieceWithItsSubAngles)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CGroupJgPart* g = tower.GroupJg.Add(true);
    g->startNode = s;
    g->endNode = e;
    g->SetStartPos(s->pos);
    g->SetEndPos(e->pos);
    g->normX = f3dPoint(0, -1, 0);
    g->normY = f3dPoint(-1, 0, 0);
    g->groupStyle = GROUP_JG_T;
    g->jgSpace = 16;
    g->AppendSonJg();
    CJgPart* son = g->SonJg(1);
    ASSERT_NE(son, nullptr);
    CLsPart* high = tower.Ls.Add(true);
    high->basePos = f3dPoint(0, 0, 5000);
    son->lsRefList->Append(high, 1);

    CJgPart* b = BreakJg(host, tower, g, Node(0, 0, 2000));
    ASSERT_NE(b, nullptr);
    CGroupJgPart* gb = tower.GroupJg.FromHandle(b->handle);
    ASSERT_NE(gb, nullptr);
    EXPECT_EQ(gb->groupStyle, GROUP_JG_T);
    EXPECT_EQ(gb->jgSpace, 16);
    CJgPart* sonB = gb->SonJg(1);
    ASSERT_NE(sonB, nullptr);
    EXPECT_NE(sonB, son);
    EXPECT_NE(sonB->lsRefList->FromHandle(high->handle), nullptr);
    EXPECT_EQ(son->lsRefList->FromHandle(high->handle), nullptr);

    // Undo takes the new combined angle and its sub-angles away; the bolt is back on the member's.
    const int32_t jgs = tower.Jg.GetNodeNum();
    const uint32_t hSonB = sonB->handle;
    EXPECT_EQ(UndoLastStep(), UNDO_RESHAPE_JGS);
    EXPECT_EQ(tower.GroupJg.GetNodeNum(), 1);
    EXPECT_EQ(tower.Jg.FromHandle(hSonB), nullptr);
    EXPECT_LT(tower.Jg.GetNodeNum(), jgs);
    EXPECT_EQ(g->endNode, e);
    EXPECT_EQ(g->SonJg(1), son);
    EXPECT_NE(son->lsRefList->FromHandle(high->handle), nullptr);
    ASSERT_NE(tower.Ls.FromHandle(high->handle), nullptr);
}

} // namespace
