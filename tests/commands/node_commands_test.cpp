// Control points, division, crossing, offset, equal-height and axis-coordinate nodes on small towers.
#include "command_fixture.h"

#include "commands/mirror_parts.h"
#include "commands/model_commands.h"

#include <cmath>

using namespace cmdtest;

namespace {

// Each test queues the answer to a dialog, then runs a command that opens it, because the answer
// callback fills in the fields while the command is running. The picked nodes and angles are
// passed straight to the Finish functions. Afterwards the tests read the new nodes from the
// tower's list by index, in the order of creation, and check the message, the modified flag and
// the undo buffers. There, kinds counts the steps, and handles.PeekAt(0) gives the number of
// handles in the newest step.
class NodeCommandsTest : public CommandTest {
protected:
    void AnswerCtrlPoints(std::vector<CTRL_POINT> rows)
    {
        // The rows are captured by value because the callback runs after this helper has returned.
        // OnAdd takes its row from the dialog's fields, so they are filled before each call.
        ui.AnswerDialogAs<CCtrlPointDlg>("CCtrlPointDlg", IDOK, [rows](CCtrlPointDlg& d) {
            for (const CTRL_POINT& r : rows) {
                d.m_fX = r.x;
                d.m_fY = r.y;
                d.m_fZ = r.z;
                d.m_iSymmetry = r.symmetry;
                ASSERT_TRUE(d.OnAdd());
            }
        });
    }
    void AnswerDivide(int count, int symmetry)
    {
        // The callback outlives this call, so count and symmetry are copied. The check inside it
        // means the helper fits only commands that offer a symmetry choice.
        ui.AnswerDialogAs<CDivideJgDlg>("CDivideJgDlg", IDOK, [=](CDivideJgDlg& d) {
            EXPECT_EQ(d.m_bEnableSymmetry, 1);
            d.m_nCount = count;
            d.m_iSymmetry = symmetry;
        });
    }
};

TEST_F(NodeCommandsTest, ControlPointLayersFollowThePositionLetters)
{
    // The third letter depends on the side of the axes: y = -500 gives H, x = 300 gives Y and x =
    // -300 gives Z. The point on both axes gets Q.
    AnswerCtrlPoints({ { 0, 0, 10, 0 }, { 0, -500, 10, 0 }, { 300, 0, 10, 0 }, { -300, 0, 10, 0 } });
    OnCtrlPoint(host, tower);
    ASSERT_EQ(tower.Node.GetNodeNum(), 4);
    const char* expected[] = { "TPQ", "TPH", "TPY", "TPZ" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(Layer(*tower.Node.GetByIndex(i)), expected[i]);
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 1);
    // Four rows from one dialog form a single step with four handles.
    EXPECT_EQ(*UndoBuffers().handles.PeekAt(0), 4);
}

TEST_F(NodeCommandsTest, ControlPointSymmetriesMakeOneTwoAndFourNodesInOneUndoStep)
{
    // The symmetries 0, 1 and 4 give 1 + 2 + 4 = 7 nodes, so the nodes of the third row start at
    // index 3.
    AnswerCtrlPoints({ { 100, 200, 0, 0 }, { 100, 200, -100, 1 }, { 1000, 2000, -500, 4 } });
    OnCtrlPoint(host, tower);
    ASSERT_EQ(tower.Node.GetNodeNum(), 7);
    EXPECT_EQ(*UndoBuffers().handles.PeekAt(0), 7);
    // The XYZ row: N, A (-x, y), B (x, -y), C (-x, -y), each TP with its own letter.
    CNode* n = tower.Node.GetByIndex(3);
    CNode* a = tower.Node.GetByIndex(4);
    CNode* b = tower.Node.GetByIndex(5);
    CNode* c = tower.Node.GetByIndex(6);
    EXPECT_EQ(Layer(*n), "TP1");
    EXPECT_EQ(Layer(*a), "TP2");
    EXPECT_EQ(Layer(*b), "TP3");
    EXPECT_EQ(Layer(*c), "TP4");
    EXPECT_EQ(a->pos, f3dPoint(-1000, 2000, -500));
    EXPECT_EQ(n->mirYHandle, a->handle);
    // A has x negated; negating y as well leads to C. B and A differ in both coordinates, so they
    // are Z mirrors of each other.
    EXPECT_EQ(a->mirXHandle, c->handle);
    EXPECT_EQ(b->mirZHandle, a->handle);
    EXPECT_EQ(c->fatherNodeHandle, n->handle);
    // One undo removes exactly the seven nodes.
    EXPECT_EQ(UndoLastStep(), UNDO_NEW_NODES);
    EXPECT_EQ(tower.Node.GetNodeNum(), 0);
}

TEST_F(NodeCommandsTest, RefusedControlPointKeepsItsNodeAndThoseBefore)
{
    // This node exists before the command, so it shows that the undo removes only what the command
    // added.
    CNode* kept = Node(5, 5, 5);
    AnswerCtrlPoints({ { 500, 500, 0, 0 }, { 0.02, 800, 0, 1 }, { 900, 900, 0, 0 } });
    OnCtrlPoint(host, tower);
    EXPECT_EQ(ui.LastMessage(), CString("控制点过于靠近Y轴,不能进行Y轴对称"));
    // The second row's node is made before its symmetry is tried, and it stays after the refusal.
    // The third row is not reached: the older node, row one and row two make 3.
    EXPECT_EQ(tower.Node.GetNodeNum(), 3);
    // A change of the model marks it modified, also when a row is refused.
    EXPECT_EQ(host.modified, 1);
    EXPECT_EQ(UndoLastStep(), UNDO_NEW_NODES);
    ASSERT_EQ(tower.Node.GetNodeNum(), 1);
    EXPECT_EQ(tower.Node.GetFirst(), kept);
}

TEST_F(NodeCommandsTest, ControlPointSymmetryRefusalsNearTheAxes)
{
    const struct {
        CTRL_POINT row;
        const char* message;
    } cases[] = { { { 5000, 0.02, 0, 2 }, "控制点过于靠近X轴,不能进行X轴对称" },
        { { 0.02, 0.02, 0, 3 }, "控制点过于靠近Z轴,不能进行Z轴对称" },
        { { 0.02, 5000, 0, 4 }, "不满足XYZ对称的条件,不能进行XYZ对称" } };
    for (const auto& c : cases) {
        // The old messages are cleared so that LastMessage can only come from the current row.
        ui.ClearEvents();
        AnswerCtrlPoints({ c.row });
        OnCtrlPoint(host, tower);
        EXPECT_EQ(ui.LastMessage(), CString(c.message));
    }
    // Only one coordinate near 0 is fine for the Z axis.
    ui.ClearEvents();
    // The refused rows above left their nodes in the tower, so the count is taken here instead of
    // being assumed to be 0.
    const int before = tower.Node.GetNodeNum();
    // The Z mirror negates x and y together, so it is refused only when both are near 0. Here the
    // copy lands at (-0.02, -5000), far from its source, and the tower gains two nodes.
    AnswerCtrlPoints({ { 0.02, 5000, 0, 3 } });
    OnCtrlPoint(host, tower);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(tower.Node.GetNodeNum(), before + 2);
}

TEST_F(NodeCommandsTest, CancelledControlPointsRecordNothing)
{
    ui.AnswerDialog("CCtrlPointDlg", IDCANCEL);
    OnCtrlPoint(host, tower);
    // A cancelled dialog leaves no step at all, whereas an accepted one that makes no nodes can
    // still record an empty step, as the division with count 1 does.
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 0);
    EXPECT_EQ(host.modified, 0);
}

TEST_F(NodeCommandsTest, AngleDivisionMakesProportionNodes)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 3000);
    CJgPart* g = Jg(s, e, "SZQ");
    AnswerDivide(3, 0);
    EXPECT_EQ(FinishJgDivideNode(host, tower, g), 1);
    ASSERT_EQ(tower.Node.GetNodeNum(), 4);
    for (int k = 1; k <= 2; ++k) {
        // The end nodes take indexes 0 and 1, so division point k is found at 1 + k.
        CNode* m = tower.Node.GetByIndex(1 + k);
        EXPECT_EQ(m->pos, f3dPoint(0, 0, 1000.0 * k));
        // The scale is the fraction of the way from attachNode[0] to attachNode[1]: 1/3 at z =
        // 1000 and 2/3 at z = 2000. The order of the two attach nodes therefore matters.
        EXPECT_DOUBLE_EQ(m->attachScale, k / 3.0);
        EXPECT_EQ(m->attachType, NODE_ATTACH_SCALE);
        EXPECT_EQ(m->attachNode[0], s->handle);
        EXPECT_EQ(m->attachNode[1], e->handle);
        EXPECT_EQ(m->attachJg[0], g->handle);
        EXPECT_EQ(m->fatherJgHandle, g->handle);
        EXPECT_EQ(Layer(*m), "SPQ");
    }
    // The dialog remembers its values.
    EXPECT_EQ(DivideJgDlg().m_nCount, 3);
    EXPECT_EQ(host.modified, 1);
}

TEST_F(NodeCommandsTest, DivisionRefusesANodePickAndCountOneRecordsZero)
{
    CNode* s = Node(0, 0, 0);
    // No dialog answer is queued, since a node pick is turned down before the dialog is needed.
    EXPECT_EQ(FinishJgDivideNode(host, tower, s), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有选中合适的角钢构件"));
    CJgPart* g = Jg(s, Node(0, 0, 3000));
    // A count of n yields n - 1 inner points. With 1 there are none, yet the command returns 1 and
    // records a step with zero handles.
    AnswerDivide(1, 0);
    EXPECT_EQ(FinishJgDivideNode(host, tower, g), 1);
    EXPECT_EQ(tower.Node.GetNodeNum(), 2);
    EXPECT_EQ(*UndoBuffers().handles.PeekAt(0), 0);
}

TEST_F(NodeCommandsTest, DivisionWithXyzSymmetryUndoesAllFourNodes)
{
    CNode* s = Node(1000, 1000, 0);
    CNode* e = Node(2000, 1000, 0);
    // The order of the setup matters: the ends get their mirrors first, because copying the angle
    // looks up its end nodes through those handles. The division's own copies in turn need the
    // mirrored ends and angles.
    for (CNode* n : { s, e }) {
        CUndoStep none(UNDO_NEW_NODES); // mirrors of the ends, as control points would make them
        MirrorParts(tower, n, 4, none);
    }
    CJgPart* g = Jg(s, e, "SHQ");
    {
        CUndoStep none(UNDO_NEW_JGS);
        MirrorParts(tower, g, 4, none);
    }
    const int before = tower.Node.GetNodeNum();
    AnswerDivide(2, 4);
    EXPECT_EQ(FinishJgDivideNode(host, tower, g), 1);
    // Halving gives one point at (1500, 1000, 0), and symmetry 4 adds its three copies. All four
    // belong to one step, so one undo restores the count.
    EXPECT_EQ(tower.Node.GetNodeNum(), before + 4);
    EXPECT_EQ(UndoLastStep(), UNDO_NEW_NODES);
    EXPECT_EQ(tower.Node.GetNodeNum(), before);
}

TEST_F(NodeCommandsTest, DivisionBetweenTwoNodesOfOneAngle)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 4000);
    CJgPart* g = Jg(s, e, "SZQ");
    // These two nodes carry no link to the angle; they merely lie on its line. The command has to
    // find the angle from the positions.
    CNode* a = Node(0, 0, 3000);
    CNode* b = Node(0, 0, 1000);
    AnswerDivide(2, 0);
    EXPECT_EQ(FinishDivideNode(host, tower, a, b), 1);
    CNode* m = tower.Node.GetTail();
    EXPECT_EQ(m->pos, f3dPoint(0, 0, 2000));
    // The first pick becomes the first attach node, even though it lies further from the angle's
    // start than b.
    EXPECT_EQ(m->attachNode[0], a->handle);
    EXPECT_EQ(m->attachJg[0], g->handle);

    // This point is on no angle, so no member connects it with a and the command returns 0.
    CNode* off = Node(500, 0, 0);
    AnswerDivide(2, 0);
    EXPECT_EQ(FinishDivideNode(host, tower, a, off), 0);
    EXPECT_EQ(ui.LastMessage(), CString("两节点间无角钢连接,无法进行这样的等分节点操作!"));
}

TEST_F(NodeCommandsTest, CrossingNodeAtTheMeetingOfTwoDiagonals)
{
    // Both diagonals lie in the plane y = 1000. One runs x from -1000 to 1000 and the other runs
    // back over the same rise of 2000, so they meet halfway at x = 0, z = 1000.
    CJgPart* a = Jg(Node(-1000, 1000, 0), Node(1000, 1000, 2000));
    CJgPart* b = Jg(Node(1000, 1000, 0), Node(-1000, 1000, 2000));
    ui.AnswerDialog("CSymmetryDlg", IDOK);
    EXPECT_EQ(FinishCrossNode(host, tower, a, b), 1);
    CNode* m = tower.Node.GetTail();
    EXPECT_EQ(m->attachType, NODE_ATTACH_CROSS);
    EXPECT_EQ(m->attachJg[0], a->handle);
    EXPECT_EQ(m->attachJg[1], b->handle);
    EXPECT_NEAR(m->pos.z, 1000, 1e-6);

    // Parallel members: the text, and a step of no nodes.
    CJgPart* c = Jg(Node(-1000, 1200, 0), Node(1000, 1200, 2000));
    ui.AnswerDialog("CSymmetryDlg", IDOK);
    const int before = tower.Node.GetNodeNum();
    // The return value is 1 although no node was made: it reports that the command ran through,
    // not that it found a crossing. Cancelling the dialog, further down, gives 0.
    EXPECT_EQ(FinishCrossNode(host, tower, a, c), 1);
    EXPECT_EQ(ui.LastMessage(), CString("两角钢平行、重合或异面"));
    EXPECT_EQ(tower.Node.GetNodeNum(), before);
    EXPECT_EQ(*UndoBuffers().handles.PeekAt(0), 0);

    // Members meeting at a shared end node.
    CJgPart* d = Jg(a->endNode, Node(3000, 1000, 0));
    ui.AnswerDialog("CSymmetryDlg", IDOK);
    FinishCrossNode(host, tower, a, d);
    EXPECT_EQ(ui.LastMessage(), CString("交点为角钢端点"));

    ui.AnswerDialog("CSymmetryDlg", IDCANCEL);
    EXPECT_EQ(FinishCrossNode(host, tower, a, b), 0);
    EXPECT_EQ(ui.LastMessage(), CString("操作取消"));
}

TEST_F(NodeCommandsTest, OffsetNodesAlongAndByHeight)
{
    CNode* s = Node(0, 0, 0);
    CNode* e = Node(0, 0, 3000);
    CJgPart* g = Jg(s, e, "SZQ");
    CNode* n = Node(0, 0, 1500);
    ui.AnswerDialogAs<COffsetNodeDlg>("COffsetNodeDlg", IDOK, [](COffsetNodeDlg& d) {
        EXPECT_EQ(d.m_bUpEnabled, 1);
        d.m_fUpOffset = 500;
        d.m_fDownOffset = 500;
        d.m_iSymmetry = 0;
    });
    EXPECT_EQ(FinishOffsetNode(host, tower, n, g), 1);
    ASSERT_EQ(tower.Node.GetNodeNum(), 5);
    CNode* up = tower.Node.GetByIndex(3);
    CNode* down = tower.Node.GetByIndex(4);
    // The upper offset goes towards the angle's start node, whatever the height: from z = 1500 it
    // leads to 1000. It is stored as a negative distance along the direction from start to end,
    // the lower offset as a positive one.
    EXPECT_EQ(up->pos, f3dPoint(0, 0, 1000));
    EXPECT_DOUBLE_EQ(up->attachOffset, -500);
    EXPECT_EQ(up->attachType, NODE_ATTACH_OFFSET);
    EXPECT_EQ(down->pos, f3dPoint(0, 0, 2000));
    EXPECT_DOUBLE_EQ(down->attachOffset, 500);
    EXPECT_EQ(host.marks.size(), 1u); // the direction mark, cleared by the dispatcher afterwards

    // From the start node: the upper offset is disabled and reads 0, so only the lower node.
    ui.AnswerDialogAs<COffsetNodeDlg>("COffsetNodeDlg", IDOK, [](COffsetNodeDlg& d) {
        // The picked node is the start of the angle, so there is no length left on that side for
        // an upper node.
        EXPECT_EQ(d.m_bUpEnabled, 0);
        EXPECT_EQ(d.m_fUpOffset, 0);
        d.m_fUpOffset = 250; // typed into a disabled edit: does not count
    });
    EXPECT_EQ(FinishOffsetNode(host, tower, s, g), 1);
    EXPECT_EQ(*UndoBuffers().handles.PeekAt(0), 1);

    // By vertical height on a slope whose direction has |v.z| = 0.5.
    CNode* ls = Node(0, 0, 0);
    // The angle is 4000 long and rises 2000, which gives v.z = 0.5. A height of 500 therefore
    // needs 500 / 0.5 = 1000 along the angle, and the upper node comes down from z = 1000 to 500.
    CNode* le = Node(std::sqrt(3.0) * 2000, 0, 2000);
    CJgPart* slope = Jg(ls, le);
    CNode* mid = Node(std::sqrt(3.0) * 1000, 0, 1000);
    ui.AnswerDialogAs<COffsetNodeDlg>("COffsetNodeDlg", IDOK, [](COffsetNodeDlg& d) {
        d.m_bVerticalOffset = 1;
        d.m_fUpOffset = 500;
        d.m_fDownOffset = 500;
    });
    const int before = tower.Node.GetNodeNum();
    EXPECT_EQ(FinishOffsetNode(host, tower, mid, slope), 1);
    CNode* first = tower.Node.GetByIndex(before);
    EXPECT_EQ(first->attachType, NODE_ATTACH_VERT_OFFSET);
    EXPECT_NEAR((first->pos - mid->pos).mod(), 1000, 1e-6);
    EXPECT_NEAR(first->pos.z, 500, 1e-6);

    // By height on a horizontal angle: refused, nothing made.
    CJgPart* flat = Jg(Node(0, 100, 0), Node(1000, 100, 0));
    // This answer sets no fields: the choice of vertical offset is still on from the previous run.
    // On a flat angle v.z is 0, so no distance along it can produce a height difference.
    ui.AnswerDialog("COffsetNodeDlg", IDOK);
    const int count = tower.Node.GetNodeNum();
    EXPECT_EQ(FinishOffsetNode(host, tower, mid, flat), 0);
    EXPECT_EQ(ui.LastMessage(), CString("垂直偏节点与坐标依附节点相互水平"));
    EXPECT_EQ(tower.Node.GetNodeNum(), count);
}

TEST_F(NodeCommandsTest, EqualHeightNodeAndTheHorizontalMemberRefused)
{
    CJgPart* g = Jg(Node(0, 0, 0), Node(1000, 0, 2000));
    // Only the z of the picked node counts, its x and y lie far from the angle. The height 1200 is
    // 0.6 of the rise of 2000, hence x = 600.
    CNode* n = Node(5000, 5000, 1200);
    ui.AnswerDialogAs<CEqualHeightNodeDlg>("CEqualHeightNodeDlg", IDOK, [](CEqualHeightNodeDlg& d) {
        EXPECT_EQ(d.m_iSymmetry, 4);
        d.m_iSymmetry = 0;
    });
    EXPECT_EQ(FinishEqualHeightNode(host, tower, n, g), 1);
    CNode* m = tower.Node.GetTail();
    EXPECT_NEAR(m->pos.x, 600, 1e-6);
    EXPECT_NEAR(m->pos.z, 1200, 1e-6);
    EXPECT_EQ(m->attachType, NODE_ATTACH_SAME_Z);
    // The node is attached to the one that supplies its height, not to an end of the angle.
    EXPECT_EQ(m->attachNode[0], n->handle);

    // At the height of the start: nothing made, nothing recorded.
    const int32_t kinds = UndoBuffers().kinds.GetCount();
    ui.AnswerDialog("CEqualHeightNodeDlg", IDOK);
    // The equal-height point would be the start node itself. The command still returns 1, but
    // unlike an empty division or crossing it adds no step.
    EXPECT_EQ(FinishEqualHeightNode(host, tower, g->startNode, g), 1);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), kinds);

    // A horizontal member has no equal-height point: refused before anything is asked.
    CJgPart* flat = Jg(Node(0, 0, 500), Node(1000, 0, 500));
    const int nodes = tower.Node.GetNodeNum();
    // The earlier runs have set the flag, so it is reset to show that the refused call leaves it
    // alone.
    host.modified = 0;
    EXPECT_EQ(FinishEqualHeightNode(host, tower, n, flat), 0);
    EXPECT_EQ(tower.Node.GetNodeNum(), nodes);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), kinds);
    EXPECT_EQ(host.modified, 0);
    EXPECT_FALSE(ui.LastMessage().IsEmpty());
}

TEST_F(NodeCommandsTest, AxisCoordinateNodeLiesOnTheAngle)
{
    CJgPart* g = Jg(Node(0, 0, 0), Node(1000, 1000, 3000));
    ui.AnswerDialogAs<CAxisCoordNodeDlg>("CAxisCoordNodeDlg", IDOK, [](CAxisCoordNodeDlg& d) {
        d.m_iAxis = 0;
        // On this angle x = 700 is 0.7 of the way, so y becomes 700 and z becomes 0.7 * 3000 =
        // 2100.
        d.m_fX = 700;
    });
    EXPECT_EQ(FinishAxisCoordNode(host, tower, g), 1);
    CNode* m = tower.Node.GetTail();
    EXPECT_EQ(m->attachType, NODE_ATTACH_X_ON_LINE);
    EXPECT_NEAR(m->pos.x, 700, 1e-6);
    EXPECT_NEAR(m->pos.y, 700, 1e-6);
    EXPECT_NEAR(m->pos.z, 2100, 1e-6);
    EXPECT_EQ(FinishAxisCoordNode(host, tower, m), 0);
    EXPECT_EQ(ui.LastMessage(), CString("没有选中合适的角钢构件"));
}

// Diagonals linked one by one have no mirror partner: the two of a face that cross inside both
// get their node; two meeting at an end (a K brace) and two on different faces do not; a crossing
// that has its node keeps it, and a run that makes nothing leaves no undo step.
TEST_F(NodeCommandsTest, BodyCrossNodesOfDiagonalsLinkedOneByOne)
{
    CNode* bl = Node(-1000, -1000, 0);
    CNode* br = Node(1000, -1000, 0);
    // The four corner nodes lie in one plane, y = -1000 + z / 15, so the two diagonals really
    // intersect: at x = 0 and z of about 1667.
    CNode* tl = Node(-800, -800, 3000);
    CNode* tr = Node(800, -800, 3000);
    CJgPart* up = Jg(bl, tr);
    CJgPart* down = Jg(br, tl);
    // Its line would meet the other diagonal at z of about 1579, beyond its own end at 1500, so
    // that pair has no crossing inside both members either.
    CJgPart* k = Jg(bl, Node(0, -900, 1500)); // ends on the crossing's height, meets up only at bl
    // This one has the same x and z as the first diagonal but lies on the opposite face, so it
    // would seem to cross if y were ignored.
    CJgPart* back = Jg(Node(-1000, 1000, 0), Node(800, 800, 3000), "SXH");
    (void)k;
    (void)back;
    BodyCrossCount count;
    ASSERT_EQ(DesignBodyCrossNodes(tower, "SXQ,SXH", &count), 1);
    // All four members are counted as bracing, whether or not they take part in a crossing.
    EXPECT_EQ(count.bracing, 4);
    EXPECT_EQ(count.made, 1);
    EXPECT_EQ(count.existing, 0);
    CNode* cross = tower.Node.GetTail();
    EXPECT_EQ(cross->attachType, NODE_ATTACH_CROSS);
    EXPECT_EQ(Layer(*cross), "SPQ");
    EXPECT_EQ(cross->attachJg[0], up->handle);
    EXPECT_EQ(cross->attachJg[1], down->handle);
    EXPECT_NEAR(cross->pos.x, 0, 1e-6);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 1);
    EXPECT_EQ(*UndoBuffers().handles.PeekAt(0), 1);

    const int32_t nodes = tower.Node.GetNodeNum();
    ASSERT_EQ(DesignBodyCrossNodes(tower, "SXQ,SXH", &count), 1);
    // The same count object is passed again. Reading 0 after the earlier 1 shows that the call
    // sets the number afresh instead of adding to it.
    EXPECT_EQ(count.made, 0);
    EXPECT_EQ(count.existing, 1);
    EXPECT_EQ(tower.Node.GetNodeNum(), nodes);
    EXPECT_EQ(UndoBuffers().kinds.GetCount(), 1);
}

TEST_F(NodeCommandsTest, BodyCrossCommandDoesNothingWhileAnotherCommandRuns)
{
    // With the lock held, the command must return before it asks anything, so not even the
    // confirmation appears among the events.
    host.locked = true;
    OnFrontCrossNodes(host, tower);
    EXPECT_TRUE(ui.Events().empty());
    host.locked = false;
    ui.AnswerMessage(IDNO, "真的要定义塔身正面斜材交叉点吗?");
    OnFrontCrossNodes(host, tower);
    // Answering no must release the lock as well, or later commands would be blocked.
    EXPECT_FALSE(host.locked);
    // On this empty tower the result is 0. The repeated run in the previous test returned 1
    // without making a node, so 1 does not mean that something was added.
    EXPECT_EQ(DesignBodyCrossNodes(tower, "SX"), 0);
}

} // namespace
