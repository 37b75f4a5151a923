// Tower body generation for File New: handles, corner positions, mirror links, designs and leg normals.
#include "model/tower/body_gen.h"
#include "model/base/client_mode.h"
#include "model/tower/tower.h"
#include "model_session.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

class BodyGen : public ::testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        tower.Empty(); // the document empties the tower before a generation
    }

    std::vector<uint32_t> Handles(CHandleList<CNode>& list)
    {
        std::vector<uint32_t> h;
        for (CNode& n : list)
            h.push_back(n.handle);
        return h;
    }
    CNode* Node(uint32_t h) { return tower.Node.FromHandle(h); }
    CJgPart* Jg(uint32_t h) { return tower.Jg.FromHandle(h); }
    // The angle of quadrant q in segment seg (angles in creation order, four per segment).
    CJgPart* SegJg(int seg, int q) { return tower.Jg.GetByIndex(4 * seg + q - 1); }

    CScriptedUI ui;
    CTower tower;
};

TEST_F(BodyGen, StraightBodyHandlesFollowCreationOrder)
{
    tower.GenStraightBody(2000, 6000, 30000);
    EXPECT_EQ(Handles(tower.Node), (std::vector<uint32_t> {0x20, 0x21, 0x23, 0x24, 0x26, 0x27, 0x29, 0x2A}));
    std::vector<uint32_t> angles;
    for (CJgPart& j : tower.Jg)
        angles.push_back(j.handle);
    EXPECT_EQ(angles, (std::vector<uint32_t> {0x22, 0x25, 0x28, 0x2B}));
    EXPECT_EQ(tower.m_dwHandleCounter, 0x2Cu);
}

TEST_F(BodyGen, StraightBodyCornersAndFields)
{
    tower.GenStraightBody(2000, 6000, 30000);
    struct Corner {
        uint32_t h;
        double x, y, z;
        const char* layer;
    };
    const Corner corners[] = {
        {0x20, 1000, 1000, 0, "SP1"},      {0x21, 3000, 3000, 30000, "SP1"},
        {0x23, -1000, 1000, 0, "SP2"},     {0x24, -3000, 3000, 30000, "SP2"},
        {0x26, 1000, -1000, 0, "SP3"},     {0x27, 3000, -3000, 30000, "SP3"},
        {0x29, -1000, -1000, 0, "SP4"},    {0x2A, -3000, -3000, 30000, "SP4"},
    };
    for (const Corner& c : corners) {
        CNode* n = Node(c.h);
        ASSERT_NE(n, nullptr) << std::hex << c.h;
        EXPECT_DOUBLE_EQ(n->pos.x, c.x) << std::hex << c.h;
        EXPECT_DOUBLE_EQ(n->pos.y, c.y) << std::hex << c.h;
        EXPECT_DOUBLE_EQ(n->pos.z, c.z) << std::hex << c.h;
        EXPECT_STREQ(n->layer, c.layer);
        EXPECT_EQ(n->attachType, 0);
    }
    for (int q = 1; q <= 4; ++q) {
        CJgPart* jg = SegJg(0, q);
        ASSERT_NE(jg, nullptr);
        EXPECT_EQ(std::string(jg->layer), "SZ" + std::to_string(q));
        EXPECT_EQ(jg->bendDatumWing, 2);
        EXPECT_EQ(jg->startNode->fatherJgHandle, jg->handle);
        EXPECT_EQ(jg->endNode->fatherJgHandle, jg->handle);
        // The ridge runs between the corner nodes.
        EXPECT_NEAR(jg->startPos.x, jg->startNode->pos.x, 1e-6);
        EXPECT_NEAR(jg->endPos.z, jg->endNode->pos.z, 1e-6);
    }
}

TEST_F(BodyGen, MirrorLinksOfNodesAndAngles)
{
    tower.GenStraightBody(2000, 6000, 30000);
    // Upper nodes of quadrants 1 to 4: 0x20, 0x23, 0x26, 0x29.
    CNode* n1 = Node(0x20);
    EXPECT_EQ(n1->mirYHandle, 0x23u); // x negated: quadrant 2
    EXPECT_EQ(n1->mirXHandle, 0x26u); // y negated: quadrant 3
    EXPECT_EQ(n1->mirZHandle, 0x29u); // both: quadrant 4
    EXPECT_EQ(n1->fatherNodeHandle, 0u);
    CNode* n3 = Node(0x27); // lower node, quadrant 3
    EXPECT_EQ(n3->mirYHandle, 0x2Au);
    EXPECT_EQ(n3->mirXHandle, 0x21u);
    EXPECT_EQ(n3->mirZHandle, 0x24u);
    EXPECT_EQ(n3->fatherNodeHandle, 0x21u);

    CJgPart* q3 = Jg(0x28);
    EXPECT_EQ(q3->fatherJgHandle, 0x22u);
    EXPECT_EQ(q3->mirXHandle, 0x22u); // first partner: y negated
    EXPECT_EQ(q3->mirYHandle, 0x2Bu); // second: x negated
    EXPECT_EQ(q3->mirZHandle, 0x25u);
    EXPECT_EQ(Jg(0x22)->fatherJgHandle, 0u);
}

TEST_F(BodyGen, LegNormalsPointOutwardWithTheirReferences)
{
    tower.GenStraightBody(2000, 6000, 30000);
    struct Legs {
        int q;
        int refX, refY;
        double nx[2], ny[2]; // signs of the normals' x and y
    };
    const Legs table[] = {
        {1, 2, 3, {0, 1}, {1, 0}},
        {2, 4, 1, {-1, 0}, {0, 1}},
        {3, 1, 4, {1, 0}, {0, -1}},
        {4, 3, 2, {0, -1}, {-1, 0}},
    };
    for (const Legs& l : table) {
        CJgPart* jg = SegJg(0, l.q);
        EXPECT_EQ(jg->NormXDesign().refJgHandle, SegJg(0, l.refX)->handle) << "quadrant " << l.q;
        EXPECT_EQ(jg->NormYDesign().refJgHandle, SegJg(0, l.refY)->handle) << "quadrant " << l.q;
        EXPECT_EQ(jg->NormXDesign().specified, 0);
        const f3dPoint nx = jg->GetWingNormX(), ny = jg->GetWingNormY();
        EXPECT_NEAR(std::hypot(nx.x, nx.y, nx.z), 1.0, 1e-9);
        // The designed normals lie mostly along the table's directions.
        EXPECT_GT(nx.x * l.nx[0] + nx.y * l.nx[1], 0.9) << "quadrant " << l.q;
        EXPECT_GT(ny.x * l.ny[0] + ny.y * l.ny[1], 0.9) << "quadrant " << l.q;
    }
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
}

TEST_F(BodyGen, SlopeBodyHasTwoSegmentsWithTheirDesigns)
{
    tower.GenSlopeBody(2000, 6000, 3000, 8000, 30000);
    EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
    ASSERT_EQ(tower.Node.GetNodeNum(), 12);
    ASSERT_EQ(tower.Jg.GetNodeNum(), 8);
    // Quadrant 1: nodes 0x20, 0x21, 0x22; upper angle 0x23, lower angle 0x24.
    CNode* middle = Node(0x21);
    EXPECT_DOUBLE_EQ(middle->pos.x, 1500);
    EXPECT_DOUBLE_EQ(middle->pos.z, 8000);
    CJgPart* upper = Jg(0x23);
    CJgPart* lower = Jg(0x24);
    ASSERT_TRUE(upper && lower);
    EXPECT_EQ(upper->endNode, middle);
    EXPECT_EQ(lower->startNode, middle);
    EXPECT_EQ(Node(0x20)->fatherJgHandle, 0x23u);
    EXPECT_EQ(middle->fatherJgHandle, 0x24u);
    EXPECT_EQ(Node(0x22)->fatherJgHandle, 0x24u);
    EXPECT_EQ(upper->EndPosPara().basePosStyle, 1);
    EXPECT_EQ(upper->EndPosPara().offsetXStyle, 4);
    EXPECT_EQ(upper->EndPosPara().offsetYStyle, 4);
    EXPECT_EQ(upper->StartPosPara().baseToRidgeStyle, 0);
    // The lower angle's start is not flat-pushed, and no end is offset by a gauge: the ridge
    // stays on the nodes when the angles are designed again.
    EXPECT_EQ(lower->StartPosPara().baseToRidgeStyle, 0);
    EXPECT_EQ(lower->StartPosPara().offsetXStyle, 4);
    EXPECT_EQ(lower->EndPosPara().basePosStyle, 0);
    EXPECT_EQ(lower->EndPosPara().offsetXStyle, 4);
    EXPECT_EQ(lower->EndPosPara().offsetYStyle, 4);
    // Quadrant 2's lower angle mirrors quadrant 1's.
    CJgPart* lower2 = Jg(0x29);
    EXPECT_EQ(lower2->fatherJgHandle, 0x24u);
    EXPECT_EQ(lower2->mirYHandle, 0x24u);
}

TEST_F(BodyGen, WizardRowsMakeSegments)
{
    const TOWER_SEG_OPENING one[] = {{2000, 2000, 0}};
    EXPECT_EQ(tower.GenBodyBySegments(one, 1), 1);
    EXPECT_EQ(tower.Node.GetNodeNum(), 0);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 0);

    const TOWER_SEG_OPENING rows[] = {{2000, 1800, 0}, {3000, 2600, 10000}, {5000, 4400, 25000}};
    EXPECT_EQ(tower.GenBodyBySegments(rows, 3), 1);
    EXPECT_EQ(tower.Node.GetNodeNum(), 12);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 8);
    for (int q = 1; q <= 4; ++q) {
        CJgPart* seg1 = SegJg(0, q);
        CJgPart* seg2 = SegJg(1, q);
        ASSERT_TRUE(seg1 && seg2);
        EXPECT_EQ(seg1->endNode, seg2->startNode) << "quadrant " << q;
        EXPECT_EQ(seg2->startNode->fatherJgHandle, seg2->handle);
        EXPECT_EQ(seg2->endNode->fatherJgHandle, seg2->handle);
        EXPECT_EQ(seg1->StartPosPara().baseToRidgeStyle, 0);
        EXPECT_EQ(seg2->StartPosPara().baseToRidgeStyle, 0);
        EXPECT_EQ(seg1->EndPosPara().basePosStyle, 1);
        EXPECT_EQ(seg2->EndPosPara().basePosStyle, 0);
        EXPECT_EQ(std::string(seg2->layer), "SZ" + std::to_string(q));
    }
    // Corner of row 2 in quadrant 4: front opening for x, side opening for y.
    CNode* corner = SegJg(1, 4)->startNode;
    EXPECT_DOUBLE_EQ(corner->pos.x, -1500);
    EXPECT_DOUBLE_EQ(corner->pos.y, -1300);
    EXPECT_DOUBLE_EQ(corner->pos.z, 10000);
    EXPECT_EQ(SegJg(1, 3)->fatherJgHandle, SegJg(1, 1)->handle);
    EXPECT_EQ(SegJg(1, 1)->mirZHandle, SegJg(1, 4)->handle);
}

// Designed again, every generated angle still runs through its nodes: a leg of two segments on
// one line stays straight where the segments meet, for every kind of body.
TEST_F(BodyGen, RedesignKeepsEveryLegOnItsNodes)
{
    const TOWER_SEG_OPENING rows[] = { { 2000, 2000, 0 }, { 3000, 3000, 4000 }, { 4000, 4000, 8000 } };
    const std::function<void(CTower&)> bodies[] = {
        [](CTower& t) { t.GenStraightBody(2000, 6000, 30000); },
        [](CTower& t) { t.GenSlopeBody(2000, 6000, 3000, 8000, 30000); },
        [&](CTower& t) { t.GenBodyBySegments(rows, 3); },
    };
    for (const auto& make : bodies) {
        tower.Empty();
        make(tower);
        for (CJgPart& jg : tower.Jg)
            jg.ClearCalFlags();
        for (CJgPart& jg : tower.Jg)
            jg.CalPosition();
        EXPECT_TRUE(ui.Messages().empty()) << ui.LastMessage().Str();
        for (CJgPart& jg : tower.Jg) {
            EXPECT_LT((jg.GetStartPos() - jg.startNode->pos).mod(), 1e-6) << std::hex << jg.handle;
            EXPECT_LT((jg.GetEndPos() - jg.endNode->pos).mod(), 1e-6) << std::hex << jg.handle;
        }
    }
}

TEST_F(BodyGen, RefusedHandleStopsAndKeepsWhatWasMade)
{
    modeltest::ScriptedSession session;
    session.replies = {0x100, 0x101, 0x102, 0x103};
    CClientSessionScope client(&session);
    tower.Init(); // links the lists to the session; takes 0x100 for the first module
    tower.Node.Empty();
    try {
        tower.GenStraightBody(2000, 6000, 30000);
        FAIL() << "no failure";
    } catch (const CString& text) {
        EXPECT_EQ(text.Str(), "服务器已关闭！");
    }
    // Quadrant 1's upper and lower node were made; its angle was refused.
    EXPECT_EQ(tower.Node.GetNodeNum(), 2);
    EXPECT_EQ(tower.Jg.GetNodeNum(), 1);
}

} // namespace
