// Node datum points on an angle: ridge points by attach type, gauges, gauge-line and flat-push
// points, the node's datum point with leg distances and the cross point of two angles.
#include "legnorm_fixture.h"

#include "model/library/library_tables.h"

#include <numbers>

namespace {

using legnormtest::TowerTest;

class DatumPoint : public TowerTest {
protected:
    void SetUp() override
    {
        jg = VerticalJg();
        start = jg->startNode;
        end = jg->endNode;
    }
    void TearDown() override { ResetLibraryTables(); }

    CJgPart* jg = nullptr;
    CNode* start = nullptr;
    CNode* end = nullptr;
};

TEST_F(DatumPoint, EndNodesGiveTheRidgeEndsWhateverTheirAttachType)
{
    jg->startPos.Set(1, 2, -5); // the ridge need not pass through the node
    start->attachType = NODE_ATTACH_SCALE;
    start->attachNode[0] = end->handle;
    start->attachNode[1] = end->handle;
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(start), 1, 2, -5);
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(end), 0, 0, 1000);

    // After the ends were bent the point is the foot of the saved ridge point on the new ridge.
    jg->startPos.Set(0, 0, 0);
    jg->startBent = 1;
    jg->PreBendStart().Set(30, -40, 120);
    jg->endBent = 1;
    jg->PreBendEnd().Set(5, 5, 990);
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(start), 0, 0, 120);
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(end), 0, 0, 990);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DatumPoint, PlainNodeIsTheFootOfItsPosition)
{
    for (int16_t type :
        { NODE_ATTACH_NONE, NODE_ATTACH_Z_ON_LINE, NODE_ATTACH_SAME_Z, NODE_ATTACH_PLANE_XZ }) {
        CNode* n = Node(10, 20, 300, jg->handle);
        n->attachType = type;
        EXPECT_POINT_NEAR(jg->GetDatumPosBer(n), 0, 0, 300);
    }
}

TEST_F(DatumPoint, ProportionalNodeBetweenItsAttachNodes)
{
    CNode* n = Node(7, 7, 0, jg->handle);
    n->attachType = NODE_ATTACH_SCALE;
    n->attachNode[0] = start->handle;
    n->attachNode[1] = end->handle;
    n->attachScale = 0.25;
    jg->endPos.Set(0, 0, 1200); // ridge points, not node positions, are divided
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(n), 0, 0, 300);

    // The second attach node is gone: the foot of the node's own position.
    n->attachNode[1] = 0x999;
    n->pos.Set(3, 4, 640);
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(n), 0, 0, 640);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DatumPoint, AttachNodeOffTheAngleIsPlacedThroughTheAngleThatMeetsIt)
{
    // M lies off this angle; A runs from M to a node on the extension of this angle's line.
    CNode* m = Node(1000, 0, 500);
    CNode* beyond = Node(0, 0, 1500);
    CJgPart* a = Jg(m, beyond, f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    a->startPos.Set(1000, 30, 600); // A's own ridge point of M
    CNode* n = Node(0, 0, 0, jg->handle);
    n->attachType = NODE_ATTACH_SCALE;
    n->attachNode[0] = m->handle;
    n->attachNode[1] = end->handle;
    n->attachScale = 0.5;
    // The ridge point of M is the foot of (1000, 30, 600) on this ridge: z 600.
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(n), 0, 0, 800);

    // Without that angle M's own attach type (a plain node) decides: the foot of M, z 500.
    a->endNode = nullptr;
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(n), 0, 0, 750);
}

TEST_F(DatumPoint, AngleSearchKeepsTheListCursor)
{
    CNode* m = Node(1000, 0, 500);
    Jg(m, Node(0, 0, 1500), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    CNode* n = Node(0, 0, 0, jg->handle);
    n->attachType = NODE_ATTACH_OFFSET;
    n->attachNode[0] = m->handle;
    n->attachOffset = 10;
    // An outer walk stands on the second angle while the query searches the list.
    ASSERT_EQ(tower.Jg.GetFirst(), jg);
    CJgPart* second = tower.Jg.GetNext();
    ASSERT_NE(second, nullptr);
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(n), 0, 0, 510);
    EXPECT_EQ(tower.Jg.GetCursor(), second);
    EXPECT_EQ(tower.Jg.GetNext(), nullptr);
}

TEST_F(DatumPoint, OffsetNodesAlongTheAngle)
{
    CNode* n = Node(0, 0, 0, jg->handle);
    n->attachType = NODE_ATTACH_OFFSET;
    n->attachNode[0] = start->handle;
    n->attachOffset = 300;
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(n), 0, 0, 300);
    n->attachNode[0] = 0;
    n->pos.Set(9, 9, 77);
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(n), 0, 0, 77);
}

TEST_F(DatumPoint, VerticalOffsetOnAnAngleAt45Degrees)
{
    CJgPart* slope = Jg(Node(0, 0, 0), Node(1000, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 1));
    CNode* n = Node(0, 0, 0, slope->handle);
    n->attachType = NODE_ATTACH_VERT_OFFSET;
    n->attachNode[0] = slope->startNode->handle;
    n->attachOffset = 100; // sqrt(2) x 100 along the angle, towards its end
    EXPECT_POINT_NEAR(slope->GetDatumPosBer(n), 100, 0, 100);
    n->attachOffset = -50;
    EXPECT_POINT_NEAR(slope->GetDatumPosBer(n), -50, 0, -50);

    // A level angle has no point at a height difference: the foot of the node's position.
    CJgPart* level = Jg(Node(0, 0, 0), Node(1000, 0, 0), f3dPoint(0, 0, 1), f3dPoint(0, -1, 0));
    n->attachNode[0] = level->startNode->handle;
    n->pos.Set(250, 3, 4);
    EXPECT_POINT_NEAR(level->GetDatumPosBer(n), 250, 0, 0);
}

TEST_F(DatumPoint, MissingNodeShowsTheMessageAndGivesTheOrigin)
{
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(nullptr), 0, 0, 0);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], CString("指针遭遇失败"));
}

TEST_F(DatumPoint, AttachChainBackToTheNodeEndsAndIsReportedOnce)
{
    CNode* p = Node(0, 0, 300, jg->handle);
    CNode* q = Node(0, 0, 600, jg->handle);
    p->attachType = NODE_ATTACH_SCALE;
    p->attachNode[0] = q->handle;
    p->attachNode[1] = start->handle;
    p->attachScale = 0.5;
    q->attachType = NODE_ATTACH_SCALE;
    q->attachNode[0] = p->handle;
    q->attachNode[1] = end->handle;
    q->attachScale = 0.5;
    // P met again inside its own chain stands at its own foot (300): Q = 650, P = 325.
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(p), 0, 0, 325);
    ASSERT_EQ(ui.Messages().size(), 1u);
    CString expected;
    expected.Format("节点0X%X的依附节点循环依附自身,节点基准点计算可能不准!", p->handle);
    EXPECT_EQ(ui.Messages()[0], expected);
    // The next query starts afresh.
    EXPECT_POINT_NEAR(jg->GetDatumPosBer(q), 0, 0, 650);
    EXPECT_EQ(ui.Messages().size(), 2u);
}

struct GaugeCase {
    int32_t style;
    int32_t useOwn;
    double expected;
};

TEST_F(DatumPoint, NodeGaugesByStyle)
{
    // Library row of width 100: g 50, g1 37, g2 74, g3 0; the angle's own set differs.
    const GaugeCase cases[] = {
        { 0, 0, 50 },
        { 1, 0, 37 },
        { 2, 0, 74 },
        { 3, 0, 0 },
        { 4, 0, 12.5 },
        { 9, 0, 12.5 },
        { 0, 1, 11 },
        { 2, 1, 33 },
        { 3, 1, 44 },
        { 4, 1, 12.5 },
    };
    CNode* n = Node(0, 0, 500, jg->handle);
    n->wingXOffsetDist = 12.5;
    n->wingYOffsetDist = 12.5;
    for (const GaugeCase& c : cases) {
        jg->useOwnGauge = c.useOwn;
        for (int i = 0; i < 4; ++i) {
            jg->gaugeX[i] = 11 * (i + 1);
            jg->gaugeY[i] = 11 * (i + 1);
        }
        n->wingXOffsetStyle = c.style;
        n->wingYOffsetStyle = c.style;
        EXPECT_DOUBLE_EQ(jg->GetNodeWingXG(n), c.expected) << c.style << " " << c.useOwn;
        EXPECT_DOUBLE_EQ(jg->GetNodeWingYG(n), c.expected) << c.style << " " << c.useOwn;
    }
    EXPECT_DOUBLE_EQ(jg->GetNodeWingXG(nullptr), 0.0);
    EXPECT_DOUBLE_EQ(jg->GetNodeWingYG(nullptr), 0.0);
}

TEST_F(DatumPoint, NodeGaugeFollowsTheLibraryNotTheStoredSet)
{
    CNode* n = Node(0, 0, 500, jg->handle);
    JgZhunJuTbl.rows[9].g = 55; // the row of width 100
    ASSERT_EQ(JgZhunJuTbl.rows[9].wingWide, 100);
    EXPECT_EQ(jg->gaugeX[0], 50);
    EXPECT_DOUBLE_EQ(jg->GetNodeWingXG(n), 55);
    // A width without a library row keeps to the angle's stored gauges.
    jg->wingWide = 93;
    EXPECT_DOUBLE_EQ(jg->GetNodeWingXG(n), 50);
}

TEST_F(DatumPoint, GaugeLinePoints)
{
    CNode* n = Node(20, 20, 500, jg->handle);
    n->wingXOffsetStyle = 0;
    n->wingYOffsetStyle = 2;
    EXPECT_POINT_NEAR(jg->GetDatumPosWingX(n), 50, 0, 500);
    EXPECT_POINT_NEAR(jg->GetDatumPosWingY(n), 0, 74, 500);
}

TEST_F(DatumPoint, FlatPushPoints)
{
    CNode* n = Node(5, 0, 400, jg->handle);
    // Plane x + z = 405 through the node: the ridge meets it at z 405, the X gauge line (x 50)
    // at z 355, the Y gauge line (y 50) at z 405.
    const f3dPoint tilted(1, 0, 1);
    EXPECT_POINT_NEAR(jg->GetDatumPosBerByFlatPush(n, tilted), 0, 0, 405);
    EXPECT_POINT_NEAR(jg->GetDatumPosWingXByFlatPush(n, tilted), 50, 0, 355);
    EXPECT_POINT_NEAR(jg->GetDatumPosWingYByFlatPush(n, tilted), 0, 50, 405);
    // Through a given point instead of the node.
    const f3dPoint through(0, 0, 700);
    EXPECT_POINT_NEAR(jg->GetDatumPosBerByFlatPush(n, f3dPoint(0, 0, 1), &through), 0, 0, 700);
    // A plane parallel to the member: the origin, without a message.
    EXPECT_POINT_NEAR(jg->GetDatumPosBerByFlatPush(n, f3dPoint(1, 0, 0)), 0, 0, 0);
    EXPECT_POINT_NEAR(jg->GetDatumPosWingXByFlatPush(n, f3dPoint(0, 1, 0)), 0, 0, 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DatumPoint, NodeDatumPointWithLegDistances)
{
    CNode* n = Node(3, 3, 300, jg->handle);
    n->wingXOffsetStyle = 0; // p = g 50 along the X leg
    n->wingYOffsetStyle = 1; // q = g1 37 along the Y leg
    EXPECT_POINT_NEAR(n->GetDatumPosOnJg(), 50, 37, 300);
    EXPECT_POINT_NEAR(n->GetDatumPosOnJg(jg), 50, 37, 300);
    n->wingXOffsetStyle = 5; // outside 0 to 4: no distance
    n->wingYOffsetStyle = 4;
    n->wingYOffsetDist = 8;
    EXPECT_POINT_NEAR(n->GetDatumPosOnJg(jg), 0, 8, 300);

    // An end node takes the distances of the angle's end record.
    jg->EditStartPosPara().offsetXStyle = 4;
    jg->EditStartPosPara().offsetXDist = 12;
    jg->EditStartPosPara().offsetYStyle = 2;
    EXPECT_POINT_NEAR(jg->startNode->GetDatumPosOnJg(jg), 12, 74, 0);

    // No angle: the origin.
    CNode* loose = Node(1, 1, 1);
    EXPECT_POINT_NEAR(loose->GetDatumPosOnJg(), 0, 0, 0);
}

TEST_F(DatumPoint, NodeDatumPointOnOpenedLegs)
{
    // Legs at 120 degrees: the point lies q along the Y leg and p along the X leg direction.
    const double s = std::sqrt(3.0) / 2;
    CJgPart* open = Jg(Node(0, 0, 0), Node(0, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-s, -0.5, 0));
    ASSERT_NEAR(open->GetDecWingAngle(), 120, 1e-9);
    CNode* n = Node(0, 0, 200, open->handle);
    n->wingXOffsetStyle = 0;
    n->wingYOffsetStyle = 1;
    const f3dPoint d = n->GetDatumPosOnJg() - f3dPoint(0, 0, 200);
    EXPECT_NEAR(d * open->GetWingVecY(), 37, 1e-9);
    EXPECT_NEAR(d * open->GetWingVecX(), 50, 1e-9);
    EXPECT_NEAR(d.z, 0, 1e-9);
}

class CrossPoint : public TowerTest {
protected:
    void SetUp() override
    {
        const double r = std::numbers::sqrt2 / 2;
        // Two angles crossing in the plane y = 0 along e1 = (1,0,1)/sqrt2 and e2 = (1,0,-1)/sqrt2.
        jg1 = Jg(Node(-500, 0, -500), Node(500, 0, 500), f3dPoint(0, -1, 0), f3dPoint(-r, 0, r));
        jg2 = Jg(Node(-500, 0, 500), Node(500, 0, -500), f3dPoint(r, 0, r), f3dPoint(0, -1, 0));
        jg2->useOwnGauge = 1;
        jg2->gaugeY[0] = 30;
        cross = Node(0, 0, 0, jg1->handle);
        cross->attachType = NODE_ATTACH_CROSS;
        cross->attachJg[0] = jg1->handle;
        cross->attachJg[1] = jg2->handle;
    }

    CJgPart* jg1 = nullptr;
    CJgPart* jg2 = nullptr;
    CNode* cross = nullptr;
};

TEST_F(CrossPoint, WorkingLegGaugeLinesCross)
{
    // jg1 works on its X leg (library g 50 along e2), jg2 on its Y leg (own g 30 along e1):
    // the lines t e1 + 50 e2 and 30 e1 + s e2 cross at 30 e1 + 50 e2.
    f3dPoint out;
    ASSERT_EQ(cross->CalCrossJgPos(out), 1);
    const double r = std::numbers::sqrt2 / 2;
    EXPECT_POINT_NEAR(out, 80 * r, 0, -20 * r);
    // Its datum point on jg1 is the foot of that point: 30 e1.
    EXPECT_POINT_NEAR(jg1->GetDatumPosBer(cross), 30 * r, 0, 30 * r);
}

TEST_F(CrossPoint, OtherTypesAndMissingAnglesGiveNothing)
{
    f3dPoint out(1, 2, 3);
    cross->attachType = NODE_ATTACH_SCALE;
    EXPECT_EQ(cross->CalCrossJgPos(out), 0);
    cross->attachType = NODE_ATTACH_CROSS;
    cross->attachJg[1] = 0x777;
    EXPECT_EQ(cross->CalCrossJgPos(out), 0);
    EXPECT_POINT_NEAR(out, 1, 2, 3);
    // The datum point then falls back to the foot of the node's own position.
    cross->pos.Set(100, 0, 0);
    EXPECT_POINT_NEAR(jg1->GetDatumPosBer(cross), 50, 0, 50);
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
