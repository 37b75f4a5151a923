// CJgPart end position design: ridge styles, base styles, offsets, datum-angle recursion and failures.
#include "jgpart_endpos_fixture.h"

#include "model/parts/datum/datumitems.h"
#include "model/library/library_lookup.h"

#include <cmath>
#include <numbers>

namespace {

using jgendtest::ExpectPoint;
using jgendtest::JgEndTower;
using jgendtest::P;

constexpr double kDeg = std::numbers::pi / 180;

// Sets the library gauges of a width (the row must exist).
void SetLibraryRow(double width, uint16_t g, uint16_t g1, uint16_t g2, uint16_t g3)
{
    for (int i = 0; i < JgZhunJuTbl.rowCount; ++i) {
        JgZhunJuRow& row = JgZhunJuTbl.rows[i];
        if (std::fabs(row.wingWide - width) < 0.5) {
            row.g = g;
            row.g1 = g1;
            row.g2 = g2;
            row.g3 = g3;
            return;
        }
    }
    FAIL() << "no row for width " << width;
}

class JgEndPos : public JgEndTower {
protected:
    // A vertical angle A from its start node N at the origin to M at (0, 0, 1000): X leg extends
    // +x (normal -y), Y leg extends +y (normal -x); both nodes on A itself; library gauges.
    void MakeVertical(double legAngleDeg = 90)
    {
        N = AddNode(P(0, 0, 0));
        M = AddNode(P(0, 0, 1000));
        const double a = legAngleDeg * kDeg;
        // normY at (180 - legAngle) from normX: the legs open by legAngle.
        const double between = std::numbers::pi - a;
        A = AddJg(P(5, 5, 5), P(0, 0, 1000), P(0, -1, 0), P(-std::sin(between), -std::cos(between), 0), N, M);
        A->endPos = P(5, 5, 1005); // keep the stored ridge vertical
        OwnNodes(A);
        A->useOwnGauge = 0;
    }

    // Puts the stored ridge back to the vertical line through (5, 5) and the right-angled
    // normals, so that a design after an earlier one sees the same leg directions (the normal
    // getters square the stored normals to the ridge as it stands).
    void ResetRidge()
    {
        A->startPos = P(5, 5, 5);
        A->endPos = P(5, 5, 1005);
        A->normX = P(0, -1, 0);
        A->normY = P(-1, 0, 0);
    }

    CNode* N = nullptr;
    CNode* M = nullptr;
    CJgPart* A = nullptr;
};

TEST_F(JgEndPos, NodeBaseRightAngleOffsetsSquareToTheLegs)
{
    SetLibraryRow(100, 40, 0, 0, 0);
    MakeVertical();
    A->gaugeX[0] = 7; // overwritten from the library
    A->CalStartPos();
    // node - vecY * 40 + normY * 40 with vecY = (0, 1, 0), normY = (-1, 0, 0)
    ExpectPoint(A->startPos, P(-40, -40, 0));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(A->gaugeX[i], i == 0 ? 40 : 0);
        EXPECT_EQ(A->gaugeY[i], i == 0 ? 40 : 0);
    }
    EXPECT_EQ(A->startCalculated, 1);
    // The end is designed the same way on its own node.
    ResetRidge();
    A->CalEndPos();
    ExpectPoint(A->endPos, P(-40, -40, 1000));
    EXPECT_EQ(A->endCalculated, 1);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgEndPos, EndOnTheDatumRidgeAndOnALine)
{
    CJgPart* D = AddDatumD();
    MakeVertical();
    // The end node lies on D, which passes at z = 1000 here.
    D->startNode->pos = P(-1000, 0, 1000);
    D->endNode->pos = P(1000, 0, 1000);
    M->fatherJgHandle = D->handle;
    A->EditEndPosPara().basePosStyle = 1;
    A->CalEndPos();
    ExpectPoint(D->startPos, P(-1000, 0, 1000));
    ExpectPoint(A->endPos, P(-50, -50, 1000));

    // Ridge style 2 at the end: the line through D's start and end, plane through the node.
    A->SetEndPosPara(CJgPosPara());
    A->EditEndPosPara().ridgeStyle = JG_RIDGE_LINE_FLAT;
    A->EditEndPosPara().lineStartJgHandle = D->handle;
    A->EditEndPosPara().lineEndJgHandle = D->handle;
    A->EditEndPosPara().lineEndJgEnd = 1;
    A->EditEndPosPara().flatPlaneNorm = P(1, 0, 0);
    M->pos = P(321, 0, 1000);
    ResetRidge();
    A->ClearCalFlags();
    A->CalEndPos();
    ExpectPoint(A->endPos, P(321, 0, 1000));
    EXPECT_TRUE(ui.Messages().empty());
}

// A bent angle as the end node's father stands by its segment nearest to the node: the end lands
// on D's ridge as with D itself.
TEST_F(JgEndPos, ABentDatumAngleStandsByItsSegmentAtTheNode)
{
    CJgPart* D = AddDatumD();
    CJgPart* far = AddJg(P(5000, 0, 0), P(6000, 0, 0), P(0, 0, -1), P(0, -1, 0), AddNode(P(5000, 0, 0)),
        AddNode(P(6000, 0, 0)));
    OwnNodes(far);
    CHuoQuJgPart* bent = tower.HuoQuJg.Add(true);
    bent->segList.Append(far);
    bent->segList.Append(D);
    MakeVertical();
    D->startNode->pos = P(-1000, 0, 1000);
    D->endNode->pos = P(1000, 0, 1000);
    M->fatherJgHandle = bent->handle;
    A->EditEndPosPara().basePosStyle = 1;
    A->CalEndPos();
    ExpectPoint(A->endPos, P(-50, -50, 1000));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgEndPos, EndFlatPushPlaneThroughTheStartBasePoint)
{
    struct Case {
        int flatPlaneBase;
        f3dPoint base;
    };
    // Plane x = const through the end node (123, 40, 1000), or through the start's base point,
    // the start node at the origin.
    const Case cases[] = { { 0, P(123, 0, 1000) }, { 1, P(0, 0, 1000) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flatPlaneBase);
        CJgPart* D = AddDatumD();
        D->startNode->pos = P(-1000, 0, 1000);
        D->endNode->pos = P(1000, 0, 1000);
        MakeVertical();
        M->pos = P(123, 40, 1000);
        M->fatherJgHandle = D->handle;
        A->EditEndPosPara().basePosStyle = 4;
        A->EditEndPosPara().flatPlaneBase = c.flatPlaneBase;
        A->EditEndPosPara().flatPlaneNorm = P(1, 0, 0);
        A->CalEndPos();
        ExpectPoint(A->endPos, c.base + P(-50, -50, 0));
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgEndPos, PlainOffsetMovesAlongBothLegs)
{
    SetLibraryRow(100, 40, 0, 0, 0);
    MakeVertical();
    A->EditStartPosPara().plainOffset = 1;
    A->CalStartPos();
    // node - vecY * 40 - vecX * 40
    ExpectPoint(A->startPos, P(-40, -40, 0));
    A->EditStartPosPara().offsetXStyle = 4;
    A->EditStartPosPara().offsetXDist = 15;
    ResetRidge();
    A->ClearCalFlags();
    A->CalStartPos();
    ExpectPoint(A->startPos, P(-40, -15, 0));
}

TEST_F(JgEndPos, LegsAtHundredDegrees)
{
    SetLibraryRow(100, 40, 0, 0, 0);
    MakeVertical(100);
    const f3dPoint vecY = A->GetWingVecY();
    const f3dPoint normY = A->GetWingNormY();
    A->CalStartPos();
    const double theta = 100 * kDeg;
    const double oYs = (40 - std::cos(theta) * 40) / std::sin(theta);
    ExpectPoint(A->startPos, P(0, 0, 0) - vecY * 40 + normY * oYs);
    // The leg angle in the numbers: normY = (-sin 80, -cos 80, 0), vecY = (-cos 80, sin 80, 0).
    ExpectPoint(normY, P(-std::sin(80 * kDeg), -std::cos(80 * kDeg), 0), 1e-9);
    ExpectPoint(vecY, P(-std::cos(80 * kDeg), std::sin(80 * kDeg), 0), 1e-9);
}

TEST_F(JgEndPos, OffsetStylesTakeTheOtherLegsGauges)
{
    MakeVertical();
    A->useOwnGauge = 1;
    const int32_t gx[4] = { 11, 12, 13, 14 };
    const int32_t gy[4] = { 21, 22, 23, 24 };
    std::copy(gx, gx + 4, A->gaugeX);
    std::copy(gy, gy + 4, A->gaugeY);
    A->EditStartPosPara().plainOffset = 1;
    struct Case {
        int xStyle, yStyle;
        double oX, oY;
    };
    const Case cases[] = {
        { 0, 0, 21, 11 },
        { 1, 2, 22, 13 },
        { 3, 1, 24, 12 },
        { 4, 4, 5.5, 6.5 },
    };
    for (const Case& c : cases) {
        A->EditStartPosPara().offsetXStyle = c.xStyle;
        A->EditStartPosPara().offsetYStyle = c.yStyle;
        A->EditStartPosPara().offsetXDist = 5.5;
        A->EditStartPosPara().offsetYDist = 6.5;
        ResetRidge();
        A->ClearCalFlags();
        A->CalStartPos();
        // plain: node - vecY * oX - vecX * oY; own gauges stay
        ExpectPoint(A->startPos, P(-c.oY, -c.oX, 0));
        EXPECT_EQ(A->gaugeX[1], 12);
    }
}

TEST_F(JgEndPos, FlatPushOfTheNode)
{
    MakeVertical();
    // Ridge slanted in x: the flat-push plane z = 0 through the node.
    A->startPos = P(-100, 0, -100);
    A->endPos = P(900, 0, 900);
    A->normX = P(0, -1, 0);
    A->normY = P(-1, 0, 1);
    A->useOwnGauge = 1;
    A->gaugeX[0] = 30;
    A->gaugeY[0] = 30;
    A->EditStartPosPara().baseToRidgeStyle = 1;
    const f3dPoint X = A->GetDatumPosWingXByFlatPush(N, P(0, 0, 1), nullptr);
    const f3dPoint Y = A->GetDatumPosWingYByFlatPush(N, P(0, 0, 1), nullptr);
    const f3dPoint Z = A->GetDatumPosBerByFlatPush(N, P(0, 0, 1), nullptr);
    A->CalStartPos();
    ExpectPoint(A->startPos, N->pos + (Z - X) + (Z - Y));
    // The crossing of the ridge with the node's plane: (0, 0, 0) on the old ridge.
    ExpectPoint(Z, P(0, 0, 0));
}

TEST_F(JgEndPos, RidgeStyleThreeKeepsThePointButMarks)
{
    MakeVertical();
    A->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
    A->EditEndPosPara().ridgeStyle = 7; // any other value counts the same
    A->isModified = 0;
    tower.SetModified(0);
    A->CalPosition();
    ExpectPoint(A->startPos, P(5, 5, 5));
    ExpectPoint(A->endPos, P(5, 5, 1005));
    EXPECT_EQ(A->startCalculated, 1);
    EXPECT_EQ(A->endCalculated, 1);
    EXPECT_EQ(A->isModified, 1);
    EXPECT_EQ(tower.IsModified(), 1);
}

TEST_F(JgEndPos, EndsThatAreNotDesigned)
{
    MakeVertical();
    struct Case {
        const char* name;
        void (*prepare)(CJgPart*, CNode*);
    };
    const Case cases[] = {
        { "locked", [](CJgPart* jg, CNode*) { jg->startLocked = 1; } },
        { "no node", [](CJgPart* jg, CNode*) { jg->startNode = nullptr; } },
        { "father none", [](CJgPart*, CNode* n) { n->fatherJgHandle = 0; } },
        { "father below 0x20", [](CJgPart*, CNode* n) { n->fatherJgHandle = 0x1F; } },
        { "father negative", [](CJgPart*, CNode* n) { n->fatherJgHandle = 0x80000020u; } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        A->startLocked = 0;
        A->startNode = N;
        N->fatherJgHandle = A->handle;
        A->ClearCalFlags();
        A->isModified = 0;
        c.prepare(A, N);
        A->CalStartPos();
        ExpectPoint(A->startPos, P(5, 5, 5));
        EXPECT_EQ(A->startCalculated, 0);
        EXPECT_EQ(A->isModified, 0);
    }
}

TEST_F(JgEndPos, OnceACycleAndTheEndMarksOnlyWhenItDesigns)
{
    MakeVertical();
    A->CalStartPos();
    const f3dPoint first = A->startPos;
    N->pos = P(100, 0, 0);
    A->CalStartPos();
    ExpectPoint(A->startPos, first);
    A->CalEndPos();
    // A second start call marks the angle again, a second end call does not.
    A->isModified = 0;
    A->CalStartPos();
    EXPECT_EQ(A->isModified, 1);
    A->isModified = 0;
    A->CalEndPos();
    EXPECT_EQ(A->isModified, 0);
    ResetRidge();
    A->ClearCalFlags();
    A->CalStartPos();
    ExpectPoint(A->startPos, first + P(100, 0, 0));
}

TEST_F(JgEndPos, MissingGaugeRowIsShownByTheStartAndThrownByTheEnd)
{
    MakeVertical();
    A->wingWide = 33;
    A->wingThick = 3;
    CString thrown;
    try {
        A->CalPosition();
        ADD_FAILURE() << "no throw";
    } catch (const CString& text) {
        thrown = text;
    }
    const CString expected = "33X3规格的角钢在准距库中找不到,位置计算失败!";
    EXPECT_EQ(thrown, expected);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], expected);
    ExpectPoint(A->startPos, P(5, 5, 5));
    ExpectPoint(A->endPos, P(5, 5, 1005));
    EXPECT_EQ(A->startCalculated, 1);
    EXPECT_EQ(A->endCalculated, 1);
}

TEST_F(JgEndPos, BaseOnDatumRidgeRedesignsTheDatumAngleFirst)
{
    CJgPart* D = AddDatumD();
    MakeVertical();
    N->fatherJgHandle = D->handle;
    // D's stored ridge lies 77 mm above its nodes; its redesign brings it back onto them.
    D->startPos = P(-1000, 0, 77);
    D->endPos = P(1000, 0, 77);
    A->EditStartPosPara().basePosStyle = 1;
    A->CalStartPos();
    ExpectPoint(D->startPos, P(-1000, 0, 0));
    ExpectPoint(D->endPos, P(1000, 0, 0));
    EXPECT_EQ(D->startCalculated, 1);
    EXPECT_EQ(D->endCalculated, 1);
    // On another angle the offsets are plain: the leg whose normal faces the plane of the two
    // members (normal -y) offsets along normX, the other along -vecX: (0, -50, 0) + (-50, 0, 0).
    ExpectPoint(A->startPos, P(-50, -50, 0));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgEndPos, BaseStylesOnTheDatumAngle)
{
    struct Case {
        int style;
        int flatPlaneBase;
        f3dPoint nodePos;
        f3dPoint base; // expected base point on D
    };
    // D: X-leg gauge line at y = 60, Y-leg gauge line at z = 70; flat push on the plane x = const.
    const Case cases[] = {
        { 1, 0, P(30, 0, 0), P(30, 0, 0) }, { 2, 0, P(30, 0, 0), P(30, 60, 0) },
        { 3, 0, P(30, 0, 0), P(30, 0, 70) }, { 4, 0, P(123, 40, 0), P(123, 0, 0) },
        { 5, 0, P(123, 40, 0), P(123, 60, 0) }, { 6, 0, P(123, 40, 0), P(123, 0, 70) },
        { 4, 1, P(123, 40, 0), P(0, 0, 0) }, // plane through the other end's base point (0, 0, 1000)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style * 10 + c.flatPlaneBase);
        CJgPart* D = AddDatumD();
        MakeVertical();
        N->pos = c.nodePos;
        N->fatherJgHandle = D->handle;
        A->EditStartPosPara().basePosStyle = c.style;
        A->EditStartPosPara().flatPlaneBase = c.flatPlaneBase;
        A->EditStartPosPara().flatPlaneNorm = P(1, 0, 0);
        A->CalStartPos();
        ExpectPoint(A->startPos, c.base + P(-50, -50, 0));
    }
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgEndPos, DatumAngleFailuresAreShownAndKeepThePoint)
{
    struct Case {
        int end;
        int style;
        bool self; // datum angle is the angle itself (else missing)
        const char* message; // %X takes the angle's handle
    };
    const Case cases[] = {
        { 0, 1, false, "找不到角钢始端搭接位置基准角钢!" },
        { 0, 6, false, "找不到角钢始端搭接位置基准角钢!" },
        { 0, 7, false, "找不到角钢0X%X始端基点定位基准角钢!" },
        { 0, 14, false, "找不到角钢0X%X始端基点定位基准角钢!" },
        { 1, 2, false, "找不到角钢终端搭接位置基准角钢!" },
        { 1, 13, false, "找不到角钢终端搭接位置基准角钢!" },
        { 0, 2, true, "基点定位基准角钢即角钢本身,位置设计参数有误,请重新设计0X%X角钢始端位置!" },
        { 1, 9, true, "基点定位基准角钢即角钢本身,位置设计参数有误,请重新设计0X%X角钢终端位置!" },
    };
    MakeVertical();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ui.ClearEvents();
        CNode* node = c.end == 0 ? N : M;
        CJgPosPara& para = c.end == 0 ? A->EditStartPosPara() : A->EditEndPosPara();
        para = CJgPosPara();
        para.basePosStyle = c.style;
        node->fatherJgHandle = c.self ? A->handle : 0x7777; // no such rod
        A->ClearCalFlags();
        if (c.end == 0)
            A->CalStartPos();
        else
            A->CalEndPos();
        CString expected;
        expected.Format(c.message, A->handle);
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.Messages()[0], expected);
        ExpectPoint(c.end == 0 ? A->startPos : A->endPos, c.end == 0 ? P(5, 5, 5) : P(5, 5, 1005));
        EXPECT_EQ(c.end == 0 ? A->startCalculated : A->endCalculated, 1);
        node->fatherJgHandle = A->handle;
    }
}

TEST_F(JgEndPos, MissingFatherAngleOfTheNodeIsAMissingObject)
{
    CJgPart* D = AddDatumD();
    MakeVertical();
    N->fatherJgHandle = 0x7777;
    A->EditStartPosPara().basePosStyle = 15;
    A->EditStartPosPara().datumJgHandle = D->handle;
    A->EditStartPosPara().specBasePos = P(1, 2, 3);
    A->CalStartPos();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], CString("指针遭遇失败"));
    ExpectPoint(A->startPos, P(5, 5, 5));
}

TEST_F(JgEndPos, GivenBasePointAndDatumPoint)
{
    MakeVertical();
    A->useOwnGauge = 1; // zero offsets: the ridge point is the base point
    A->EditStartPosPara().basePosStyle = 15;
    A->EditStartPosPara().specBasePos = P(1, 2, 3);
    A->EditStartPosPara().baseOnDatumPoint = 1;
    A->EditStartPosPara().datumPointHandle = 0x7777; // names no datum point
    A->CalStartPos();
    ExpectPoint(A->startPos, P(1, 2, 3));

    CDatumPoint* point = tower.DatumPoint.Add(true);
    point->pos = P(7, 8, 9); // typed in
    A->EditStartPosPara().datumPointHandle = point->handle;
    A->ClearCalFlags();
    A->CalStartPos();
    ExpectPoint(A->startPos, P(7, 8, 9));
}

class JgEndLine : public JgEndPos {
protected:
    void SetUp() override
    {
        JgEndPos::SetUp();
        MakeVertical();
        L1 = AddJg(P(0, 0, 0), P(0, 0, -500), P(0, -1, 0), P(-1, 0, 0));
        L2 = AddJg(P(1000, 0, -500), P(1000, 0, 0), P(0, -1, 0), P(-1, 0, 0));
        A->EditStartPosPara().lineStartJgHandle = L1->handle;
        A->EditStartPosPara().lineStartJgEnd = 0;
        A->EditStartPosPara().lineEndJgHandle = L2->handle;
        A->EditStartPosPara().lineEndJgEnd = 1;
    }
    CJgPart* L1 = nullptr;
    CJgPart* L2 = nullptr;
};

TEST_F(JgEndLine, ProjectionAndFlatPushOntoTheLine)
{
    N->pos = P(500, 300, 0);
    A->EditStartPosPara().ridgeStyle = JG_RIDGE_LINE_PROJ;
    A->CalStartPos();
    ExpectPoint(A->startPos, P(500, 0, 0));

    N->pos = P(250, 300, 7);
    A->EditStartPosPara().ridgeStyle = JG_RIDGE_LINE_FLAT;
    A->EditStartPosPara().flatPlaneNorm = P(1, 0, 0);
    A->ClearCalFlags();
    A->CalStartPos();
    ExpectPoint(A->startPos, P(250, 0, 0));

    // A line parallel to the plane keeps the point.
    A->EditStartPosPara().flatPlaneNorm = P(0, 1, 0);
    A->ClearCalFlags();
    A->CalStartPos();
    ExpectPoint(A->startPos, P(250, 0, 0));
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(JgEndLine, LineOffsetsAlongTheLegs)
{
    N->pos = P(500, 300, 0);
    A->EditStartPosPara().ridgeStyle = JG_RIDGE_LINE_PROJ;
    A->EditStartPosPara().lineStartOffsetX = 10;
    A->EditStartPosPara().lineEndOffsetX = 10;
    A->EditStartPosPara().lineStartOffsetY = 20;
    A->EditStartPosPara().lineEndOffsetY = 20;
    A->CalStartPos();
    // 90 degree legs: each point moves by normX * 10 - vecX * 20 = (0, -10, 0) + (-20, 0, 0).
    ExpectPoint(A->startPos, P(500, -10, 0));
}

TEST_F(JgEndLine, LineDatumEndsAreDesignedFirst)
{
    // L1's start is designed onto its own node before its point is read.
    CNode* l1Node = AddNode(P(0, 0, 40));
    L1->startNode = l1Node;
    OwnNodes(L1);
    N->pos = P(500, 300, 0);
    A->EditStartPosPara().ridgeStyle = JG_RIDGE_LINE_PROJ;
    A->CalStartPos();
    EXPECT_EQ(L1->startCalculated, 1);
    ExpectPoint(L1->startPos, P(0, 0, 40));
    // foot of (500, 300, 0) on the line (0, 0, 40) - (1000, 0, 0)
    const f3dPoint u = (P(1000, 0, -40)).normalized();
    const f3dPoint foot = P(0, 0, 40) + u * ((P(500, 300, -40)) * u);
    ExpectPoint(A->startPos, foot);
}

TEST_F(JgEndLine, MissingLineDatumAngle)
{
    A->EditStartPosPara().ridgeStyle = JG_RIDGE_LINE_FLAT;
    A->EditStartPosPara().lineEndJgHandle = 0x7777;
    A->CalStartPos();
    CString expected;
    expected.Format("0X%X角钢丢失位置基准角钢", A->handle);
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], expected);
    ExpectPoint(A->startPos, P(5, 5, 5));
}

} // namespace
