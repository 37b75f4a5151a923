// Member subdivision: the nodes and members made, the reversed cut, the undo record and its undo.
#include "command_fixture.h"

#include "commands/model_commands.h"

using namespace cmdtest;

namespace {

// Each test builds a one-member tower, queues an answer for the segment dialog, runs SegmentJg and
// then checks the nodes, the pieces and the undo buffers. The answer must be queued before the
// command, which takes its axis and cut distances from it. New nodes and pieces are found by
// index, after those the test made itself.
class SubdivideTest : public CommandTest {
protected:
    void AnswerSegments(int axis, int symmetry, std::vector<double> dists)
    {
        // The values are captured by copy because the callback runs after AnswerSegments has
        // returned.
        ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, [=](CSegmentDlg& d) {
            d.m_iAxis = axis;
            d.m_iSymmetry = symmetry;
            d.OnInitDialog();
            for (double v : dists) {
                d.m_fDist = v;
                // ASSERT_TRUE returns from the lambda alone: a refused distance fails the test,
                // but its body still runs on.
                ASSERT_TRUE(d.OnAdd());
            }
        });
    }
};

TEST_F(SubdivideTest, VerticalMemberCutAlongZ)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 6000);
    CJgPart* g = Jg(s, e, "SZQ");
    const uint32_t h = g->handle;
    // Each distance is a step from the previous cut: 2000 and 2000 cut at z 2000 and 4000, leaving
    // a last piece of 2000.
    AnswerSegments(2, 0, { 2000, 2000 });
    EXPECT_EQ(SegmentJg(host, tower, g), 1);
    ASSERT_EQ(tower.Node.GetNodeNum(), 4);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 3);
    CNode* n1 = tower.Node.GetByIndex(2);
    CNode* n2 = tower.Node.GetByIndex(3);
    EXPECT_EQ(n1->pos, f3dPoint(0, 0, 2000));
    EXPECT_EQ(n2->pos, f3dPoint(0, 0, 4000));
    EXPECT_EQ(n1->attachType, NODE_ATTACH_Z_ON_LINE);
    EXPECT_EQ(g->startNode, s);
    // The original object stays as the first piece, so only its far end moves to the first cut.
    EXPECT_EQ(g->endNode, n1);
    CJgPart* a1 = tower.Jg.GetByIndex(1);
    CJgPart* a2 = tower.Jg.GetByIndex(2);
    EXPECT_EQ(a1->startNode, n1);
    EXPECT_EQ(a1->endNode, n2);
    EXPECT_EQ(a2->startNode, n2);
    EXPECT_EQ(a2->endNode, e);
    // One step of everything the cut changed.
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 1);
    EXPECT_EQ(*UndoBuffers().kinds.PeekAt(0), UNDO_DESIGN);
    EXPECT_EQ(host.modified, 1);

    // Undo puts the member back under its handle, from end to end.
    EXPECT_EQ(UndoLastStep(), UNDO_DESIGN);
    EXPECT_EQ(tower.Node.GetNodeNum(), 2);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 1);
    // Looked up afresh by handle, so the check does not depend on g outliving the undo.
    CJgPart* back = tower.Jg.FromHandle(h);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->startNode, s);
    EXPECT_EQ(back->endNode, e);
}

TEST_F(SubdivideTest, ReversedMemberKeepsItsEndNode)
{
    CNode* s = Node(0, 0, 6000);
    CNode* e = Node(0, 0, 0);
    CJgPart* g = Jg(s, e, "SZQ");
    AnswerSegments(2, 0, { 2000, 2000 });
    EXPECT_EQ(SegmentJg(host, tower, g), 1);
    EXPECT_EQ(g->endNode, e);
    ASSERT_NE(g->startNode, nullptr);
    // Cuts count from the lower z although the member starts at 6000, so g keeps the piece from
    // 2000 down to 0.
    EXPECT_EQ(g->startNode->pos, f3dPoint(0, 0, 2000));
    // The added pieces run upward, against g, so the last one ends at the old start node.
    EXPECT_EQ(tower.Jg.GetTail()->endNode, s);
}

TEST_F(SubdivideTest, LengthCutsMakeOffsetNodes)
{
    CJgPart* g = Jg(Node(0, 0, 0), Node(3000, 0, 4000));
    AnswerSegments(3, 0, { 2000, 2000 });
    EXPECT_EQ(SegmentJg(host, tower, g), 1);
    CNode* n1 = tower.Node.GetByIndex(2);
    CNode* n2 = tower.Node.GetByIndex(3);
    EXPECT_EQ(n1->attachType, NODE_ATTACH_OFFSET);
    EXPECT_DOUBLE_EQ(n1->attachOffset, 2000);
    EXPECT_DOUBLE_EQ(n2->attachOffset, 4000);
    // The member is 5000 long (3000 by 4000), so 2000 along it gives x = 3000 * 2000 / 5000 =
    // 1200.
    EXPECT_NEAR(n1->pos.x, 1200, 1e-6);
}

TEST_F(SubdivideTest, SymmetryWithoutMirrorCutsOnlyTheMember)
{
    CJgPart* g = Jg(Node(1000, 1000, 0), Node(1000, 1000, 6000));
    // This is the tower's only member, so the symmetry finds no counterpart to cut.
    AnswerSegments(2, 1, { 3000 });
    EXPECT_EQ(SegmentJg(host, tower, g), 1);
    // The member and the one cut: one node and one piece made, no mirror.
    EXPECT_EQ(tower.Node.GetNodeNum(), 3);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 2);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 1);
}

TEST_F(SubdivideTest, AnAxisTheMemberDoesNotAdvanceInMakesNothing)
{
    CJgPart* g = Jg(Node(0, 0, 0), Node(0, 0, 6000));
    ui.AnswerDialogAs<CSegmentDlg>("CSegmentDlg", IDOK, [](CSegmentDlg& d) {
        d.m_iAxis = 0;
        // The list is filled directly, without OnAdd, so the distance reaches the command
        // unchecked by the dialog.
        d.m_dists = { 1000 };
    });
    EXPECT_EQ(SegmentJg(host, tower, g), 0);
    EXPECT_EQ(tower.Node.GetNodeNum(), 2);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    // A node in place of a member is turned down with a message.
    EXPECT_EQ(SegmentJg(host, tower, g->startNode), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有选中合适的塔构件"));
}

} // namespace
