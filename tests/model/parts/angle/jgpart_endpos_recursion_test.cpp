// CJgPart end position design: datum angles in a circle, nested failures, bend-line base points and
// CopyProperty.
#include "jgpart_endpos_fixture.h"

#include <cmath>
#include <cstring>

namespace {

using jgendtest::ExpectPoint;
using jgendtest::JgEndTower;
using jgendtest::P;

class JgEndRecursion : public JgEndTower {
protected:
    // An angle from node a to node b (both its own), ridge stored 3 mm off, normals for a ridge
    // along z; the start is designed onto the datum angle's ridge (base style 1).
    CJgPart* Ray(const f3dPoint& a, const f3dPoint& b)
    {
        CNode* na = AddNode(a);
        CNode* nb = AddNode(b);
        CJgPart* jg = AddJg(a + P(3, 3, 3), b + P(3, 3, 3), P(0, -1, 0), P(-1, 0, 0), na, nb);
        OwnNodes(jg);
        jg->EditStartPosPara().basePosStyle = 1;
        jg->EditEndPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
        return jg;
    }
    int CircleMessages() const
    {
        int n = 0;
        for (const CString& m : ui.Messages())
            n += m.Find("循环") >= 0 ? 1 : 0;
        return n;
    }
};

TEST_F(JgEndRecursion, TwoAnglesThatAreEachOthersDatumStopWithOneMessage)
{
    CJgPart* A = Ray(P(0, 0, 0), P(0, 0, 1000));
    CJgPart* B = Ray(P(0, 0, 0), P(0, 0, -1000));
    A->EditStartPosPara().datumJgHandle = B->handle;
    B->EditStartPosPara().datumJgHandle = A->handle;
    A->CalPosition();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(CircleMessages(), 1);
    ExpectPoint(A->startPos, P(3, 3, 3));
    ExpectPoint(B->startPos, P(3, 3, 3));
    EXPECT_EQ(A->startCalculated, 1);
    // The design can run again later and stops the same way.
    A->ClearCalFlags();
    A->CalPosition();
    EXPECT_EQ(CircleMessages(), 2);
    ExpectPoint(A->startPos, P(3, 3, 3));
}

TEST_F(JgEndRecursion, ThreeAngleCircleThroughBothEnds)
{
    CJgPart* A = Ray(P(0, 0, 0), P(0, 0, 1000));
    CJgPart* B = Ray(P(0, 0, 0), P(0, 0, -1000));
    CJgPart* C = Ray(P(0, 0, 0), P(0, 0, 500));
    A->EditStartPosPara().datumJgHandle = B->handle;
    // B reaches C through its end, C reaches A through its start.
    B->EditStartPosPara().ridgeStyle = JG_RIDGE_SPECIFIED;
    B->SetEndPosPara(A->StartPosPara());
    B->EditEndPosPara().datumJgHandle = C->handle;
    C->EditStartPosPara().datumJgHandle = A->handle;
    A->CalPosition();
    EXPECT_EQ(CircleMessages(), 1);
    ExpectPoint(A->startPos, P(3, 3, 3));
    ExpectPoint(B->endPos, P(3, 3, -997));
    ExpectPoint(C->startPos, P(3, 3, 3));
}

TEST_F(JgEndRecursion, ADatumChainWithoutACircleIsDesigned)
{
    // C <- B <- A: each start on the previous angle's ridge.
    CJgPart* C = Ray(P(0, 0, 0), P(1000, 0, 0));
    C->normX = P(0, 0, -1);
    C->normY = P(0, -1, 0);
    C->EditStartPosPara().basePosStyle = 0;
    CJgPart* B = Ray(P(0, 0, 0), P(0, 1000, 0));
    B->normX = P(0, 0, -1);
    B->normY = P(1, 0, 0);
    B->EditStartPosPara().datumJgHandle = C->handle;
    CJgPart* A = Ray(P(0, 0, 0), P(0, 0, 1000));
    A->EditStartPosPara().datumJgHandle = B->handle;
    A->CalPosition();
    EXPECT_TRUE(ui.Messages().empty());
    ExpectPoint(C->startPos, P(0, 0, 0));
    EXPECT_EQ(B->startCalculated, 1);
    EXPECT_EQ(C->startCalculated, 1);
    EXPECT_NE(A->startPos, P(3, 3, 3));
}

TEST_F(JgEndRecursion, ALineDatumThatRespectsTheFlagsIsNoCircle)
{
    // A's end lies on the line through B's start; B's start is on A's ridge (base style 1). The
    // redesign of A from inside B ends at B's set flag, so nothing loops.
    CJgPart* A = Ray(P(0, 0, 0), P(0, 0, 1000));
    A->EditStartPosPara().basePosStyle = 0;
    CJgPart* B = Ray(P(0, 0, 500), P(0, 0, 1500));
    B->startNode->fatherJgHandle = A->handle;
    B->EditStartPosPara().datumJgHandle = A->handle;
    CJgPart* L = AddJg(P(0, 0, 2000), P(0, 0, 3000), P(0, -1, 0), P(-1, 0, 0));
    A->EditEndPosPara().ridgeStyle = JG_RIDGE_LINE_PROJ;
    A->EditEndPosPara().lineStartJgHandle = B->handle;
    A->EditEndPosPara().lineStartJgEnd = 0;
    A->EditEndPosPara().lineEndJgHandle = L->handle;
    A->EditEndPosPara().lineEndJgEnd = 1;
    A->CalEndPos();
    EXPECT_EQ(CircleMessages(), 0);
    EXPECT_EQ(B->startCalculated, 1);
}

TEST_F(JgEndRecursion, NestedGaugeFailureEndsTheOuterDesign)
{
    CJgPart* D = Ray(P(-1000, 0, 0), P(1000, 0, 0));
    D->normX = P(0, 0, -1);
    D->normY = P(0, -1, 0);
    D->EditStartPosPara().basePosStyle = 0;
    D->wingWide = 33;
    D->wingThick = 3;
    CJgPart* A = Ray(P(0, 0, 0), P(0, 0, 1000));
    A->startNode->fatherJgHandle = D->handle;
    A->CalStartPos();
    // D's start shows the message, D's end throws it, and A's design shows what reached it.
    const CString text = "33X3规格的角钢在准距库中找不到,位置计算失败!";
    ASSERT_EQ(ui.Messages().size(), 2u);
    EXPECT_EQ(ui.Messages()[0], text);
    EXPECT_EQ(ui.Messages()[1], text);
    ExpectPoint(A->startPos, P(3, 3, 3));
}

class JgEndBend : public JgEndTower {
protected:
    // D along x (X leg in z = 0 towards +y, g 60; Y leg towards +z, g 70); the ray A leaves the
    // node N at the origin on D up and over the X leg's edge, towards (0, 1000, 1000).
    void SetUp() override
    {
        JgEndTower::SetUp();
        D = AddDatumD();
        N = AddNode(P(0, 0, 0), D->handle);
        M = AddNode(P(0, 1000, 1000));
        const f3dPoint n = P(0, -1, 1).normalized();
        A = AddJg(P(0, 0, 0), P(0, 1000, 1000), n, P(-1, 0, 0), N, M);
        M->fatherJgHandle = A->handle;
    }

    CJgPart* D = nullptr;
    CNode* N = nullptr;
    CNode* M = nullptr;
    CJgPart* A = nullptr;
};

TEST_F(JgEndBend, OffsetGaugeLineLiesBesideTheBendLine)
{
    // The bend line is the outer edge of D's X leg (y = 100, z = 0) for code 13 and of its Y leg
    // (y = 0, z = 100) for code 14; the base point lies 60 mm from it towards A's run.
    const double r = 60 / std::sqrt(2.0);
    struct Case {
        int style;
        f3dPoint expected;
    };
    const Case cases[] = { { 13, P(0, 100 + r, r) }, { 14, P(0, r, 100 + r) } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        A->EditStartPosPara().basePosStyle = c.style;
        A->EditStartPosPara().offsetGauge = 60;
        A->startPos = P(0, 0, 0);
        A->endPos = P(0, 1000, 1000);
        A->ClearCalFlags();
        A->CalStartPos();
        EXPECT_TRUE(ui.Messages().empty());
        ExpectPoint(A->startPos, c.expected);
    }
}

TEST_F(JgEndBend, GaugeLineTurnedOntoTheLegMeetsTheBendLine)
{
    struct Case {
        int style;
        f3dPoint expected;
    };
    // On D's X leg (8, 11) the bend line is the leg's outer edge y = 100; A's line turned onto
    // that leg crosses it above the node. The ridge codes (7, 10) pick the leg by the plane of
    // the two members, which lies at 45 degrees to both: the tie goes to the Y leg, whose edge
    // z = 100 the Y-leg codes (9, 12) use as well.
    const Case cases[] = {
        { 7, P(0, 0, 100) },
        { 8, P(0, 100, 0) },
        { 9, P(0, 0, 100) },
        { 10, P(0, 0, 100) },
        { 11, P(0, 100, 0) },
        { 12, P(0, 0, 100) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        ui.ClearEvents();
        A->EditStartPosPara().basePosStyle = c.style;
        A->EditStartPosPara().flatPlaneNorm = P(1, 0, 0);
        A->startPos = P(0, 0, 0);
        A->endPos = P(0, 1000, 1000);
        A->ClearCalFlags();
        A->CalStartPos();
        EXPECT_TRUE(ui.Messages().empty());
        ExpectPoint(A->startPos, c.expected);
    }
}

TEST_F(JgEndBend, WorkLegGivenByTheRecord)
{
    A->EditStartPosPara().basePosStyle = 8;
    A->EditStartPosPara().bendWorkWing = 2; // Y leg although the code lies on the X leg
    A->CalStartPos();
    // The line from (0, 60, 0) turned onto the Y leg crosses its edge z = 100 at x = 0.
    ExpectPoint(A->startPos, P(0, 0, 100));
}

TEST_F(JgEndBend, BendGapAndNormalOffsetMoveTheBendLine)
{
    A->EditStartPosPara().basePosStyle = 13;
    A->EditStartPosPara().offsetGauge = 0;
    A->EditStartPosPara().bendGap = 10;
    A->CalStartPos();
    ExpectPoint(A->startPos, P(0, 110, 0));
    A->EditStartPosPara().baseNormOffset = 4; // along D's X-leg normal (0, 0, -1)
    A->ClearCalFlags();
    A->CalStartPos();
    ExpectPoint(A->startPos, P(0, 110, -4));
}

TEST_F(JgEndBend, WrongBendDatumAngle)
{
    // A touches the bend datum angle at neither end.
    CJgPart* H = AddDatumD();
    A->EditStartPosPara().basePosStyle = 8;
    A->EditStartPosPara().bendDatumJgHandle = H->handle;
    A->CalStartPos();
    ASSERT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(ui.Messages()[0], CString("选择了错误的火曲基准角钢,数据输入错误!"));
    ExpectPoint(A->startPos, P(0, 0, 0));
}

TEST(JgEndCopyProperty, TakesSizeLayerLinksAndDesignChoices)
{
    CTower tower;
    CJgPart* S = tower.Jg.Add(true);
    CJgPart* T = tower.Jg.Add(true);
    S->SetWidth(125);
    S->SetThick(8);
    std::strcpy(S->layer, "sz1");
    S->startLink.lsCount = 5;
    S->MidLink().lsCount = 9;
    S->EditStartPosPara().ridgeStyle = 1;
    S->EditStartPosPara().basePosStyle = 5; // flat push, X leg
    S->EditStartPosPara().baseToRidgeStyle = 1;
    S->EditStartPosPara().flatPlaneBase = 1;
    S->EditStartPosPara().specBasePos = P(1, 2, 3);
    S->EditStartPosPara().flatPlaneNorm = P(0, 1, 0);
    S->EditEndPosPara().ridgeStyle = 2;
    S->segNo = 4;
    S->material = 'H';
    S->nominalSize = 2.5;
    S->cfgWord = 6;
    T->EditStartPosPara().basePosStyle = 3; // projection, Y leg: becomes flat push, Y leg
    T->endLocked = 1;
    T->mirXHandle = S->handle; // paired by the X axis: y negated
    T->CopyProperty(*S);
    EXPECT_DOUBLE_EQ(T->wingWide, 125);
    EXPECT_DOUBLE_EQ(T->wingThick, 8);
    EXPECT_STREQ(T->layer, "SZ1");
    EXPECT_STREQ(S->layer, "sz1"); // the source is not touched
    EXPECT_EQ(T->startLink.lsCount, 5);
    EXPECT_EQ(T->MidLink().lsCount, 2);
    EXPECT_EQ(T->StartPosPara().ridgeStyle, 1);
    EXPECT_EQ(T->StartPosPara().basePosStyle, 6);
    EXPECT_EQ(T->StartPosPara().baseToRidgeStyle, 1);
    EXPECT_EQ(T->StartPosPara().flatPlaneBase, 1);
    ExpectPoint(T->StartPosPara().specBasePos, P(1, -2, 3));
    ExpectPoint(T->StartPosPara().flatPlaneNorm, P(0, -1, 0));
    EXPECT_EQ(T->EndPosPara().ridgeStyle, 0); // locked end
    EXPECT_EQ(T->segNo, 4);
    EXPECT_EQ(T->material, 'H');
    EXPECT_DOUBLE_EQ(T->nominalSize, 2.5);
    EXPECT_EQ(T->cfgWord, 6u);
    EXPECT_EQ(T->isModified, 1);

    // Not a mirror partner: the mirror-dependent points stay.
    CJgPart* U = tower.Jg.Add(true);
    U->CopyProperty(*S);
    ExpectPoint(U->StartPosPara().specBasePos, P(0, 0, 0));
    ExpectPoint(U->StartPosPara().flatPlaneNorm, P(0, 0, 1));
}

} // namespace
