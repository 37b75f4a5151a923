// The bolt's position design: styles 0 to 6, failures that leave the base point, datum-bolt chains.
#include "model/parts/bolt/lspart.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// One angle along +z: the X leg extends along +x (normal -y), the Y leg along +y (normal -x).
class LsPositionTest : public testing::Test {
protected:
    // Builds a 1000 mm angle on the z axis with a node at each end, and one bolt that the tests
    // place on it. The third node lies off the axis on purpose, so that its foot on the ridge, (0,
    // 0, 400), differs from its own position.
    void SetUp() override
    {
        startNode = tower.Node.Add(true);
        endNode = tower.Node.Add(true);
        midNode = tower.Node.Add(true);
        startNode->pos.Set(0, 0, 0);
        endNode->pos.Set(0, 0, 1000);
        midNode->pos.Set(7, 3, 400);
        jg = MakeJg(f3dPoint(0, 0, 0), f3dPoint(0, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
        jg->startNode = startNode;
        jg->endNode = endNode;
        ls = tower.Ls.Add(true);
        // Normal offsets are measured along this direction, so a positive one lowers y: an offset
        // of 5 gives y = -5.
        ls->SetWorkNorm(f3dPoint(0, -1, 0));
        // The old point is a marker. A calculation that fails or does not know its direction must
        // leave the bolt exactly here.
        ls->SetBasePoint(kOld);
    }

    // The arguments are start, end, normal of the X leg and normal of the Y leg. Each leg extends
    // against the normal of the other: a Y normal of -x means the X leg runs along +x. No nodes
    // are attached; a test that needs them sets them itself.
    CJgPart* MakeJg(const f3dPoint& a, const f3dPoint& b, const f3dPoint& nx, const f3dPoint& ny)
    {
        CJgPart* j = tower.Jg.Add(true);
        j->startPos = a;
        j->endPos = b;
        j->normX = nx;
        j->normY = ny;
        return j;
    }

    const f3dPoint kOld{1, 2, 3};
    // Members are built in declaration order and destroyed in reverse, so the scripted UI is there
    // before the tower and outlasts it.
    CScriptedUI ui;
    CTower tower;
    CNode* startNode = nullptr;
    CNode* endNode = nullptr;
    CNode* midNode = nullptr;
    CJgPart* jg = nullptr;
    CLsPart* ls = nullptr;
};

TEST_F(LsPositionTest, StyleTwoMeasuresFromTheExtendedEnd)
{
    // The oddments lengthen the angle to run from z = -20 to z = 1010. A distance of 50 therefore
    // gives -20 + 50 = 30 from the start and 1010 - 50 = 960 from the end.
    jg->startOddment = 20;
    jg->endOddment = 10;
    struct Case {
        int direction, wing;
        double len, wingOffset, normOffset;
        int result;
        f3dPoint want;
    };
    const Case cases[] = {
        {0, 0, 50, 0, 0, 1, f3dPoint(0, 0, 30)},     // 30 mm from the ridge start
        {0, 0, 50, 45, 5, 1, f3dPoint(45, -5, 30)},  // across the X leg, then along the axis
        {1, 1, 50, 30, 0, 1, f3dPoint(0, 30, 960)},  // from the end, on the Y leg
        {2, 0, 50, 0, 0, 1, f3dPoint(1, 2, 3)},      // unknown direction: left, but no failure
    };
    for (const Case& c : cases) {
        ls->SetBasePoint(kOld);
        // A fresh design for each case keeps offsets and handles of the case before from leaking
        // into this one.
        ls->EditPosDesign() = CLsPosPara{};
        ls->EditPosDesign().posStyle = LS_POS_JG_END;
        ls->EditPosDesign().datumJg1Handle = jg->handle;
        ls->EditPosDesign().direction = c.direction;
        ls->EditPosDesign().offsetWing = c.wing;
        ls->EditPosDesign().lenOffset = c.len;
        ls->EditPosDesign().wingOffset = c.wingOffset;
        ls->EditPosDesign().normOffset = c.normOffset;
        EXPECT_EQ(ls->CalBasePos(), c.result);
        EXPECT_EQ(ls->basePos, c.want) << c.direction << " " << c.wingOffset;
    }
    // No part has handle 0x999. A missing angle returns 0, whereas the unknown direction above
    // returned 1, though both leave the point alone.
    ls->EditPosDesign().datumJg1Handle = 0x999;
    ls->SetBasePoint(kOld);
    EXPECT_EQ(ls->CalBasePos(), 0);
    EXPECT_EQ(ls->basePos, kOld);
}

TEST_F(LsPositionTest, StyleOneCrossesGaugeLines)
{
    // A horizontal angle whose X leg extends downwards (-z) with the same leg normal -y.
    CJgPart* h = MakeJg(f3dPoint(-500, 0, 500), f3dPoint(500, 0, 500), f3dPoint(0, -1, 0), f3dPoint(0, 0, 1));
    CJgPart* shortH = MakeJg(f3dPoint(-500, 0, 500), f3dPoint(-100, 0, 500), f3dPoint(0, -1, 0), f3dPoint(0, 0, 1));
    // This angle runs along z like the first one, so their gauge lines never meet and the style
    // has to fail.
    CJgPart* parallel = MakeJg(f3dPoint(300, 0, 0), f3dPoint(300, 0, 1000), f3dPoint(0, -1, 0), f3dPoint(-1, 0, 0));
    struct Case {
        uint32_t second;
        int result;
        f3dPoint want;
    };
    const Case cases[] = {
        {h->handle, 1, f3dPoint(40, -2, 450)},
        {shortH->handle, 1, f3dPoint(40, -2, 450)},  // crossing beyond the second angle's end
        {parallel->handle, 0, f3dPoint(1, 2, 3)},
        {0x999, 0, f3dPoint(1, 2, 3)},
    };
    for (const Case& c : cases) {
        ls->SetBasePoint(kOld);
        ls->EditPosDesign() = CLsPosPara{};
        ls->EditPosDesign().posStyle = LS_POS_JG_CROSS;
        ls->EditPosDesign().datumJg1Handle = jg->handle;
        ls->EditPosDesign().datumJg2Handle = c.second;
        // The first gauge line lies at x = 40 on the upright angle, the second at z = 500 - 50 =
        // 450 on the level one. They cross at (40, 0, 450), and the normal offset of 2 moves the
        // bolt to y = -2. The short angle ends at x = -100, yet gives the same point because its
        // line is carried on past its end.
        ls->EditPosDesign().gauge1 = 40;
        ls->EditPosDesign().gauge2 = 50;
        ls->EditPosDesign().normOffset = 2;
        EXPECT_EQ(ls->CalBasePos(), c.result) << c.second;
        EXPECT_EQ(ls->basePos, c.want) << c.second;
    }
}

TEST_F(LsPositionTest, StyleThreeFromDatumNode)
{
    struct Case {
        CNode* node;
        int direction, wing;
        double len, wingOffset;
        f3dPoint want;
    };
    const Case cases[] = {
        {endNode, 1, 1, 100, 30, f3dPoint(0, 30, 900)},
        {startNode, 0, 0, 100, 45, f3dPoint(45, 0, 100)},
        {midNode, 0, 0, 100, 0, f3dPoint(0, 0, 500)},  // the foot of the node on the ridge
    };
    for (const Case& c : cases) {
        // Distances start at the node's foot on the ridge, not at the lengthened end: 100 from the
        // start node stays z = 100 where the extended end would give 80. From the end node,
        // direction 1 counts backwards, 1000 - 100 = 900.
        jg->startOddment = 20;  // not used by this style
        ls->EditPosDesign() = CLsPosPara{};
        ls->EditPosDesign().posStyle = LS_POS_NODE;
        ls->EditPosDesign().datumJg1Handle = jg->handle;
        ls->EditPosDesign().datumNodeHandle = c.node->handle;
        ls->EditPosDesign().direction = c.direction;
        ls->EditPosDesign().offsetWing = c.wing;
        ls->EditPosDesign().lenOffset = c.len;
        ls->EditPosDesign().wingOffset = c.wingOffset;
        EXPECT_EQ(ls->CalBasePos(), 1);
        EXPECT_EQ(ls->basePos, c.want);
    }
    ls->SetBasePoint(kOld);
    // The rest of the last case's design stays valid, so the failure can come only from the node
    // handle.
    ls->EditPosDesign().datumNodeHandle = 0x999;
    EXPECT_EQ(ls->CalBasePos(), 0);
    EXPECT_EQ(ls->basePos, kOld);
}

TEST_F(LsPositionTest, StylesFourAndFiveFollowDatumBolt)
{
    CLsPart* datum = tower.Ls.Add(true);
    datum->SetBasePoint(f3dPoint(100, 200, 300));
    struct Case {
        int style, code;
        f3dPoint want;
    };
    // Style 4 flips signs: code 1 that of x, code 2 that of y, code 3 both. Style 5 turns the
    // point a quarter about z: codes 1 and 2 map (x, y) to (y, -x), so (100, 200) becomes (200,
    // -100), and codes 3 and 4 map it to (-y, x). Codes 0 and 7 are unknown here and leave the
    // bolt in place, still returning 1.
    const Case cases[] = {
        {4, 1, f3dPoint(-100, 200, 300)}, {4, 2, f3dPoint(100, -200, 300)}, {4, 3, f3dPoint(-100, -200, 300)},
        {4, 0, f3dPoint(1, 2, 3)},        {5, 1, f3dPoint(200, -100, 300)}, {5, 2, f3dPoint(200, -100, 300)},
        {5, 3, f3dPoint(-200, 100, 300)}, {5, 4, f3dPoint(-200, 100, 300)}, {5, 7, f3dPoint(1, 2, 3)},
    };
    for (const Case& c : cases) {
        ls->SetBasePoint(kOld);
        ls->EditPosDesign() = CLsPosPara{};
        ls->EditPosDesign().posStyle = c.style;
        // The datum bolt keeps style 0, which on its own returns 0 from CalBasePos, yet its stored
        // point still serves the bolt that follows it.
        ls->EditPosDesign().datumLsHandle = datum->handle;
        ls->EditPosDesign().direction = c.code;
        EXPECT_EQ(ls->CalBasePos(), 1);
        EXPECT_EQ(ls->basePos, c.want) << c.style << " " << c.code;
    }
    ls->SetBasePoint(kOld);
    ls->EditPosDesign().datumLsHandle = 0x999;  // a missing datum bolt is no failure
    EXPECT_EQ(ls->CalBasePos(), 1);
    EXPECT_EQ(ls->basePos, kOld);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(LsPositionTest, DatumBoltIsRedesignedFirst)
{
    CLsPart* datum = tower.Ls.Add(true);
    datum->SetWorkNorm(f3dPoint(0, -1, 0));
    datum->EditPosDesign().posStyle = LS_POS_JG_END;
    datum->EditPosDesign().datumJg1Handle = jg->handle;
    datum->EditPosDesign().lenOffset = 250;
    datum->EditPosDesign().wingOffset = 40;
    // The datum has a design but was never calculated. One call on the dependent bolt must first
    // put the datum at (40, 0, 250), 40 along the X leg and 250 from the start, and only then
    // mirror x to -40.
    ls->EditPosDesign().posStyle = LS_POS_LS_MIRROR;
    ls->EditPosDesign().datumLsHandle = datum->handle;
    ls->EditPosDesign().direction = 1;
    EXPECT_EQ(ls->CalBasePos(), 1);
    EXPECT_EQ(datum->basePos, f3dPoint(40, 0, 250));
    EXPECT_EQ(ls->basePos, f3dPoint(-40, 0, 250));
}

TEST_F(LsPositionTest, DatumBoltLoopIsRefused)
{
    CLsPart* other = tower.Ls.Add(true);
    CLsPart* third = tower.Ls.Add(true);
    other->SetBasePoint(f3dPoint(5, 5, 5));
    other->EditPosDesign().posStyle = LS_POS_LS_QUAD;
    other->EditPosDesign().datumLsHandle = ls->handle;
    other->EditPosDesign().direction = 1;
    // Now each of the two bolts names the other as its datum. Following the chain without a check
    // would never end, so a call on either must return 0 and move neither.
    ls->EditPosDesign().posStyle = LS_POS_LS_MIRROR;
    ls->EditPosDesign().datumLsHandle = other->handle;
    ls->EditPosDesign().direction = 3;
    EXPECT_EQ(ls->CalBasePos(), 0);
    EXPECT_EQ(ls->basePos, kOld);
    EXPECT_EQ(other->CalBasePos(), 0);
    EXPECT_EQ(other->basePos, f3dPoint(5, 5, 5));
    // A bolt that only leads into a loop is refused as well.
    third->EditPosDesign().posStyle = LS_POS_LS_MIRROR;
    third->EditPosDesign().datumLsHandle = ls->handle;
    third->EditPosDesign().direction = 1;
    EXPECT_EQ(third->CalBasePos(), 0);
    // A bolt naming itself.
    third->EditPosDesign().datumLsHandle = third->handle;
    EXPECT_EQ(third->CalBasePos(), 0);
}

TEST_F(LsPositionTest, StyleSixRelativeToDatumBolt)
{
    CLsPart* datum = tower.Ls.Add(true);
    datum->SetWorkNorm(f3dPoint(0, -1, 0));
    datum->SetBasePoint(f3dPoint(10, -5, 100));
    // Style 6 takes the datum's own normal offset back out first: its point (10, -5, 100) with
    // offset 5 along -y returns to (10, 0, 100) on the leg. Then 20 along the Y leg and 3 along -y
    // give y = 17, and 60 along the axis gives z = 160, or 40 for direction 1.
    datum->EditPosDesign().normOffset = 5;
    datum->EditPosDesign().posStyle = LS_POS_JG_END;  // not redesigned by style 6
    datum->EditPosDesign().datumJg1Handle = jg->handle;
    struct Case {
        uint32_t angle, bolt;
        int direction, result;
        f3dPoint want;
    };
    // Unlike styles 4 and 5, a missing datum bolt is a failure here, just as a missing angle is.
    // An unknown direction such as 3 still returns 1 and leaves the point.
    const Case cases[] = {
        {jg->handle, datum->handle, 0, 1, f3dPoint(10, 17, 160)},
        {jg->handle, datum->handle, 1, 1, f3dPoint(10, 17, 40)},
        {jg->handle, datum->handle, 3, 1, f3dPoint(1, 2, 3)},
        {0x999, datum->handle, 0, 0, f3dPoint(1, 2, 3)},
        {jg->handle, 0x999, 0, 0, f3dPoint(1, 2, 3)},
    };
    for (const Case& c : cases) {
        ls->SetBasePoint(kOld);
        ls->EditPosDesign() = CLsPosPara{};
        ls->EditPosDesign().posStyle = LS_POS_LS_RELATIVE;
        ls->EditPosDesign().datumJg1Handle = c.angle;
        ls->EditPosDesign().datumLsHandle = c.bolt;
        ls->EditPosDesign().direction = c.direction;
        ls->EditPosDesign().lenOffset = 60;
        ls->EditPosDesign().offsetWing = 1;
        ls->EditPosDesign().wingOffset = 20;
        ls->EditPosDesign().normOffset = 3;
        EXPECT_EQ(ls->CalBasePos(), c.result);
        EXPECT_EQ(ls->basePos, c.want) << c.direction;
    }
    // Had the datum been redesigned from its style 2 settings, it would have moved to the start of
    // the angle; its point must be as set above.
    EXPECT_EQ(datum->basePos, f3dPoint(10, -5, 100));
}

TEST_F(LsPositionTest, StyleZeroAndUnknownFail)
{
    // Style 0 means no design, 7 lies just above the known range and -1 below it.
    for (int style : {0, 7, -1}) {
        ls->EditPosDesign().posStyle = style;
        EXPECT_EQ(ls->CalBasePos(), 0) << style;
        EXPECT_EQ(ls->basePos, kOld);
    }
}

TEST_F(LsPositionTest, BentAngleCountsAsMissingDatum)
{
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    ls->EditPosDesign().posStyle = LS_POS_JG_END;
    // The handle belongs to a real part in the tower, but to one of a kind this style does not
    // accept, so the result is the same as for a handle that finds nothing.
    ls->EditPosDesign().datumJg1Handle = bent->handle;
    EXPECT_EQ(ls->CalBasePos(), 0);
    EXPECT_EQ(ls->basePos, kOld);
}

TEST_F(LsPositionTest, CombinedAngleServesAsDatum)
{
    CGroupJgPart* group = tower.GroupJg.Add(true);
    // The same axis and leg normals as the fixture's angle, so a distance of 70 from the start
    // must give z = 70 as it would there.
    group->startPos.Set(0, 0, 0);
    group->endPos.Set(0, 0, 1000);
    group->normX.Set(0, -1, 0);
    group->normY.Set(-1, 0, 0);
    ls->EditPosDesign().posStyle = LS_POS_JG_END;
    ls->EditPosDesign().datumJg1Handle = group->handle;
    ls->EditPosDesign().lenOffset = 70;
    EXPECT_EQ(ls->CalBasePos(), 1);
    EXPECT_EQ(ls->basePos, f3dPoint(0, 0, 70));
}

} // namespace
