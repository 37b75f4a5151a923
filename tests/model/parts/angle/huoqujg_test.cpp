// Bent angle: segments, length before bending, bolt count, undoing the bend and the shared part number.
#include "huoqujg_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

using huoqutest::BentFixture;

constexpr double kPi = std::numbers::pi;

// The allowance of one joint whose members turn by the angle between their away-pointing directions.
double Allowance(double alpha, double r)
{
    const double theta = kPi / 2 - alpha / 2;
    return 2 * (theta * r - std::tan(theta) * r);
}

struct LengthCase {
    const char* name;
    // second segment: its ridge points and which of the first segment's nodes it shares
    f3dPoint cStart, cEnd;
    int cStartNode, cEndNode; // 0 first's start node, 1 first's end node, 2 a new node
    double expected; // first runs (0,0,0) -> (1000,0,0); oddments below, R = 10
};

// First segment oddments: start 5, end 3; second: start 200, end 7.
const LengthCase kLengthCases[] = {
    { "collinear end to start", { 1000, 0, 0 }, { 2500, 0, 0 }, 1, 2, 5 + 1000 + 1500 + 7 },
    { "right angle end to start", { 1000, 0, 0 }, { 1000, 500, 0 }, 1, 2, 5 + 1000 + 500 + 7 + Allowance(kPi / 2, 10) },
    { "135 degrees end to start", { 1000, 0, 0 }, { 1000 + 600, 600, 0 }, 1, 2,
        5 + 1000 + std::sqrt(2.0) * 600 + 7 + Allowance(3 * kPi / 4, 10) },
    // start meets start: the free ends are the first's end and the second's end
    { "start to start", { 0, 0, 0 }, { 0, 800, 0 }, 0, 2, 3 + 1000 + 800 + 7 + Allowance(kPi / 2, 10) },
    // start meets end: the free ends are the first's end and the second's start
    { "start to end", { 0, 600, 0 }, { 0, 0, 0 }, 2, 0, 3 + 1000 + 600 + 200 + Allowance(kPi / 2, 10) },
    // the same node but ridge points 3 mm apart: taken as meeting end to end, so the second's
    // start oddment counts and its direction is reversed (still a right angle here)
    { "shared node, ridges 3 mm apart", { 1000, 3, 0 }, { 1000, 500, 0 }, 1, 2, 5 + 1000 + 497 + 200 + Allowance(kPi / 2, 10) },
    // 1.9 mm apart still meets
    { "shared node, ridges 1.9 mm apart", { 1000, 1.9, 0 }, { 1000, 501.9, 0 }, 1, 2, 5 + 1000 + 500 + 7 + Allowance(kPi / 2, 10) },
};

TEST(HuoQuJgLength, TwoSegmentCases)
{
    for (const LengthCase& c : kLengthCases) {
        SCOPED_TRACE(c.name);
        BentFixture f;
        CNode* n0 = f.NewNode();
        CNode* n1 = f.NewNode();
        CJgPart* p = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, n0, n1);
        CNode* nodes[] = { n0, n1, f.NewNode() };
        CJgPart* s = f.NewSeg(c.cStart, c.cEnd, nodes[c.cStartNode], nodes[c.cEndNode]);
        p->startOddment = 5;
        p->endOddment = 3;
        p->bendRadius = 10;
        s->startOddment = 200;
        s->endOddment = 7;
        s->bendRadius = 99; // the bend radius is the earlier segment's
        CHuoQuJgPart* bent = f.NewBent({ p, s });
        EXPECT_NEAR(bent->GetLength(), c.expected, 1e-9);
    }
}

TEST(HuoQuJgLength, RightAngleAllowanceIsAbout043R)
{
    EXPECT_NEAR(Allowance(kPi / 2, 10), -4.2920367, 1e-6);
}

TEST(HuoQuJgLength, ThreeSegmentsUseEachJointsOwnRadius)
{
    BentFixture f;
    CNode* n[4] = { f.NewNode(), f.NewNode(), f.NewNode(), f.NewNode() };
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, n[0], n[1]);
    CJgPart* b = f.NewSeg({ 1000, 0, 0 }, { 1000, 1000, 0 }, n[1], n[2]);
    CJgPart* c = f.NewSeg({ 1000, 1000, 0 }, { 1000, 1000, 400 }, n[2], n[3]);
    a->bendRadius = 10;
    b->bendRadius = 20;
    a->startOddment = 1;
    c->endOddment = 2;
    b->startOddment = b->endOddment = 50; // inner ends count nothing
    CHuoQuJgPart* bent = f.NewBent({ a, b, c });
    EXPECT_NEAR(bent->GetLength(), 1 + 1000 + 1000 + 400 + 2 + Allowance(kPi / 2, 10) + Allowance(kPi / 2, 20), 1e-9);
    // the bent angle keeps the last segment's system: origin at its ridge start, z along it
    EXPECT_EQ(bent->ucs.origin, f3dPoint(1000, 1000, 0));
    EXPECT_EQ(bent->ucs.axis_z, f3dPoint(0, 0, 1));
}

TEST(HuoQuJgLength, InvalidBentAnglesStillGiveALength)
{
    BentFixture f;
    CHuoQuJgPart* empty = f.NewBent({});
    EXPECT_EQ(empty->GetLength(), 0);
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 0, 0, 600 }, f.NewNode(), f.NewNode());
    a->startOddment = 4;
    a->endOddment = -6;
    CHuoQuJgPart* one = f.NewBent({ a });
    EXPECT_NEAR(one->GetLength(), 598, 1e-9);
}

TEST(HuoQuJgCheck, SegmentCountBelowTwoIsInvalid)
{
    const struct {
        int segs;
        int expected;
    } cases[] = { { 0, -1 }, { 1, -1 }, { 2, 0 }, { 3, 0 } };
    for (const auto& c : cases) {
        BentFixture f;
        CHuoQuJgPart* bent = f.NewBent({});
        for (int i = 0; i < c.segs; ++i)
            bent->segList.Append(f.NewSeg({ 0, 0, 0 }, { 0, 0, 100 }, nullptr, nullptr));
        EXPECT_EQ(bent->IsSegCountInvalid(), c.expected) << c.segs << " segments";
    }
}

TEST(HuoQuJgBolts, CountsEverySegmentsBoltsByDiameter)
{
    BentFixture f;
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, nullptr, nullptr);
    CJgPart* b = f.NewSeg({ 1000, 0, 0 }, { 1000, 500, 0 }, nullptr, nullptr);
    f.AddBolt(a, 20);
    f.AddBolt(a, 20);
    f.AddBolt(b, 16);
    f.AddBolt(b, 20);
    CHuoQuJgPart* bent = f.NewBent({ a, b });
    const struct {
        int16_t d;
        int expected;
    } cases[] = { { 0, 4 }, { 20, 3 }, { 16, 1 }, { 24, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(bent->GetLsCount(c.d), c.expected) << "M" << c.d;
}

TEST(HuoQuJgBend, ClearSegDesignRestoresPlainAngles)
{
    BentFixture f;
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1010, 0, 0 }, nullptr, nullptr);
    CJgPart* b = f.NewSeg({ 1010, 0, 0 }, { 1000, 500, 0 }, nullptr, nullptr);
    CHuoQuJgPart* bent = f.NewBent({ a, b });
    for (CJgPart* s : { a, b }) {
        s->classFlags = JG_CLASS_SEGMENT;
        s->bentJgHandle = bent->handle;
        s->startLocked = s->endLocked = 1;
    }
    a->endBent = 1;
    a->PreBendEnd() = f3dPoint(1000, 0, 0);
    a->PreBendStart() = f3dPoint(-50, 0, 0); // not bent there: stays where it is
    a->bendEnd = 2;
    b->startBent = 1;
    b->PreBendStart() = f3dPoint(1000, 0, 0);
    b->bendEnd = 1;

    bent->ClearSegDesign();
    EXPECT_EQ(bent->segList.GetNodeNum(), 2);
    EXPECT_EQ(a->startPos, f3dPoint(0, 0, 0));
    EXPECT_EQ(a->endPos, f3dPoint(1000, 0, 0));
    EXPECT_EQ(b->startPos, f3dPoint(1000, 0, 0));
    EXPECT_EQ(b->endPos, f3dPoint(1000, 500, 0));
    for (CJgPart* s : { a, b }) {
        EXPECT_EQ(s->classFlags, JG_CLASS_PLAIN);
        EXPECT_EQ(s->bentJgHandle, 0u);
        EXPECT_EQ(s->bendEnd, 0);
        EXPECT_EQ(s->startBent, 0);
        EXPECT_EQ(s->endBent, 0);
        EXPECT_EQ(s->startLocked, 0);
        EXPECT_EQ(s->endLocked, 0);
    }
}

TEST(HuoQuJgPartNo, CopiedIntoEverySegmentAndCutBetweenCharacters)
{
    BentFixture f;
    CJgPart* a = f.NewSeg({ 0, 0, 0 }, { 1000, 0, 0 }, nullptr, nullptr);
    CJgPart* b = f.NewSeg({ 1000, 0, 0 }, { 1000, 500, 0 }, nullptr, nullptr);
    CHuoQuJgPart* bent = f.NewBent({ a, b });
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        { "A12", "A12" },
        { "123456789012345", "123456789012345" },
        { "1234567890123456", "123456789012345" },
        // 3 + 4 x 3 = 15 bytes fit; the fifth Chinese character does not
        { "Q1-火曲角钢五", "Q1-火曲角钢" },
        { "1火曲角钢五", "1火曲角钢" }, // 16 bytes: the last character is dropped whole
        { "", "" },
    };
    for (const auto& c : cases) {
        bent->SetPartNo(c.text);
        EXPECT_STREQ(bent->partNo, c.stored) << c.text;
        EXPECT_STREQ(a->partNo, bent->partNo);
        EXPECT_STREQ(b->partNo, bent->partNo);
    }
    bent->SetPartNo("B7");
    bent->SetPartNo(bent->partNo); // its own field as the source
    EXPECT_STREQ(b->partNo, "B7");
}

} // namespace
