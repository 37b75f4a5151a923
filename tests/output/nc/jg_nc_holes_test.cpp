// Filling the angle NC writer: fields and holes of straight, combined and bent angles, with the
// bent angle's holes along its unfolded length.
#include "nc_fixture.h"

#include "output/nc/jg_nc_writer.h"
#include "platform/exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace nctest;

void ExpectHole(const f3dCircle& hole, double along, double gauge, double diameter)
{
    EXPECT_NEAR(hole.centre.x, along, 1e-6);
    EXPECT_NEAR(hole.centre.y, gauge, 1e-6);
    EXPECT_DOUBLE_EQ(hole.centre.z, 0);
    EXPECT_DOUBLE_EQ(hole.radius, diameter / 2);
}

TEST(JgNcHoles, AStraightAngleGivesItsFieldsAndOneHolePerPlace)
{
    NcTower t;
    CJgPart* jg = t.AngleAlongX(0, 1000, "101");
    jg->material = 'H';
    jg->startOddment = 10;
    jg->endOddment = 5;
    t.BoltOn(jg, 200, 25, 20);
    t.BoltOn(jg, 100, 30, 16, true);
    t.BoltOn(jg, 200, 25, 20); // a second bolt at the same place
    CJgNcWriter w;
    w.prefix = "X";
    ASSERT_EQ(w.SetPart(jg), 1);
    EXPECT_EQ(w.prefix, "") << "emptied for every part";
    EXPECT_DOUBLE_EQ(w.wingWide, 63);
    EXPECT_DOUBLE_EQ(w.wingThick, 5);
    EXPECT_DOUBLE_EQ(w.length, 1015);
    EXPECT_EQ(w.partNo, "101");
    EXPECT_EQ(w.material, 'H');
    ASSERT_EQ(w.holesX.size(), 1u);
    ExpectHole(w.holesX[0], 210, 25, 20);
    ASSERT_EQ(w.holesY.size(), 1u);
    ExpectHole(w.holesY[0], 110, 30, 16);
    EXPECT_EQ(w.SetPart(nullptr), 0);
}

TEST(JgNcHoles, ABoltReferenceWithoutItsBoltIsReported)
{
    NcTower t;
    CJgPart* jg = t.AngleAlongX(0, 1000, "101");
    jg->lsRefList->AppendEmpty();
    CJgNcWriter w;
    EXPECT_THROW(w.SetPart(jg), CPtrException);
}

TEST(JgNcHoles, ACombinedAngleCollectsTheHolesOfItsMembers)
{
    NcTower t;
    CJgPart* a = t.AngleAlongX(0, 1000, "201");
    CJgPart* b = t.AngleAlongX(0, 1200, "202", 75);
    t.BoltOn(a, 100, 25, 20);
    t.BoltOn(b, 300, 25, 20);
    CGroupJgPart* group = t.tower.GroupJg.Add(true);
    group->sonJgHandle[0] = a->handle;
    group->sonJgHandle[2] = b->handle;
    group->sonJgHandle[1] = 0x7777; // no such angle
    CJgNcWriter w;
    ASSERT_EQ(w.SetPart(group), 1);
    ASSERT_EQ(w.holesX.size(), 2u);
    ExpectHole(w.holesX[0], 100, 25, 20);
    ExpectHole(w.holesX[1], 300, 25, 20);
    EXPECT_EQ(w.partNo, "202") << "the fields of the last member found";
    EXPECT_DOUBLE_EQ(w.wingWide, 75);
}

// Two segments at a bend of phi in the x-y plane around the X leg's normal z; the second starts
// where the first ends. The bent angle is numbered 301.
struct Bent {
    NcTower t;
    CJgPart* seg1;
    CJgPart* seg2;
    CHuoQuJgPart* bent;
    f3dPoint dir2;

    explicit Bent(double phi, bool firstReversed = false)
    {
        CNode* n1 = t.Node(f3dPoint(0, 0, 0));
        CNode* n2 = t.Node(f3dPoint(1000, 0, 0));
        dir2 = f3dPoint(std::cos(phi), std::sin(phi), 0);
        CNode* n3 = t.Node(f3dPoint(1000, 0, 0) + dir2 * 800.0);
        if (firstReversed) {
            seg1 = t.Angle(n2->pos, n1->pos, f3dPoint(0, 0, 1), f3dPoint(0, 1, 0), "");
            seg1->startNode = n2;
            seg1->endNode = n1;
        } else {
            seg1 = t.Angle(n1->pos, n2->pos, f3dPoint(0, 0, 1), f3dPoint(0, 1, 0), "");
            seg1->startNode = n1;
            seg1->endNode = n2;
        }
        seg2 = t.Angle(n2->pos, n3->pos, f3dPoint(0, 0, 1), f3dPoint(-dir2.y, dir2.x, 0), "");
        seg2->startNode = n2;
        seg2->endNode = n3;
        seg1->startOddment = 15;
        seg1->endOddment = 7;
        seg1->bendRadius = 50;
        bent = t.tower.HuoQuJg.Add(true);
        bent->wingWide = 63;
        bent->wingThick = 5;
        std::strcpy(bent->partNo, "301");
        for (CJgPart* s : { seg1, seg2 }) {
            s->classFlags = JG_CLASS_SEGMENT;
            s->bentJgHandle = bent->handle;
            bent->segList.Append(s);
        }
    }
    // A bolt on the second segment's X leg, along it from its start, at gauge g.
    void BoltOnSecond(double along, double g)
    {
        const f3dPoint legDir(dir2.y, -dir2.x, 0); // dir2 x normX
        CLsPart* bolt = t.Bolt(seg2->startPos + dir2 * along + legDir * g, f3dPoint(0, 0, 1), 20);
        seg2->lsRefList->Append(bolt, 1);
    }
};

// The unfolded length of a bend of phi with radius r: 2r(theta - tan theta), theta = phi / 2.
double Unfolding(double phi, double r)
{
    return 2 * r * (phi / 2 - std::tan(phi / 2));
}

TEST(JgNcHoles, ABentAngleUnfoldsItsHoles)
{
    const double phi = 10 * std::numbers::pi / 180;
    Bent b(phi);
    b.t.BoltOn(b.seg1, 300, 25, 20);
    b.BoltOnSecond(200, 25);
    CJgNcWriter w;
    ASSERT_EQ(w.SetPart(b.bent), 1);
    EXPECT_EQ(w.partNo, "301");
    ASSERT_EQ(w.holesX.size(), 2u);
    ExpectHole(w.holesX[0], 15 + 300, 25, 20);
    ExpectHole(w.holesX[1], 15 + 1000 + Unfolding(phi, 50) + 200, 25, 20);
    EXPECT_TRUE(w.holesY.empty());
}

TEST(JgNcHoles, ASegmentWalkedBackwardsExchangesItsLegs)
{
    const double phi = 10 * std::numbers::pi / 180;
    Bent b(phi, true);
    // On the first segment's X leg (normal z), 300 mm from the free end.
    CLsPart* bolt = b.t.Bolt(f3dPoint(300, 25, 0), f3dPoint(0, 0, 1), 20);
    b.seg1->lsRefList->Append(bolt, 1);
    b.BoltOnSecond(200, 25);
    CJgNcWriter w;
    ASSERT_EQ(w.SetPart(b.bent), 1);
    ASSERT_EQ(w.holesY.size(), 1u);
    ExpectHole(w.holesY[0], 7 + 300, 25, 20); // the walk starts at the end oddment
    ASSERT_EQ(w.holesX.size(), 1u);
    ExpectHole(w.holesX[0], 7 + 1000 + Unfolding(phi, 50) + 200, 25, 20);
}

TEST(JgNcHoles, ABentAngleOfOneSegmentIsWrittenStraight)
{
    Bent b(0.2);
    b.bent->segList.Empty();
    b.bent->segList.Append(b.seg1);
    b.t.BoltOn(b.seg1, 300, 25, 20);
    CJgNcWriter w;
    ASSERT_EQ(w.SetPart(b.bent), 1);
    EXPECT_EQ(w.partNo, "301");
    ASSERT_EQ(w.holesX.size(), 1u);
    ExpectHole(w.holesX[0], 15 + 300, 25, 20);
}

TEST(JgNcHoles, ABendNear180DegreesIsRefused)
{
    // The second segment folds back along the first, 0.5 degrees apart.
    Bent b(std::numbers::pi - 0.5 * std::numbers::pi / 180);
    CJgNcWriter w;
    try {
        w.SetPart(b.bent);
        FAIL() << "a fold of nearly 180 degrees has no unfolded length";
    } catch (const CString& text) {
        EXPECT_NE(text.Find("接近180"), -1) << text.GetString();
    }
    Bent ok(std::numbers::pi - 2 * std::numbers::pi / 180);
    EXPECT_EQ(w.SetPart(ok.bent), 1);
}

} // namespace
