// Part comparison for numbering: angles in both directions, their bolt patterns, plates read forwards
// and turned over, and bent angles segment by segment.
#include "model/parts/part_compare.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct BoltAt {
    f3dPoint pos;
    f3dPoint norm;
    int32_t d = 20;
};

struct CompareTower {
    CTower tower;
    CScriptedUI ui;

    CompareTower()
    {
        CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }

    CLsPart* Bolt(const BoltAt& b)
    {
        CLsPart* ls = tower.Ls.Add(true);
        ls->basePos = b.pos;
        ls->workNorm = b.norm;
        ls->diameter = b.d;
        return ls;
    }

    CJgPart* Angle(const f3dPoint& start, const f3dPoint& end, const f3dPoint& nx, const f3dPoint& ny,
        const std::vector<BoltAt>& bolts)
    {
        CJgPart* jg = tower.Jg.Add(true);
        jg->startPos = start;
        jg->endPos = end;
        jg->normX = nx;
        jg->normY = ny;
        jg->wingWide = 90;
        jg->wingThick = 8;
        jg->material = 'S';
        for (const BoltAt& b : bolts)
            jg->lsRefList->Append(Bolt(b), 0);
        return jg;
    }
};

// Angle A runs up the z axis, X leg along +x, Y leg along +y; bolts at gauge 45 of both legs.
const f3dPoint kNX(0, -1, 0), kNY(-1, 0, 0);
const std::vector<BoltAt> kBoltsA = {
    { { 45, 0, 100 }, kNX },
    { { 45, 0, 250 }, kNX },
    { { 0, 45, 180 }, kNY },
};

// The same part placed from the other end, 2 m along x: its start is A's end, its X leg is A's
// Y leg. Bolts are the same physical holes.
std::vector<BoltAt> ShiftedBolts(const std::vector<BoltAt>& bolts)
{
    std::vector<BoltAt> out;
    for (BoltAt b : bolts) {
        b.pos.x += 2000;
        out.push_back(b);
    }
    return out;
}

struct AnglePair {
    CJgPart* a;
    CJgPart* b;
};

// B same direction: a copy of A 1 m along y.
AnglePair SameDirection(CompareTower& t)
{
    std::vector<BoltAt> moved = kBoltsA;
    for (BoltAt& b : moved)
        b.pos.y += 1000;
    CJgPart* a = t.Angle({ 0, 0, 0 }, { 0, 0, 1000 }, kNX, kNY, kBoltsA);
    CJgPart* b = t.Angle({ 0, 1000, 0 }, { 0, 1000, 1000 }, kNX, kNY, moved);
    return { a, b };
}

AnglePair EndForEnd(CompareTower& t)
{
    CJgPart* a = t.Angle({ 0, 0, 0 }, { 0, 0, 1000 }, kNX, kNY, kBoltsA);
    CJgPart* b = t.Angle({ 2000, 0, 1000 }, { 2000, 0, 0 }, kNY, kNX, ShiftedBolts(kBoltsA));
    return { a, b };
}

TEST(PartCompareJg, EqualAnglesInTheSameDirection)
{
    CompareTower t;
    AnglePair p = SameDirection(t);
    CString msg("untouched");
    EXPECT_EQ(p.a->IsEqual(p.b, 0.5, &msg), 1);
    EXPECT_EQ(msg, CString("untouched"));
    EXPECT_EQ(p.b->IsEqual(p.a, 0.5), 1);
}

TEST(PartCompareJg, AnglePlacedEndForEndIsEqualThroughTheReversedPass)
{
    CompareTower t;
    AnglePair p = EndForEnd(t);
    UCS_STRU ua, ub;
    p.a->BuildUCS(ua, 2);
    p.b->BuildUCS(ub, 2);
    EXPECT_EQ(CompareJgLsPos(p.a->lsRefList, &ua, p.b->lsRefList, &ub, 0.5), 0); // not the same way round
    EXPECT_EQ(p.a->IsEqual(p.b, 0.5), 1);
    EXPECT_EQ(p.b->IsEqual(p.a, 0.5), 1);

    // A cut X leg at A's start is a cut Y leg at B's end; A's start X corner is B's end Y corner.
    p.a->cutWingSide[0] = 1;
    p.a->cutWing[0] = { 30, 20, 10 };
    p.b->cutWingSide[1] = 2;
    p.b->cutWing[1] = { 31, 21, 12 }; // within 2.0, the 2.0 itself included
    p.a->cutAngle[0] = 15; // start X leg: length
    p.a->cutAngle[1] = 10; // and width
    p.b->cutAngle[6] = 16; // end Y leg
    p.b->cutAngle[7] = 12;
    EXPECT_EQ(p.a->IsEqual(p.b, 0.5), 1);
}

TEST(PartCompareJg, FirstDifferenceIsNamed)
{
    struct Case {
        const char* name;
        void (*change)(CJgPart& a, CJgPart& b);
        int result;
        const char* msg;
    };
    const Case cases[] = {
        { "class", [](CJgPart&, CJgPart& b) { b.classFlags = JG_CLASS_PLAIN | JG_CLASS_SEGMENT; }, 0,
            "角钢类型不同" },
        { "length beyond tolerance", [](CJgPart&, CJgPart& b) { b.endOddment = 0.51; }, 0, "长度不同" },
        { "length at tolerance", [](CJgPart&, CJgPart& b) { b.endOddment = 0.5; }, 1, nullptr },
        { "width", [](CJgPart&, CJgPart& b) { b.wingWide = 100; }, 0, "肢宽不同" },
        { "thickness", [](CJgPart&, CJgPart& b) { b.wingThick = 10; }, 0, "肢厚不同" },
        { "material", [](CJgPart&, CJgPart& b) { b.material = 'H'; }, 0, "材质不同" },
        { "bolt moved", [](CJgPart&, CJgPart& b) { b.lsRefList->GetFirst()->pLs->basePos.z += 0.6; }, 0,
            "螺栓信息不同" },
        { "bolt moved within tolerance",
            [](CJgPart&, CJgPart& b) { b.lsRefList->GetFirst()->pLs->basePos.z += 0.4; }, 1, nullptr },
        { "bolt diameter", [](CJgPart&, CJgPart& b) { b.lsRefList->GetFirst()->pLs->diameter = 16; }, 0,
            "螺栓信息不同" },
        { "cut leg on one side only", [](CJgPart& a, CJgPart&) { a.cutWingSide[0] = 1; }, 0,
            "切肢或螺栓信息数据不同" },
        { "cut legs differing by more than 2",
            [](CJgPart& a, CJgPart& b) {
                a.cutWingSide[0] = b.cutWingSide[0] = 1;
                a.cutWingSide[1] = b.cutWingSide[1] = 1;
                a.cutWing[0].L = 30;
                b.cutWing[0].L = 32.5;
            },
            0, "切肢或螺栓信息数据不同" },
        { "cut legs differing by 2",
            [](CJgPart& a, CJgPart& b) {
                a.cutWingSide[0] = b.cutWingSide[0] = 1;
                a.cutWing[0].L = 30;
                b.cutWing[0].L = 32;
            },
            1, nullptr },
        { "cut angle", [](CJgPart& a, CJgPart&) { a.cutAngle[2] = 20; }, 0, "切角或螺栓信息数据不同" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CompareTower t;
        AnglePair p = SameDirection(t);
        c.change(*p.a, *p.b);
        CString msg;
        EXPECT_EQ(p.a->IsEqual(p.b, 0.5, &msg), c.result);
        EXPECT_EQ(msg, CString(c.msg ? c.msg : ""));
    }
}

// The bolt counts are compared only when the cut data agree in the same direction.
TEST(PartCompareJg, BoltCountDiffersWithAgreeingCuts)
{
    CompareTower t;
    AnglePair p = SameDirection(t);
    p.b->lsRefList->Append(t.Bolt({ { 45, 1000, 600 }, kNX }), 0);
    CString msg;
    EXPECT_EQ(p.a->IsEqual(p.b, 0.5, &msg), 0);
    EXPECT_EQ(msg, CString("螺栓数量不同"));

    // Same-direction cuts disagree: the reversed pass finds the count through the bolt pattern.
    p.a->cutAngle[0] = 10;
    p.b->cutAngle[6] = 10;
    EXPECT_EQ(p.a->IsEqual(p.b, 0.5, &msg), 0);
    EXPECT_EQ(msg, CString("螺栓信息不同"));
}

// Asked for the reason, the comparison gives it (the part-number check listed such a pair with an
// empty "()"); asked for none, it shows the error.
TEST(PartCompareJg, MissingBoltGivesFalseWithItsReason)
{
    CompareTower t;
    AnglePair p = SameDirection(t);
    p.a->lsRefList->GetFirst()->pLs = nullptr;
    CString msg;
    EXPECT_EQ(p.a->IsEqual(p.b, 0.5, &msg), 0);
    EXPECT_EQ(msg, "螺栓引用指针遭遇失败,无法比较");
    EXPECT_TRUE(t.ui.Messages().empty());
    EXPECT_EQ(p.a->IsEqual(p.b, 0.5), 0);
    EXPECT_EQ(t.ui.Messages(), std::vector<CString>({ CString("指针遭遇失败") }));
}

TEST(PartCompareJg, CompareJgLsPosWithMissingAndEmptyLists)
{
    CompareTower t;
    AnglePair p = SameDirection(t);
    UCS_STRU u;
    p.a->BuildUCS(u, 2);
    CLsRefList empty1, empty2;
    EXPECT_EQ(CompareJgLsPos(nullptr, &u, nullptr, &u, 0.5), 1);
    EXPECT_EQ(CompareJgLsPos(p.a->lsRefList, &u, nullptr, &u, 0.5), 0);
    EXPECT_EQ(CompareJgLsPos(nullptr, &u, p.a->lsRefList, &u, 0.5), 0);
    EXPECT_EQ(CompareJgLsPos(&empty1, &u, &empty2, &u, 0.5), 1);
    EXPECT_EQ(CompareJgLsPos(p.a->lsRefList, &u, &empty2, &u, 0.5), 0);

    // One bolt of list 2 may partner two bolts of list 1.
    CLsRefList one, two;
    CLsPart* b1 = t.Bolt({ { 45, 0, 100 }, kNX });
    CLsPart* b2 = t.Bolt({ { 45, 0, 100.3 }, kNX });
    CLsPart* b3 = t.Bolt({ { 45, 0, 100 }, kNX });
    CLsPart* b4 = t.Bolt({ { 45, 0, 900 }, kNX });
    one.Append(b1, 0);
    one.Append(b2, 0);
    two.Append(b3, 0);
    two.Append(b4, 0);
    EXPECT_EQ(CompareJgLsPos(&one, &u, &two, &u, 0.5), 1);
    EXPECT_EQ(CompareJgLsPos(&two, &u, &one, &u, 0.5), 0);
}

// ---- plates -----------------------------------------------------------------------------------

// An outline without symmetry: no shift and no mirror image read forwards matches it.
const std::vector<f3dPoint> kOutline = { { 0, 0, 0 }, { 100, 0, 0 }, { 80, 60, 0 }, { 0, 40, 0 } };

struct PlateTower : CompareTower {
    CPlankPart* Plate(
        const std::vector<f3dPoint>& outline, bool turnedOver, const std::vector<f3dPoint>& boltsWorld)
    {
        CPlankPart* p = tower.Plank.Add(true);
        std::strcpy(p->partNo, "P12");
        p->ucs.origin.Set(0, 0, 0);
        p->ucs.axis_x.Set(turnedOver ? -1 : 1, 0, 0);
        p->ucs.axis_y.Set(0, 1, 0);
        p->ucs.axis_z.Set(0, 0, turnedOver ? -1 : 1);
        for (const f3dPoint& v : outline)
            p->vertexList.append(v);
        for (const f3dPoint& b : boltsWorld)
            p->lsRefList->Append(Bolt({ b, { 0, 0, 1 } }), 0);
        return p;
    }
};

// The same plate turned over: its frame mirrors x, so its outline is the mirror image, kept in
// the opposite order (counter-clockwise seen from its own side).
std::vector<f3dPoint> TurnedOver(const std::vector<f3dPoint>& outline)
{
    std::vector<f3dPoint> out;
    for (auto it = outline.rbegin(); it != outline.rend(); ++it)
        out.push_back(f3dPoint(-it->x, it->y, it->z));
    return out;
}

std::vector<f3dPoint> Rotated(const std::vector<f3dPoint>& outline, size_t by)
{
    std::vector<f3dPoint> out;
    for (size_t i = 0; i < outline.size(); ++i)
        out.push_back(outline[(i + by) % outline.size()]);
    return out;
}

const std::vector<f3dPoint> kPlateBolts = { { 30, 20, 0 }, { 60, 25, 0 } };

TEST(PartComparePlank, SameOutlineFromAnotherVertexAndTurnedOver)
{
    PlateTower t;
    CPlankPart* p = t.Plate(kOutline, false, kPlateBolts);
    CPlankPart* shifted = t.Plate(Rotated(kOutline, 2), false, kPlateBolts);
    CPlankPart* over = t.Plate(TurnedOver(kOutline), true, kPlateBolts);
    EXPECT_EQ(p->IsEqual(shifted, 1, 0.5), 0);
    EXPECT_EQ(p->IsEqual(over, 1, 0.5), 0);
    EXPECT_EQ(over->IsEqual(p, 1, 0.5), 0);

    // A bolt moved on the turned-over plate: its bolts no longer match.
    over->lsRefList->GetFirst()->pLs->basePos.y += 3;
    EXPECT_EQ(p->IsEqual(over, 1, 0.5), 2);
    EXPECT_EQ(p->IsEqual(over, 0, 0.5), 0);
}

TEST(PartComparePlank, OutlineCountsAndShapes)
{
    PlateTower t;
    CPlankPart* quad = t.Plate(kOutline, false, {});
    CPlankPart* tri = t.Plate({ { 0, 0, 0 }, { 100, 0, 0 }, { 0, 40, 0 } }, false, {});
    CPlankPart* other = t.Plate({ { 0, 0, 0 }, { 100, 0, 0 }, { 80, 70, 0 }, { 0, 40, 0 } }, false, {});
    CPlankPart* line = t.Plate({ { 0, 0, 0 }, { 100, 0, 0 } }, false, {});
    EXPECT_EQ(quad->IsEqual(tri, 1, 0.5), 1);
    EXPECT_EQ(quad->IsEqual(other, 1, 0.5), 1);
    EXPECT_EQ(line->IsEqual(line, 1, 0.5), 1); // fewer than three vertices
}

TEST(PartComparePlank, OneBoltMoreIsCode2InEitherOrientation)
{
    PlateTower t;
    CPlankPart* p = t.Plate(kOutline, false, kPlateBolts);
    std::vector<f3dPoint> more = kPlateBolts;
    more.push_back({ 50, 10, 0 });
    CPlankPart* same = t.Plate(kOutline, false, more);
    CPlankPart* over = t.Plate(TurnedOver(kOutline), true, more);
    EXPECT_EQ(p->IsEqual(same, 1, 0.5), 2);
    EXPECT_EQ(p->IsEqual(over, 1, 0.5), 2);
}

TEST(PartComparePlank, BentFacesMustAgree)
{
    PlateTower t;
    CPlankPart* p = t.Plate(kOutline, false, {});
    CPlankPart* q = t.Plate(kOutline, false, {});
    for (CPlankPart* x : { p, q })
        x->faceCount = 2;
    p->EditBends().huoQuNorm[0].Set(0, 0.6, 0.8);
    q->EditBends().huoQuNorm[0].Set(0, 0.6, 0.8);
    EXPECT_EQ(p->IsEqual(q, 1, 0.5), 0);
    q->EditBends().huoQuNorm[0].Set(0, -0.6, 0.8); // bent to the other side
    EXPECT_EQ(p->IsEqual(q, 1, 0.5), 1);
    CString msg;
    EXPECT_EQ(p->ComparePlanks(q, 0.5, &msg), 0);
    EXPECT_EQ(msg, CString("{P12}正面比螺栓不同或正反面外形不同"));

    // Three faces listed in the opposite order still match.
    p->faceCount = q->faceCount = 3;
    p->EditBends().huoQuNorm[1].Set(0.6, 0, 0.8);
    q->EditBends().huoQuNorm[0] = p->Bends().huoQuNorm[1];
    q->EditBends().huoQuNorm[1] = p->Bends().huoQuNorm[0];
    EXPECT_EQ(p->IsEqual(q, 1, 0.5), 0);
}

TEST(PartComparePlank, ComparePlanksNamesTheDifferenceWithThePartNumber)
{
    struct Case {
        const char* name;
        void (*change)(CPlankPart& q);
        int result;
        const char* msg;
    };
    const Case cases[] = {
        { "equal", [](CPlankPart&) {}, 1, "" },
        { "thicker", [](CPlankPart& q) { q.thick = 12; }, 0, "{P12}板厚不同" },
        { "material", [](CPlankPart& q) { q.material = 'H'; }, 0, "{P12}材质不同" },
        { "faces", [](CPlankPart& q) { q.faceCount = 2; }, 0, "{P12}火曲面数不同" },
        { "outline", [](CPlankPart& q) { q.vertexList.GetByIndex(2)->y = 70; }, 0,
            "{P12}正面比螺栓不同或正反面外形不同" },
        // a bolt moved: no partner forwards, and this outline read backwards matches nothing
        { "bolt moved", [](CPlankPart& q) { q.lsRefList->GetFirst()->pLs->basePos.x += 5; }, 0,
            "{P12}正面比螺栓不同或正反面外形不同" },
        { "bolt count", [](CPlankPart& q) { q.lsRefList->Append(q.lsRefList->GetFirst()->pLs, 0); }, 0,
            "{P12}螺栓信息不同" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlateTower t;
        CPlankPart* p = t.Plate(kOutline, false, kPlateBolts);
        CPlankPart* q = t.Plate(kOutline, false, kPlateBolts);
        std::strcpy(q->partNo, "Q7");
        c.change(*q);
        CString msg;
        EXPECT_EQ(p->ComparePlanks(q, 0.5, &msg), c.result);
        EXPECT_EQ(msg, CString(c.msg));
        EXPECT_EQ(p->ComparePlanks(q, 0.5), c.result); // no buffer
    }
    PlateTower t;
    CPlankPart* p = t.Plate(kOutline, false, {});
    EXPECT_EQ(p->ComparePlanks(p, 0.5), 1);
}

TEST(PartComparePlank, MissingBoltReachesTheCaller)
{
    PlateTower t;
    CPlankPart* p = t.Plate(kOutline, false, kPlateBolts);
    CPlankPart* q = t.Plate(kOutline, false, kPlateBolts);
    p->lsRefList->GetFirst()->pLs = nullptr;
    EXPECT_THROW(p->IsEqual(q, 1, 0.5), CPtrException);
}

// ---- bent angles ------------------------------------------------------------------------------

TEST(PartCompareBent, SegmentsInStepWithExactBendRadii)
{
    CompareTower t;
    AnglePair s1 = SameDirection(t);
    AnglePair s2 = SameDirection(t);
    AnglePair s3 = SameDirection(t);
    for (CJgPart* jg : { s1.a, s1.b, s2.a, s2.b, s3.a })
        jg->bendRadius = 10.0;
    CHuoQuJgPart* a = t.tower.HuoQuJg.Add(true);
    CHuoQuJgPart* b = t.tower.HuoQuJg.Add(true);
    CHuoQuJgPart* none1 = t.tower.HuoQuJg.Add(true);
    CHuoQuJgPart* none2 = t.tower.HuoQuJg.Add(true);
    a->segList.Append(s1.a);
    a->segList.Append(s2.a);
    b->segList.Append(s1.b);
    b->segList.Append(s2.b);
    EXPECT_EQ(a->IsEqual(b, 0.5), 1);
    EXPECT_EQ(none1->IsEqual(none2, 0.5), 1);
    EXPECT_EQ(a->IsEqual(none1, 0.5), 0);

    b->segList.Append(s3.a); // 2 against 3 segments
    EXPECT_EQ(a->IsEqual(b, 0.5), 0);
    EXPECT_EQ(b->IsEqual(a, 0.5), 0);
    b->segList.DeleteCursor();
    s2.b->bendRadius = 10.0000001;
    EXPECT_EQ(a->IsEqual(b, 0.5), 0);
    s2.b->bendRadius = 10.0;
    s2.b->wingThick = 10;
    EXPECT_EQ(a->IsEqual(b, 0.5), 0);
}

} // namespace
