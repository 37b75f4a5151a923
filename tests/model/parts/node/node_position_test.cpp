// CNode::CalPosition: every attach type, dependencies first, lost objects, impossible geometry and cycles.
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// A tower with a father angle for every node, and helpers to make nodes, angles and planes.
struct NodeFixture : ::testing::Test {
    CTower tower;
    CScriptedUI ui;
    CJgPart* father = nullptr;

    NodeFixture()
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        father = tower.Jg.Add(true);
    }

    CNode* Node(double x, double y, double z, int16_t type = NODE_ATTACH_NONE)
    {
        CNode* node = tower.Node.Add(true);
        node->pos.Set(x, y, z);
        node->attachType = type;
        node->fatherJgHandle = father->handle;
        return node;
    }

    CJgPart* Jg(CNode* start, CNode* end)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startNode = start;
        jg->endNode = end;
        jg->startPos = start->pos;
        jg->endPos = end->pos;
        return jg;
    }

    CDatumPlane* Plane(const f3dPoint& a, const f3dPoint& b, const f3dPoint& c)
    {
        CDatumPlane* plane = tower.DatumPlane.Add(true);
        const f3dPoint pts[3] = { a, b, c };
        for (int i = 0; i < 3; ++i) {
            CDatumPoint* p = tower.DatumPoint.Add(true);
            p->pos.Set(pts[i].x, pts[i].y, pts[i].z);
            plane->hPointArr[i] = p->handle;
        }
        return plane;
    }

    // Clears every mark, as the whole-tower positioning command does before each node.
    void ClearMarks()
    {
        for (CNode* n = tower.Node.GetFirst(); n; n = tower.Node.GetNext())
            n->reserved0 = 0;
    }

    static std::string ThrownText(CNode* node)
    {
        try {
            node->CalPosition();
        } catch (const CString& text) {
            return text.Str();
        }
        return "(nothing thrown)";
    }
};

void ExpectAt(const CNode* node, double x, double y, double z)
{
    EXPECT_NEAR(node->pos.x, x, 1e-9);
    EXPECT_NEAR(node->pos.y, y, 1e-9);
    EXPECT_NEAR(node->pos.z, z, 1e-9);
}

TEST_F(NodeFixture, NodeWithoutFatherAngleNeverMoves)
{
    CNode* n1 = Node(0, 0, 0);
    CNode* n2 = Node(10, 20, 30);
    CNode* node = Node(5, 0, 0, NODE_ATTACH_SCALE);
    node->attachNode[0] = n1->handle;
    node->attachNode[1] = n2->handle;
    node->attachScale = 0.5;
    node->fatherJgHandle = 0;
    EXPECT_EQ(node->CalPosition(), 0);
    ExpectAt(node, 5, 0, 0);
    EXPECT_EQ(node->reserved0, 1); // the mark stays set
}

TEST_F(NodeFixture, TypeZeroAndUnknownTypes)
{
    CNode* free = Node(1, 2, 3);
    EXPECT_EQ(free->CalPosition(), 1);
    ExpectAt(free, 1, 2, 3);
    CNode* odd = Node(1, 2, 3, 12);
    EXPECT_EQ(odd->CalPosition(), 0);
    ExpectAt(odd, 1, 2, 3);
}

TEST_F(NodeFixture, MarkedNodeIsNotComputedAgain)
{
    CNode* n1 = Node(0, 0, 0);
    CNode* n2 = Node(10, 0, 0);
    CNode* node = Node(0, 0, 0, NODE_ATTACH_SCALE);
    node->attachNode[0] = n1->handle;
    node->attachNode[1] = n2->handle;
    node->attachScale = 0.5;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 5, 0, 0);
    n2->pos.Set(20, 0, 0);
    EXPECT_EQ(node->CalPosition(), 0);
    ExpectAt(node, 5, 0, 0);
    ClearMarks();
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 10, 0, 0);
}

TEST_F(NodeFixture, KeptCoordinateOnTheLineOfTwoNodes)
{
    struct Case {
        int16_t type;
        f3dPoint start; // the node's position before
        f3dPoint expected;
    };
    const Case cases[] = {
        { NODE_ATTACH_X_ON_LINE, { 5, 99, 99 }, { 5, 10, 15 } },
        { NODE_ATTACH_Y_ON_LINE, { 99, 30, 99 }, { 15, 30, 45 } },
        { NODE_ATTACH_Z_ON_LINE, { 99, 99, -30 }, { -10, -20, -30 } },
    };
    CNode* n1 = Node(0, 0, 0);
    CNode* n2 = Node(10, 20, 30);
    for (const Case& c : cases) {
        CNode* node = Node(c.start.x, c.start.y, c.start.z, c.type);
        node->attachNode[0] = n1->handle;
        node->attachNode[1] = n2->handle;
        EXPECT_EQ(node->CalPosition(), 1) << c.type;
        ExpectAt(node, c.expected.x, c.expected.y, c.expected.z);
    }
}

TEST_F(NodeFixture, ScalePointInterpolatesAndExtrapolates)
{
    CNode* n1 = Node(0, 0, 0);
    CNode* n2 = Node(10, 20, 30);
    for (double scale : { 0.0, 1.0, 0.25, 1.5, -0.5 }) {
        CNode* node = Node(7, 7, 7, NODE_ATTACH_SCALE);
        node->attachNode[0] = n1->handle;
        node->attachNode[1] = n2->handle;
        node->attachScale = scale;
        EXPECT_EQ(node->CalPosition(), 1);
        ExpectAt(node, 10 * scale, 20 * scale, 30 * scale);
    }
}

TEST_F(NodeFixture, CrossingOfTwoAngles)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(10, 10, 0));
    CJgPart* b = Jg(Node(10, 0, 0), Node(0, 10, 0));
    CNode* node = Node(0, 0, 0, NODE_ATTACH_CROSS);
    node->attachJg[0] = a->handle;
    node->attachJg[1] = b->handle;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 5, 5, 0);

    // Lines that meet beyond one of the angles still place the node.
    CJgPart* c = Jg(Node(0, 0, 0), Node(2, 0, 0));
    CJgPart* d = Jg(Node(5, -5, 0), Node(5, 5, 0));
    CNode* outside = Node(0, 0, 0, NODE_ATTACH_CROSS);
    outside->attachJg[0] = c->handle;
    outside->attachJg[1] = d->handle;
    EXPECT_EQ(outside->CalPosition(), 1);
    ExpectAt(outside, 5, 0, 0);
}

TEST_F(NodeFixture, SkewAnglesThrowAndLeaveTheNode)
{
    CJgPart* a = Jg(Node(0, 0, 0), Node(10, 0, 0));
    CJgPart* b = Jg(Node(5, -5, 3), Node(5, 5, 3));
    CNode* node = Node(1, 2, 3, NODE_ATTACH_CROSS);
    node->attachJg[0] = a->handle;
    node->attachJg[1] = b->handle;
    char expected[128];
    snprintf(
        expected, sizeof(expected), "节点0X%X的两根依附交叉角钢不交于两角钢的内点,数据错误!", node->handle);
    EXPECT_EQ(ThrownText(node), expected);
    ExpectAt(node, 1, 2, 3);
}

TEST_F(NodeFixture, SameHeightAlongAnAngle)
{
    CJgPart* jg = Jg(Node(0, 0, 0), Node(10, 0, 10));
    CNode* level = Node(100, 100, 4);
    CNode* node = Node(0, 0, 0, NODE_ATTACH_SAME_Z);
    node->attachJg[0] = jg->handle;
    node->attachNode[0] = level->handle;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 4, 0, 4);
}

TEST_F(NodeFixture, OffsetAlongAnAngleReplacesItselfAtAnEnd)
{
    CNode* from = Node(0, 0, 0);
    CJgPart* jg = Jg(from, Node(3, 4, 0));
    CNode* node = Node(0, 0, 0, NODE_ATTACH_OFFSET);
    node->attachJg[0] = jg->handle;
    node->attachNode[0] = from->handle;
    node->attachOffset = 10;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 6, 8, 0);

    // The node is the end of its own attach angle: the attach node stands in for it, so the
    // direction runs from the start node to the attach node.
    CNode* start = Node(0, 0, 0);
    CNode* attach = Node(0, 10, 0);
    CNode* self = Node(99, 99, 99, NODE_ATTACH_OFFSET);
    CJgPart* own = Jg(start, self);
    self->attachJg[0] = own->handle;
    self->attachNode[0] = attach->handle;
    self->attachOffset = 5;
    EXPECT_EQ(self->CalPosition(), 1);
    ExpectAt(self, 0, 15, 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(NodeFixture, VerticalOffsetChangesHeightByTheOffset)
{
    CJgPart* jg = Jg(Node(0, 0, 0), Node(10, 0, 10));
    CNode* from = Node(2, 0, 2);
    CNode* node = Node(0, 0, 0, NODE_ATTACH_VERT_OFFSET);
    node->attachJg[0] = jg->handle;
    node->attachNode[0] = from->handle;
    node->attachOffset = 3;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 5, 0, 5);
}

TEST_F(NodeFixture, HorizontalAngleRefusesVerticalOffsetButNotOffset)
{
    CJgPart* flat = Jg(Node(0, 0, 5), Node(10, 0, 5));
    CNode* from = Node(2, 0, 5);
    CNode* vertical = Node(1, 1, 1, NODE_ATTACH_VERT_OFFSET);
    vertical->attachJg[0] = flat->handle;
    vertical->attachNode[0] = from->handle;
    vertical->attachOffset = 3;
    char expected[128];
    snprintf(expected, sizeof(expected), "垂直偏节点0X%X与其坐标依附节点相互水平,数据错误", vertical->handle);
    EXPECT_EQ(ThrownText(vertical), expected);
    ExpectAt(vertical, 1, 1, 1);

    CNode* along = Node(1, 1, 1, NODE_ATTACH_OFFSET);
    along->attachJg[0] = flat->handle;
    along->attachNode[0] = from->handle;
    along->attachOffset = 3;
    EXPECT_EQ(along->CalPosition(), 1);
    ExpectAt(along, 5, 0, 5);
}

// Divisions by a zero component of the attach direction are refused with a text, the node kept.
TEST_F(NodeFixture, ZeroDirectionComponentsThrowInsteadOfNaN)
{
    struct Case {
        const char* what;
        int16_t type;
        f3dPoint p1, p2; // attach nodes (types 1-3) or angle ends (type 6)
        const char* format;
    };
    const Case cases[] = {
        { "type 1, same x", NODE_ATTACH_X_ON_LINE, { 5, 0, 0 }, { 5, 10, 10 },
            "X坐标不变节点0X%X的两依附节点X坐标相同,数据错误" },
        { "type 1, coincident", NODE_ATTACH_X_ON_LINE, { 5, 5, 5 }, { 5, 5, 5 },
            "X坐标不变节点0X%X的两依附节点X坐标相同,数据错误" },
        { "type 2, same y", NODE_ATTACH_Y_ON_LINE, { 0, 5, 0 }, { 10, 5, 10 },
            "Y坐标不变节点0X%X的两依附节点Y坐标相同,数据错误" },
        { "type 3, horizontal", NODE_ATTACH_Z_ON_LINE, { 0, 0, 5 }, { 10, 10, 5 },
            "Z坐标不变节点0X%X的两依附节点相互水平,数据错误" },
        { "type 3, coincident", NODE_ATTACH_Z_ON_LINE, { 1, 1, 1 }, { 1, 1, 1 },
            "Z坐标不变节点0X%X的两依附节点相互水平,数据错误" },
        { "type 6, horizontal angle", NODE_ATTACH_SAME_Z, { 0, 0, 5 }, { 10, 0, 5 },
            "等高节点0X%X的依附角钢水平,数据错误" },
        { "type 6, zero-length angle", NODE_ATTACH_SAME_Z, { 3, 3, 3 }, { 3, 3, 3 },
            "等高节点0X%X的依附角钢水平,数据错误" },
        { "type 8, zero-length angle", NODE_ATTACH_VERT_OFFSET, { 3, 3, 3 }, { 3, 3, 3 },
            "垂直偏节点0X%X与其坐标依附节点相互水平,数据错误" },
    };
    for (const Case& c : cases) {
        CNode* a = Node(c.p1.x, c.p1.y, c.p1.z);
        CNode* b = Node(c.p2.x, c.p2.y, c.p2.z);
        CNode* node = Node(7, 8, 9, c.type);
        if (c.type <= NODE_ATTACH_Z_ON_LINE) {
            node->attachNode[0] = a->handle;
            node->attachNode[1] = b->handle;
        } else {
            node->attachJg[0] = Jg(a, b)->handle;
            node->attachNode[0] = Node(0, 0, 1)->handle;
        }
        char expected[128];
        snprintf(expected, sizeof(expected), c.format, node->handle);
        EXPECT_EQ(ThrownText(node), expected) << c.what;
        ExpectAt(node, 7, 8, 9);
        EXPECT_FALSE(std::isnan(node->pos.x + node->pos.y + node->pos.z)) << c.what;
    }
}

TEST_F(NodeFixture, DatumPlaneTypesKeepTwoCoordinates)
{
    // The plane x + y + z = 10.
    CDatumPlane* plane = Plane({ 10, 0, 0 }, { 0, 10, 0 }, { 0, 0, 10 });
    struct Case {
        int16_t type;
        f3dPoint expected;
    };
    const Case cases[] = {
        { NODE_ATTACH_PLANE_XY, { 1, 2, 7 } },
        { NODE_ATTACH_PLANE_YZ, { 5, 2, 3 } },
        { NODE_ATTACH_PLANE_XZ, { 1, 6, 3 } },
    };
    for (const Case& c : cases) {
        CNode* node = Node(1, 2, 3, c.type);
        node->datumPlaneHandle = plane->handle;
        EXPECT_EQ(node->CalPosition(), 1) << c.type;
        ExpectAt(node, c.expected.x, c.expected.y, c.expected.z);
    }
    EXPECT_NEAR(plane->work_norm.x, 1 / std::sqrt(3.0), 1e-12); // updated from its points
}

TEST_F(NodeFixture, LineParallelToThePlaneLeavesTheNode)
{
    CDatumPlane* vertical = Plane({ 0, 0, 0 }, { 10, 0, 0 }, { 10, 0, 10 }); // the plane y = 0
    CNode* node = Node(1, 2, 3, NODE_ATTACH_PLANE_XY);
    node->datumPlaneHandle = vertical->handle;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 1, 2, 3);
}

TEST_F(NodeFixture, MissingDatumPlaneIsShownAndCounted)
{
    CNode* node = Node(1, 2, 3, NODE_ATTACH_PLANE_YZ);
    node->datumPlaneHandle = 0x999;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 1, 2, 3);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.LastMessage(), "指针遭遇失败");
}

TEST_F(NodeFixture, LostAttachObjectsInTheirOrder)
{
    CNode* some = Node(0, 0, 0);
    CJgPart* jg = Jg(some, Node(0, 0, 10));
    const uint32_t N = some->handle, J = jg->handle, lost = 0x999;
    struct Case {
        int16_t type;
        uint32_t node1, node2, jg1, jg2;
        const char* format;
    };
    const Case cases[] = {
        { 1, lost, lost, 0, 0, "0X%X节点的第一个依附节点已丢失,操作错误!" },
        { 2, N, lost, 0, 0, "0X%X节点的第二个依附节点已丢失,操作错误!" },
        { 5, 0, N, 0, 0, "0X%X节点的第一个依附节点已丢失,操作错误!" },
        { 4, 0, 0, lost, lost, "0X%X节点的第一根依附角钢已丢失,操作错误!" },
        { 4, 0, 0, J, lost, "0X%X节点的第二根依附角钢已丢失,操作错误!" },
        { 6, lost, 0, lost, 0, "0X%X节点的第一根依附角钢已丢失,操作错误!" }, // angle before node
        { 7, lost, 0, J, 0, "0X%X节点的第一个依附节点已丢失,操作错误!" },
        { 8, lost, 0, lost, 0, "0X%X节点的第一根依附角钢已丢失,操作错误!" },
    };
    for (const Case& c : cases) {
        CNode* node = Node(1, 2, 3, c.type);
        node->attachNode[0] = c.node1;
        node->attachNode[1] = c.node2;
        node->attachJg[0] = c.jg1;
        node->attachJg[1] = c.jg2;
        char expected[128];
        snprintf(expected, sizeof(expected), c.format, node->handle);
        EXPECT_EQ(ThrownText(node), expected) << c.type;
        ExpectAt(node, 1, 2, 3);
    }
}

TEST_F(NodeFixture, BentAngleCountsAsLost)
{
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    CNode* node = Node(1, 2, 3, NODE_ATTACH_OFFSET);
    node->attachJg[0] = bent->handle;
    node->attachNode[0] = Node(0, 0, 0)->handle;
    char expected[128];
    snprintf(expected, sizeof(expected), "0X%X节点的第一根依附角钢已丢失,操作错误!", node->handle);
    EXPECT_EQ(ThrownText(node), expected);
}

TEST_F(NodeFixture, AngleWithoutEndNodesIsReportedAsMissing)
{
    CJgPart* loose = tower.Jg.Add(true); // no end nodes
    CNode* node = Node(1, 2, 3, NODE_ATTACH_OFFSET);
    node->attachJg[0] = loose->handle;
    node->attachNode[0] = Node(0, 0, 0)->handle;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 1, 2, 3);
    EXPECT_EQ(ui.LastMessage(), "指针遭遇失败");
}

// Every node a position depends on, attach nodes and angle end nodes alike, is brought up to
// date first: here through three levels.
TEST_F(NodeFixture, DependenciesAreComputedFirst)
{
    CNode* base = Node(0, 0, 0);
    CNode* top = Node(0, 0, 0);
    CNode* topLeft = Node(-10, 0, 0);
    CNode* topRight = Node(10, 0, 20);
    top->attachType = NODE_ATTACH_SCALE; // mid of topLeft..topRight: (0, 0, 10)
    top->attachNode[0] = topLeft->handle;
    top->attachNode[1] = topRight->handle;
    top->attachScale = 0.5;
    CJgPart* leg = Jg(base, top); // the angle's end node is stale until computed
    CNode* level = Node(0, 0, 4);
    CNode* node = Node(0, 0, 0, NODE_ATTACH_SAME_Z);
    node->attachJg[0] = leg->handle;
    node->attachNode[0] = level->handle;
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(top, 0, 0, 10);
    ExpectAt(node, 0, 0, 4);
    EXPECT_EQ(top->reserved0, 1);
}

// A chain of attach nodes back to the node ends at the mark: the partner reached again answers
// with its current position, and every node on the chain is placed. No message.
TEST_F(NodeFixture, AttachChainBackToItselfUsesThePartnersCurrentPosition)
{
    CNode* fixed = Node(0, 0, 0);
    CNode* a = Node(1, 1, 1, NODE_ATTACH_SCALE);
    CNode* b = Node(2, 2, 2, NODE_ATTACH_SCALE);
    a->attachNode[0] = fixed->handle;
    a->attachNode[1] = b->handle;
    a->attachScale = 0.5;
    b->attachNode[0] = fixed->handle;
    b->attachNode[1] = a->handle;
    b->attachScale = 0.5;
    // b takes a's current (1, 1, 1) and lands on (0.5, 0.5, 0.5); a then lands halfway to b.
    EXPECT_EQ(a->CalPosition(), 1);
    ExpectAt(b, 0.5, 0.5, 0.5);
    ExpectAt(a, 0.25, 0.25, 0.25);

    // A node attached directly to itself: its own current position.
    CNode* self = Node(3, 3, 3, NODE_ATTACH_SCALE);
    self->attachNode[0] = fixed->handle;
    self->attachNode[1] = self->handle;
    self->attachScale = 0.5;
    EXPECT_EQ(self->CalPosition(), 1);
    ExpectAt(self, 1.5, 1.5, 1.5);

    // Computed again from its own turn, a node outside the chain follows it.
    ClearMarks();
    CNode* outside = Node(9, 9, 9, NODE_ATTACH_SCALE);
    outside->attachNode[0] = fixed->handle;
    outside->attachNode[1] = a->handle;
    outside->attachScale = 1;
    EXPECT_EQ(outside->CalPosition(), 1);
    ExpectAt(b, 0.125, 0.125, 0.125);
    ExpectAt(a, 0.0625, 0.0625, 0.0625);
    ExpectAt(outside, 0.0625, 0.0625, 0.0625);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(NodeFixture, CycleThroughAnAngleEndNode)
{
    // a lies on the angle b..c at the height of c; b sits halfway between a and c. b takes a's
    // current (5, 5, 5) and lands on (2.5, 2.5, 7.5); a then lands on the angle at c's height: c.
    CNode* c = Node(0, 0, 10);
    CNode* a = Node(5, 5, 5, NODE_ATTACH_SAME_Z);
    CNode* b = Node(6, 6, 6, NODE_ATTACH_SCALE);
    CJgPart* jg = Jg(b, c);
    a->attachJg[0] = jg->handle;
    a->attachNode[0] = c->handle;
    b->attachNode[0] = a->handle;
    b->attachNode[1] = c->handle;
    b->attachScale = 0.5;
    EXPECT_EQ(a->CalPosition(), 1);
    ExpectAt(b, 2.5, 2.5, 7.5);
    ExpectAt(a, 0, 0, 10);
    EXPECT_TRUE(ui.Messages().empty());
}

// A node whose computation was cut short by a thrown text is computed normally once its data is
// mended: nothing stays registered as being computed.
TEST_F(NodeFixture, NodeIsComputedAgainAfterAThrowOrACycle)
{
    CNode* n1 = Node(0, 0, 0);
    CNode* n2 = Node(10, 0, 0);
    CNode* node = Node(1, 1, 1, NODE_ATTACH_SCALE);
    node->attachNode[0] = n1->handle;
    node->attachNode[1] = 0x999;
    node->attachScale = 0.5;
    EXPECT_NE(ThrownText(node), "(nothing thrown)");
    node->attachNode[1] = n2->handle;
    ClearMarks();
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 5, 0, 0);

    n2->attachType = NODE_ATTACH_SCALE; // n2 now depends on node, which depends on n2
    n2->attachNode[0] = n1->handle;
    n2->attachNode[1] = node->handle;
    n2->attachScale = 2;
    ClearMarks();
    EXPECT_EQ(node->CalPosition(), 1); // n2 from node's (5, 0, 0): (10, 0, 0); node halfway
    ExpectAt(n2, 10, 0, 0);
    ExpectAt(node, 5, 0, 0);
    n2->attachType = NODE_ATTACH_NONE;
    n2->pos.Set(20, 0, 0);
    ClearMarks();
    EXPECT_EQ(node->CalPosition(), 1);
    ExpectAt(node, 10, 0, 0);
    EXPECT_TRUE(ui.Messages().empty());
}

// A bent attach angle places the node by its segment nearest to the node's current position;
// only a bent angle without segments counts as lost.
TEST_F(NodeFixture, ABentAttachAngleCountsByItsSegmentNearTheNode)
{
    CNode* n1 = Node(0, 0, 0);
    CNode* n2 = Node(0, 0, 1000);
    CNode* n3 = Node(1000, 0, 2000);
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    bent->segList.Append(Jg(n1, n2));
    bent->segList.Append(Jg(n2, n3));
    struct Case {
        f3dPoint at; // current position
        double level; // z of the attach node
        f3dPoint expected;
    } cases[] = {
        { { 600, 0, 1400 }, 1500, { 500, 0, 1500 } }, // upper segment
        { { 5, 0, 300 }, 400, { 0, 0, 400 } }, // lower segment
    };
    for (const Case& c : cases) {
        CNode* level = Node(-50, 0, c.level);
        CNode* node = Node(c.at.x, c.at.y, c.at.z, NODE_ATTACH_SAME_Z);
        node->attachJg[0] = bent->handle;
        node->attachNode[0] = level->handle;
        EXPECT_EQ(node->CalPosition(), 1);
        ExpectAt(node, c.expected.x, c.expected.y, c.expected.z);
    }
    EXPECT_TRUE(ui.Messages().empty());

    CHuoQuJgPart* empty = tower.HuoQuJg.Add(true);
    CNode* level = Node(0, 0, 10);
    CNode* node = Node(1, 2, 3, NODE_ATTACH_SAME_Z);
    node->attachJg[0] = empty->handle;
    node->attachNode[0] = level->handle;
    char expected[128];
    snprintf(expected, sizeof(expected), "0X%X节点的第一根依附角钢已丢失,操作错误!", node->handle);
    EXPECT_EQ(ThrownText(node), expected);
}

// A long chain of proportional points is followed to its root.
TEST_F(NodeFixture, LongAttachChain)
{
    CNode* root = Node(0, 0, 0);
    CNode* far = Node(1000, 0, 0);
    CNode* prev = far;
    std::vector<CNode*> chain;
    for (int i = 0; i < 200; ++i) {
        CNode* n = Node(-1, -1, -1, NODE_ATTACH_SCALE);
        n->attachNode[0] = root->handle;
        n->attachNode[1] = prev->handle;
        n->attachScale = 1;
        chain.push_back(n);
        prev = n;
    }
    EXPECT_EQ(chain.back()->CalPosition(), 1);
    for (CNode* n : chain)
        ExpectAt(n, 1000, 0, 0);
}

} // namespace
