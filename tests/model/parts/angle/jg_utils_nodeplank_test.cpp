// VerifyNodePlank: the reach of a node's plates along an angle, plates without outline, lost plates.
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/parts/plate/plankpart_fields.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class VerifyNodePlankTest : public ::testing::Test {
protected:
    VerifyNodePlankTest()
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }

    // An angle 100 x 10 along +z from (0, 0, 0) to (0, 0, 1000); X leg along +x, Y leg along +y.
    CJgPart* MakeJg(const f3dPoint& a, const f3dPoint& b, const f3dPoint& nX, const f3dPoint& nY)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startPos = a;
        jg->endPos = b;
        jg->normX = nX;
        jg->normY = nY;
        return jg;
    }

    // A plate whose frame has its x and y along the world axes ax and ay (z = ax x ay) at origin o.
    CPlankPart* MakePlate(const f3dPoint& o, const f3dPoint& ax, const f3dPoint& ay,
        std::initializer_list<std::pair<double, double>> outline)
    {
        CPlankPart* plate = tower.Plank.Add(true);
        plate->ucs.origin = o;
        plate->ucs.axis_x = ax;
        plate->ucs.axis_y = ay;
        plate->ucs.axis_z = ax ^ ay;
        for (auto [x, y] : outline)
            plate->vertexList.append(MakePlankVertex(x, y, 0, 1, 0));
        return plate;
    }

    CTower tower;
    CScriptedUI ui;
    CNode* node = tower.Node.Add(true);
    CJgPart* jg = MakeJg(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    f3dPoint low { 0, 0, 1e9 };
    f3dPoint high { 0, 0, -1e9 };
};

// A plate on the X leg (the plane y = 0) covering x -50 .. 150 and z 400 .. 620: its vertices and
// the crossings of its edges with the leg edge (x = 100) and the ridge (x = 0) give the range.
TEST_F(VerifyNodePlankTest, PlateOnTheXLeg)
{
    CPlankPart* plate = MakePlate(f3dPoint(0, -5, 500), f3dPoint(1, 0, 0), f3dPoint(0, 0, 1),
        { { -50, -100 }, { 150, -100 }, { 150, 120 }, { -50, 120 } });
    node->linkRec.plankHandle[1] = plate->handle;
    EXPECT_EQ(VerifyNodePlank(jg, node, low, high), 1);
    EXPECT_NEAR(low.z, 400, 1e-9);
    EXPECT_NEAR(high.z, 620, 1e-9);
    EXPECT_TRUE(ui.Messages().empty());
}

// Vertices widen only the z of the range, crossings the whole point: the slanted lowest edge crosses
// the ridge at z = 920 (taken whole into high), its crossing with the leg edge lies beyond the
// angle's end and does not count, and the later vertices raise only high's z.
TEST_F(VerifyNodePlankTest, CrossingsWidenAsWholePoints)
{
    CPlankPart* plate = MakePlate(f3dPoint(0, 0, 0), f3dPoint(1, 0, 0), f3dPoint(0, 0, 1),
        { { -20, 900 }, { 180, 1100 }, { 180, 1200 }, { -20, 1200 } });
    node->linkRec.plankHandle[0] = plate->handle;
    low.Set(7, 7, 1e9);
    high.Set(7, 7, -1e9);
    EXPECT_EQ(VerifyNodePlank(jg, node, low, high), 1);
    EXPECT_NEAR(low.z, 900, 1e-9);
    EXPECT_EQ(low.x, 7);
    EXPECT_NEAR(high.z, 1200, 1e-9);
    EXPECT_NEAR(high.x, 0, 1e-9);
}

TEST_F(VerifyNodePlankTest, PlateOnTheYLeg)
{
    CPlankPart* plate = MakePlate(f3dPoint(-3, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1),
        { { -30, 100 }, { 200, 100 }, { 200, 300 }, { -30, 300 } });
    node->linkRec.plankHandle[2] = plate->handle;
    EXPECT_EQ(VerifyNodePlank(jg, node, low, high), 1);
    EXPECT_NEAR(low.z, 100, 1e-9);
    EXPECT_NEAR(high.z, 300, 1e-9);
}

TEST_F(VerifyNodePlankTest, EmptyRecordsCountAsNoPlate)
{
    node->linkRec.plankHandle[0] = 0x20;
    EXPECT_EQ(VerifyNodePlank(jg, node, low, high), 1);
    EXPECT_EQ(low.z, 1e9);
    EXPECT_EQ(high.z, -1e9);
    EXPECT_EQ(node->linkRec.plankHandle[0], 0x20u);
}

TEST_F(VerifyNodePlankTest, DeletedPlatesAreReportedAndCleared)
{
    node->linkRec.plankHandle[0] = 0x901;
    node->linkRec.plankHandle[1] = 0x902;
    node->linkRec.plankHandle[2] = 0x903;
    EXPECT_EQ(VerifyNodePlank(jg, node, low, high), 0);
    const std::vector<CString> messages = ui.Messages();
    ASSERT_EQ(messages.size(), 3u);
    CString first;
    first.Format("0X%X节点处0X%X连接板被恶意删除，请查实！", node->handle, 0x901u);
    EXPECT_EQ(messages[0], first);
    for (uint32_t h : node->linkRec.plankHandle)
        EXPECT_EQ(h, 0u);
    EXPECT_EQ(low.z, 1e9);
    EXPECT_EQ(high.z, -1e9);
}

// A single-bolt plate first turns to its bolt's normal: here onto the Y leg.
TEST_F(VerifyNodePlankTest, SingleBoltPlateTakesTheBoltNormal)
{
    CPlankPart* plate = MakePlate(f3dPoint(0, 0, 0), f3dPoint(0, 1, 0), f3dPoint(0, 0, 1),
        { { -30, 100 }, { 30, 100 }, { 30, 300 }, { -30, 300 } });
    plate->ucs.axis_z.Set(0, -1, 0); // as if on the X leg
    plate->designType = 6;
    CLsPart* bolt = tower.Ls.Add(true);
    bolt->SetWorkNorm(f3dPoint(-1, 0, 0));
    plate->lsRefList->Append(bolt, 1);
    node->linkRec.plankHandle[0] = plate->handle;
    EXPECT_EQ(VerifyNodePlank(jg, node, low, high), 1);
    EXPECT_NEAR(plate->ucs.axis_z.x, -1, 1e-9);
    EXPECT_NEAR(low.z, 100, 1e-9);

    plate->lsRefList->Empty();
    plate->lsRefList->AppendEmpty();
    EXPECT_THROW(VerifyNodePlank(jg, node, low, high), CPtrException);
}

// A plate without outline is measured through the other angles at the node: K leaves the angle's
// end at 45 degrees in the plane of both X legs; its X-leg edge crosses the angle's X-leg edge and
// its ridge meets the ridge at the node.
TEST_F(VerifyNodePlankTest, PlateWithoutOutlineIsMeasuredThroughTheMembers)
{
    node->pos.Set(0, 0, 1000);
    jg->endNode = node;
    const double s = std::sqrt(0.5);
    CJgPart* k = MakeJg(f3dPoint(0, 0, 1000), f3dPoint(500, 0, 1500), f3dPoint(0, -1, 0), f3dPoint(-s, 0, s));
    k->startNode = node;
    // Parallel to the angle: left out.
    CJgPart* parallel
        = MakeJg(f3dPoint(0, 0, 1000), f3dPoint(0, 0, 2000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    parallel->endNode = node;
    CPlankPart* plate = MakePlate(f3dPoint(0, 0, 1000), f3dPoint(1, 0, 0), f3dPoint(0, 0, 1), {});
    plate->designType = 7;
    node->linkRec.plankHandle[0] = plate->handle;
    low.Set(3, 4, 1000);
    high.Set(5, 6, 1000);
    EXPECT_EQ(VerifyNodePlank(jg, node, low, high), 1);
    // K's X-leg edge runs from (100 s, 0, 1000 - 100 s) along (s, 0, s): x = 100 at z = 1000 + 100 - 200 s.
    EXPECT_NEAR(low.z, 1100 - 200 * s, 1e-6);
    EXPECT_NEAR(high.z, 1000, 1e-9);
    EXPECT_EQ(low.x, 3); // only z changes
    EXPECT_EQ(high.x, 5);

    // K's start oddment lengthens both its lines back beyond the node: its X-leg edge now reaches the
    // ridge, 100 before K's start along K, at z = 1000 - 200 s.
    k->startOddment = 150;
    low.Set(0, 0, 1e9);
    high.Set(0, 0, -1e9);
    VerifyNodePlank(jg, node, low, high);
    EXPECT_NEAR(low.z, 1000 - 200 * s, 1e-6);
    EXPECT_NEAR(high.z, 1000, 1e-6);
}

TEST_F(VerifyNodePlankTest, NullArgumentsDoNothing)
{
    EXPECT_EQ(VerifyNodePlank(nullptr, node, low, high), 0);
    EXPECT_EQ(VerifyNodePlank(jg, nullptr, low, high), 0);
}

} // namespace
