// The plate record's own operations: initial values, thickness, bolt references and attached plates.
#include "plankpart_fixture.h"

#include "model/parts/bolt/lspart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

namespace {

TEST(PlankCore, NewPlate)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    CPlankPart* p = tower.Plank.Add(true);
    EXPECT_EQ(p->partType, PART_TYPE_PLATE);
    EXPECT_EQ(p->statMatCoef, 1);
    EXPECT_EQ(p->permission, 0x80000000u);
    EXPECT_EQ(p->GetThick(), 8);
    EXPECT_EQ(p->material, 'S');
    EXPECT_EQ(p->reservedChar, 'S');
    EXPECT_EQ(p->faceCount, 1);
    EXPECT_EQ(p->plankStyle, 0);
    EXPECT_EQ(p->designType, 0);
    EXPECT_EQ(p->isModified, 1);
    EXPECT_EQ(p->partNo[0], '\0');
    // Bends() and DesignRecords() are read here although the new plate owns neither, so both have
    // to answer with default values instead of creating storage. The HasBends() and
    // HasDesignRecords() checks at the end come after these reads and would turn true if a read
    // allocated something.
    for (const CHuoQuDatum& d : p->Bends().huoQuDatum) {
        EXPECT_EQ(d.jg, nullptr);
        EXPECT_EQ(d.xWing, 1);
        EXPECT_EQ(d.gap, 5);
    }
    EXPECT_TRUE(p->Bends().huoQuNorm[0].IsZero());
    EXPECT_TRUE(p->Bends().huoQuLine[1].endPt.IsZero());
    EXPECT_EQ(p->vertexList.GetNodeNum(), 0);
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 0);
    EXPECT_EQ(p->attachPlankList->GetNodeNum(), 0);
    EXPECT_EQ(p->DesignRecords().datumPoint.permission, 0x80000000u);
    EXPECT_TRUE(p->DesignRecords().datumPoint.pos.IsZero());
    EXPECT_EQ(p->body, nullptr);
    // A new plate is flat and undesigned: it holds neither the bend fields nor the design records.
    EXPECT_FALSE(p->HasBends());
    EXPECT_FALSE(p->HasDesignRecords());
}

// A plate without design records (one read from a file) is redesigned from its outline alone
// and makes none; a bent normal is taken from its design record only when that gives one.
TEST(PlankCore, RedesignMakesNoRecordsAPlateLacks)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    CPlankPart* p = tower.Plank.Add(true);
    p->ReDesign();
    EXPECT_FALSE(p->HasDesignRecords());
    EXPECT_FALSE(p->HasBends());
    // With two faces a redesign does look for a bent normal. The design records just created hold
    // nothing that gives one, so ReDesign() must leave the plate without bend fields.
    p->faceCount = 2;
    p->EditDesignRecords();
    p->ReDesign();
    EXPECT_FALSE(p->HasBends());
}

TEST(PlankCore, SetThick)
{
    CPlankPart p;
    // A new plate starts with isModified at 1, so the flag is cleared first. A thickness of 0 or
    // -3 is then refused, the call returns the 8 still in force and the flag stays 0; 10 is taken
    // and sets it.
    p.isModified = 0;
    EXPECT_EQ(p.SetThick(0), 8);
    EXPECT_EQ(p.SetThick(-3), 8);
    EXPECT_EQ(p.isModified, 0);
    EXPECT_EQ(p.SetThick(10), 10);
    EXPECT_EQ(p.isModified, 1);
}

TEST(PlankCore, AttachedPlateHandles)
{
    CPlankPart p;
    EXPECT_EQ(p.GetFirstAttachPlankHandle(), nullptr);
    // Handles 0 and 0x20 are both refused with a return of 0, while 0x21 is accepted with 1. The
    // walk below therefore starts at 0x21.
    EXPECT_EQ(p.AppendAttachPlank(0), 0);
    EXPECT_EQ(p.AppendAttachPlank(0x20), 0);
    EXPECT_EQ(p.AppendAttachPlank(0x21), 1);
    EXPECT_EQ(p.AppendAttachPlank(0x21), 1); // no duplicate check
    ASSERT_NE(p.GetFirstAttachPlankHandle(), nullptr);
    EXPECT_EQ(*p.GetFirstAttachPlankHandle(), 0x21u);
    EXPECT_EQ(*p.GetNextAttachPlankHandle(), 0x21u);
    EXPECT_EQ(p.GetNextAttachPlankHandle(), nullptr);
    p.EmptyAttachPlankList();
    EXPECT_EQ(p.attachPlankList->GetNodeNum(), 0);
    EXPECT_EQ(p.GetFirstAttachPlankHandle(), nullptr);
}

TEST(PlankCore, AttachedPlatesThatNoLongerExistAreDropped)
{
    CTower tower;
    CTower::SetCurTower(&tower);
    CPlankPart* p = tower.Plank.Add(true);
    CPlankPart* a = tower.Plank.Add(true);
    CPlankPart* b = tower.Plank.Add(true);
    // A stale handle stands in the middle, twice at the front, at the end and alone, since
    // dropping a node during a walk differs between these positions.
    const struct {
        std::vector<uint32_t> handles;
        std::vector<CPlankPart*> walk;
    } cases[] = {
        { { a->handle, 0x7777, b->handle }, { a, b } },
        { { 0x7777, 0x7778, a->handle }, { a } },
        { { a->handle, b->handle, 0x7777 }, { a, b } },
        { { 0x7777 }, {} },
    };
    for (const auto& c : cases) {
        p->EmptyAttachPlankList();
        for (uint32_t h : c.handles)
            p->AppendAttachPlank(h);
        std::vector<CPlankPart*> walk;
        // The walk itself removes handles that no longer name a plate, so it has to run until null
        // before the list is inspected; stopping early could leave the trailing 0x7777 of the
        // third case in place.
        for (CPlankPart* q = p->GetFirstAttachPlank(); q; q = p->GetNextAttachPlank())
            walk.push_back(q);
        EXPECT_EQ(walk, c.walk);
        std::vector<uint32_t> left;
        for (uint32_t h : *p->attachPlankList)
            left.push_back(h);
        std::vector<uint32_t> want;
        for (CPlankPart* q : c.walk)
            want.push_back(q->handle);
        EXPECT_EQ(left, want);
    }
}

class PlankLsRef : public ::testing::Test {
protected:
    void SetUp() override { CTower::SetCurTower(&tower); }
    CLsPart* Bolt(int d, double x, f3dPoint norm = f3dPoint(0, 0, 1))
    {
        CLsPart* ls = tower.Ls.Add(true);
        ls->diameter = d;
        ls->basePos.Set(x, 0, 0);
        ls->workNorm = norm;
        return ls;
    }
    CTower tower;
};

TEST_F(PlankLsRef, WithoutCheckSetsTheEdgeDistanceFromTheDiameter)
{
    CPlankPart* p = tower.Plank.Add(true);
    // An attr2 of 0 or -1 is replaced by the value for the diameter, such as 25 for 16; a positive
    // one is kept, as 35 is in the last case.
    const struct {
        int d;
        int32_t attr2, want;
    } cases[] = { { 12, 0, 20 }, { 16, 0, 25 }, { 20, -1, 30 }, { 24, 0, 40 }, { 16, 35, 35 } };
    for (const auto& c : cases) {
        CLsPart* ls = Bolt(c.d, 0);
        CLsRef r = ls->GetLsRef(4);
        r.attr2 = c.attr2;
        // Cleared in each pass so that the flag afterwards shows that this append marked the
        // tower, not the adding of the bolt before it.
        tower.SetModified(0);
        CLsRef* got = p->AppendLsRef(r, 0);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->pLs, ls);
        EXPECT_EQ(got->rayNo, 4);
        EXPECT_EQ(got->attr2, c.want) << c.d;
        EXPECT_EQ(tower.IsModified(), 1);
    }
    // The bolts share one position and two have diameter 16, yet five entries remain: with 0 as
    // second argument no search for an equal bolt is made.
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 5);
    EXPECT_THROW(p->AppendLsRef(CLsRef {}, 0), CPtrException);
    EXPECT_THROW(p->AppendLsRef(CLsRef {}, 1), CPtrException);
}

TEST_F(PlankLsRef, WithCheckReturnsTheBoltAlreadyThere)
{
    CPlankPart* p = tower.Plank.Add(true);
    CLsPart* first = Bolt(20, 0);
    CLsRef* kept = p->AppendLsRef(first->GetLsRef(1), 1);
    EXPECT_EQ(kept->attr2, 0); // appended unchanged
    // An M20 3 mm away with an opposite normal is the same bolt.
    EXPECT_EQ(p->AppendLsRef(Bolt(20, 3, f3dPoint(0, 0, -1))->GetLsRef(1), 1), kept);
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 1);
    // An M16 there is another bolt; so is an M20 25 mm away or across the plate.
    EXPECT_NE(p->AppendLsRef(Bolt(16, 3)->GetLsRef(1), 1), kept);
    EXPECT_NE(p->AppendLsRef(Bolt(20, 25)->GetLsRef(1), 1), kept);
    EXPECT_NE(p->AppendLsRef(Bolt(20, 3, f3dPoint(1, 0, 0))->GetLsRef(1), 1), kept);
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 4);
    p->EmptyLsRefList();
    EXPECT_EQ(p->lsRefList->GetNodeNum(), 0);
}

TEST(PlankCore, ListsMarkTheTowerThroughThePlate)
{
    planktest::PlankTower t;
    // Filling the fixture's plate already appended a bolt reference, so the flag is reset after
    // the constructor has run.
    t.tower.SetModified(0);
    t.plate->AppendLsRef(t.bolt->GetLsRef(1), 0);
    EXPECT_EQ(t.tower.IsModified(), 1);
}

TEST(PlankCore, ValidPlankStyle)
{
    // Styles 1 to 6 pass through; values on either side, up to 65535, fall back to 0.
    const int cases[][2] = { { -1, 0 }, { 0, 0 }, { 1, 1 }, { 2, 2 }, { 6, 6 }, { 7, 0 }, { 65535, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(GetValidPlankStyle(c[0]), c[1]) << c[0];
}

} // namespace
