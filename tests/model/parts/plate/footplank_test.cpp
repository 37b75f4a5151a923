// Tower feet: defaults, the foot coordinate system by quadrant and gauges, and the plates a foot owns.
#include "model/parts/plate/footplank.h"
#include "model/library/library_lookup.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "legnorm_fixture.h"

namespace {

using legnormtest::TowerTest;

// Tests for a tower foot run against the tower of the TowerTest fixture. A test usually builds
// nodes and angles, adds a foot that refers to them by handle, calls DesignUcs and reads the
// resulting frame from foot->ucs. The later tests cover the plates: a foot keeps a list of handles
// while the plates themselves live in tower.Plank, so both sides are checked after appending,
// walking and deleting. The library tables are reset before and after a test because the gauge
// lookup reads them and they are shared by the whole program.
class FootTest : public TowerTest {
protected:
    FootTest() { ResetLibraryTables(); }
    ~FootTest() override { ResetLibraryTables(); }

    // A leg angle rising from the foot node at `at` to a node 1000 above it, X leg normal n.
    CJgPart* LegJg(const f3dPoint& at, const f3dPoint& normX, const f3dPoint& normY)
    {
        // The lower node is passed as the start, which is why the tests hand jg->startNode to Foot
        // as the base node.
        return Jg(Node(at.x, at.y, at.z), Node(at.x, at.y, at.z + 1000), normX, normY);
    }

    CFootPlank* Foot(CJgPart* base, CNode* node)
    {
        // The foot joins the tower's list and refers to its angle and node by handle only. A null
        // argument gives handle 0, the value a new foot has, and a test may then write a handle of
        // its own.
        CFootPlank* foot = tower.Foot.Add(true);
        foot->baseJgHandle = base ? base->handle : 0;
        foot->baseNodeHandle = node ? node->handle : 0;
        return foot;
    }
};

TEST_F(FootTest, NewFootHasTheRecordDefaults)
{
    // This foot stands outside any tower, so the values below come from construction alone.
    CFootPlank foot;
    EXPECT_EQ(foot.partType, PART_TYPE_FOOT);
    EXPECT_EQ(foot.permission, 0x80000000u);
    EXPECT_EQ(foot.plankList.GetNodeNum(), 0);
    EXPECT_EQ(foot.baseJgHandle, 0u);
    EXPECT_EQ(foot.secondJgHandle, 0u);
    EXPECT_EQ(foot.baseNodeHandle, 0u);
    for (int32_t w : foot.designWord)
        EXPECT_EQ(w, 0);
    for (int16_t w : foot.designShort)
        EXPECT_EQ(w, 0);
    EXPECT_EQ(foot.designFlag1, 1);
    EXPECT_EQ(foot.designFlag2, 1);
    EXPECT_EQ(foot.statMatCoef, 1);
}

struct QuadrantCase {
    double x, y;
    f3dPoint axisX, axisY;
};

TEST_F(FootTest, AxesFollowTheQuadrantOfTheBaseNode)
{
    // The x and y axes change with the quadrant while z points down in all rows. The first row
    // shows that the frame stays right-handed: (0,-1,0) x (-1,0,0) = (0,0,-1). A zero coordinate
    // must fall to one side: (0,0) shares the axes of (-1000,2000), and (1000,0) those of
    // (1000,2000).
    const QuadrantCase cases[] = {
        { 1000, 2000, { 0, -1, 0 }, { -1, 0, 0 } }, { -1000, -2000, { 0, 1, 0 }, { 1, 0, 0 } },
        { 0, 0, { 1, 0, 0 }, { 0, -1, 0 } }, { -1000, 2000, { 1, 0, 0 }, { 0, -1, 0 } },
        { 1000, -2000, { -1, 0, 0 }, { 0, 1, 0 } },
        { 0, -2000, { -1, 0, 0 }, { 0, 1, 0 } }, // x >= 0, y < 0: the third row
        { 1000, 0, { 0, -1, 0 }, { -1, 0, 0 } }, // x > 0, y >= 0: the second row
    };
    for (const QuadrantCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        CJgPart* jg = LegJg(f3dPoint(c.x, c.y, 0), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
        CFootPlank* foot = Foot(jg, jg->startNode);
        ASSERT_EQ(foot->DesignUcs(), 1);
        EXPECT_POINT_NEAR(foot->ucs.axis_x, c.axisX.x, c.axisX.y, c.axisX.z);
        EXPECT_POINT_NEAR(foot->ucs.axis_y, c.axisY.x, c.axisY.y, c.axisY.z);
        EXPECT_POINT_NEAR(foot->ucs.axis_z, 0, 0, -1);
    }
}

TEST_F(FootTest, OriginLiesMidwayBetweenTheGaugeLinesOnTheLowerHeight)
{
    // An angle sloping down from (0,0,1000) to the foot node (100,0,0): X leg along +y, Y leg
    // along about +z, own gauges 30 on both legs.
    CNode* top = Node(0, 0, 1000);
    CNode* foot = Node(100, 0, 0);
    CJgPart* jg = Jg(top, foot, f3dPoint(0, 0, 1), f3dPoint(0, 1, 0));
    // With this flag set the gauges come from the angle itself and not from the library tables.
    jg->useOwnGauge = 1;
    jg->gaugeX[0] = 30;
    jg->gaugeY[0] = 30;
    CFootPlank* f = Foot(jg, foot);
    ASSERT_EQ(f->DesignUcs(), 1);
    // X leg from the ridge end (100,0,0) along -y: (100,-30,0); Y leg along
    // (-1000,0,-100)/|..|: (100 - 30*1000/L, 0, -30*100/L) with L = sqrt(1010000), the lower one.
    const double l = std::sqrt(1010000.0);
    // With L about 1004.99 the Y leg point is (70.15, 0, -2.99), so the origin is about (85.07,
    // -15, -2.99). Only x and y are averaged; an averaged height would be -1.49 and fail here.
    EXPECT_POINT_NEAR(f->ucs.origin, (200 - 30000 / l) / 2, -15, -3000 / l);
}

TEST_F(FootTest, LibraryGaugesServeAnAngleWithoutItsOwn)
{
    // A vertical leg of width 100: the library gives g = 55 for both legs.
    CJgPart* jg = LegJg(f3dPoint(-500, 500, 0), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    jg->useOwnGauge = 0;
    jg->gaugeX[0] = jg->gaugeY[0] = 7; // not used
    JgZhunJu zj {};
    // The expected origin is built from the library's own gauge: g = 55 gives (-500 + 27.5, 500 +
    // 27.5, 0). Dividing by 2.0 keeps the half.
    ASSERT_EQ(GetJgZhunJu(zj, 100), 1);
    // If the library also gave 7, the test could not tell which gauge was used.
    ASSERT_NE(zj.g, 7);
    CFootPlank* f = Foot(jg, jg->startNode);
    ASSERT_EQ(f->DesignUcs(), 1);
    // The X leg runs along +x, the Y leg along +y.
    EXPECT_POINT_NEAR(f->ucs.origin, -500 + zj.g / 2.0, 500 + zj.g / 2.0, 0);
}

// A bent base angle stands by its segment at the base node (here not its first segment).
TEST_F(FootTest, ABentBaseAngleStandsByItsSegmentAtTheNode)
{
    CJgPart* low = LegJg(f3dPoint(-500, 500, 0), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    low->useOwnGauge = 0;
    CJgPart* high = Jg(low->endNode, Node(-400, 400, 2000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    // The upper segment goes in first on purpose. Its nodes lie at heights 1000 and 2000, so
    // neither is the base node, and the segment has to be found by its node and not by its place
    // in the list.
    bent->segList.Append(high);
    bent->segList.Append(low);
    JgZhunJu zj {};
    ASSERT_EQ(GetJgZhunJu(zj, 100), 1);
    CFootPlank* f = Foot(nullptr, low->startNode);
    // The bent angle's handle is written directly, since Foot takes a CJgPart and was given null.
    f->baseJgHandle = bent->handle;
    ASSERT_EQ(f->DesignUcs(), 1);
    EXPECT_POINT_NEAR(f->ucs.origin, -500 + zj.g / 2.0, 500 + zj.g / 2.0, 0);
}

TEST_F(FootTest, CombinedAngleKeepsTheNodePosition)
{
    CNode* a = Node(300, 400, 0);
    CNode* b = Node(300, 400, 1000);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    group->startNode = a;
    group->endNode = b;
    // The end positions are copied by hand because the group is added straight to the tower and
    // not through the Jg helper.
    group->startPos = a->pos;
    group->endPos = b->pos;
    CFootPlank* f = Foot(group, a);
    ASSERT_EQ(f->DesignUcs(), 1);
    EXPECT_POINT_NEAR(f->ucs.origin, 300, 400, 0);

    // A plain base angle with a combined second angle keeps it too.
    CJgPart* plain = LegJg(f3dPoint(-300, 400, 0), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    CFootPlank* g = Foot(plain, plain->startNode);
    // The base angle is a plain one here, so it is the second angle's handle that keeps the origin
    // at the node, without a shift by the gauges.
    g->secondJgHandle = group->handle;
    ASSERT_EQ(g->DesignUcs(), 1);
    EXPECT_POINT_NEAR(g->ucs.origin, -300, 400, 0);
}

TEST_F(FootTest, BaseNodeAtTheEndTakesTheEndNodePosition)
{
    CNode* top = Node(500, 500, 1000);
    CNode* bottom = Node(500, 500, 0);
    CJgPart* jg = Jg(top, bottom, f3dPoint(0, -1, 0), f3dPoint(1, 0, 0));
    CFootPlank* f = Foot(jg, bottom);
    jg->useOwnGauge = 1;
    // Zero gauges put both gauge lines on the ridge, so the origin must equal the end position
    // itself. Taking the start node by mistake would show as a height of 1000 instead of 0.
    jg->gaugeX[0] = jg->gaugeY[0] = 0;
    ASSERT_EQ(f->DesignUcs(), 1);
    EXPECT_POINT_NEAR(f->ucs.origin, 500, 500, 0);
}

TEST_F(FootTest, MissingBaseAngleOrNodeChangesNothing)
{
    CJgPart* jg = LegJg(f3dPoint(1000, 2000, 0), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    CFootPlank* noAngle = Foot(nullptr, jg->startNode);
    // This handle is not 0 but belongs to no part, so the lookup itself has to fail.
    noAngle->baseJgHandle = 0x7777;
    CFootPlank* noNode = Foot(jg, nullptr);
    noNode->baseNodeHandle = 0x7778;
    for (CFootPlank* f : { noAngle, noNode }) {
        EXPECT_EQ(f->DesignUcs(), 0);
        // These are the axes and origin of a new foot. A design that got partway would already
        // have turned z to (0,0,-1).
        EXPECT_POINT_NEAR(f->ucs.axis_x, 1, 0, 0);
        EXPECT_POINT_NEAR(f->ucs.axis_z, 0, 0, 1);
        EXPECT_POINT_NEAR(f->ucs.origin, 0, 0, 0);
    }
}

TEST_F(FootTest, AppendPlankMakesAFootPlateInTheTower)
{
    CNode* node = Node(0, 0, 0);
    CFootPlank* foot = tower.Foot.Add(true);
    foot->baseNodeHandle = node->handle;
    // Clearing the flag first makes the later check prove that AppendPlank marks the tower as
    // modified.
    tower.SetModified(0);
    CPlankPart* plate = foot->AppendPlank();
    ASSERT_NE(plate, nullptr);
    EXPECT_EQ(tower.Plank.FromHandle(plate->handle), plate);
    EXPECT_GE(plate->handle, kFirstHandle);
    EXPECT_EQ(plate->datumNodeHandle, node->handle);
    EXPECT_EQ(plate->showHoles, 1);
    EXPECT_EQ(plate->material, 'H');
    EXPECT_EQ(tower.IsModified(), 1);
    ASSERT_EQ(foot->plankList.GetNodeNum(), 1);
    EXPECT_EQ(*foot->plankList.GetFirst(), plate->handle);
}

TEST_F(FootTest, WalkSkipsAndDropsPlatesThatAreGone)
{
    CFootPlank* foot = tower.Foot.Add(true);
    CPlankPart* a = foot->AppendPlank();
    CPlankPart* b = foot->AppendPlank();
    CPlankPart* c = foot->AppendPlank();
    // The handles are copied now because b is deleted further down, after which its pointer may
    // not be read.
    const uint32_t hb = b->handle, hc = c->handle;
    foot->plankList.Append(0x9999); // never a plate
    // The list now has a dead entry at the front and another at the end, with the live plates b
    // and c between them.
    tower.Plank.DeleteByHandle(a->handle);

    std::vector<uint32_t> seen;
    for (CPlankPart* p = foot->GetFirstPlank(); p; p = foot->GetNextPlank())
        seen.push_back(p->handle);
    EXPECT_EQ(seen, (std::vector<uint32_t> { hb, hc }));
    // The walk has also cleaned the list: four entries went in and two are left, in their old
    // order.
    EXPECT_EQ(std::vector<uint32_t>(foot->plankList.begin(), foot->plankList.end()),
        (std::vector<uint32_t> { hb, hc }));

    // A dead entry in the middle is dropped by the walk, which goes on after it.
    tower.Plank.DeleteByHandle(hb);
    foot->AppendPlank();
    seen.clear();
    for (CPlankPart* p = foot->GetFirstPlank(); p; p = foot->GetNextPlank())
        seen.push_back(p->handle);
    // Of the three entries, hc and the newly appended plate remain.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_EQ(foot->plankList.GetNodeNum(), 2);
}

TEST_F(FootTest, WalkWithoutATowerDropsNothing)
{
    CFootPlank* foot = tower.Foot.Add(true);
    foot->AppendPlank();
    // Without a current tower no handle can be resolved, so a live plate looks the same as a
    // deleted one. The walk must end at once and keep the entry, or the foot would lose plates
    // that still exist.
    CTower::SetCurTower(nullptr);
    EXPECT_EQ(foot->GetFirstPlank(), nullptr);
    EXPECT_EQ(foot->plankList.GetNodeNum(), 1);
    CTower::SetCurTower(&tower);
}

TEST_F(FootTest, DestroyingAFootDeletesItsPlates)
{
    CPlankPart* other = tower.Plank.Add(true);
    CFootPlank* foot = tower.Foot.Add(true);
    // Only the handles are kept, since the plates are gone once the foot is deleted.
    const uint32_t h1 = foot->AppendPlank()->handle;
    const uint32_t h2 = foot->AppendPlank()->handle;
    ASSERT_EQ(tower.Plank.GetNodeNum(), 3);
    tower.Foot.DeleteByHandle(foot->handle);
    EXPECT_EQ(tower.Plank.FromHandle(h1), nullptr);
    EXPECT_EQ(tower.Plank.FromHandle(h2), nullptr);
    // Three plates less the foot's two leaves the one that was never in its list.
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower.Plank.GetFirst(), other);
}

TEST_F(FootTest, DeletePlanksEmptiesTheListAndKeepsOtherPlates)
{
    CPlankPart* other = tower.Plank.Add(true);
    CFootPlank* foot = tower.Foot.Add(true);
    foot->AppendPlank();
    // DeletePlanks must pass over an entry that leads to no plate and still empty the list.
    foot->plankList.Append(other->handle + 1000); // a plate that is gone already
    foot->DeletePlanks();
    EXPECT_EQ(foot->plankList.GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 1);
    EXPECT_EQ(tower.Plank.FromHandle(other->handle), other);
}

TEST_F(FootTest, EmptyingTheTowerWithFeetIsSafe)
{
    for (int i = 0; i < 3; ++i) {
        CFootPlank* foot = tower.Foot.Add(true);
        foot->AppendPlank();
        foot->AppendPlank();
    }
    // Plates and feet go in one call. A foot deletes its plates when it is destroyed, so the two
    // removals must not trip over each other: no plate may be deleted twice.
    tower.Empty();
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Foot.GetNodeNum(), 0);
}

} // namespace
