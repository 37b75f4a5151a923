// The bolts of the other angles that end at a foot node: which angles get them, which shoe plate
// holds them, the angle's offset off the shoe plate, the back-off from the base angle, the bolt
// proposal, the two angle-end dialogs, the bolts with their references, and the shoe plate's
// outline taking the new bolts. A leg square's foot at quadrant 1 (1000, 1000, 3000) with braces
// in its front face y = 1000.
#include "design_fixture.h"

#include "design/foot/foot_design.h"
#include "design/foot/foot_plank_cmd.h"
#include "dialogs/foot/foot_link.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "model/base/bitword.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "geometry/algorithms/ucs_funcs.h"

#include <cmath>

using namespace designtest;

namespace {

class FootJgEndLsTest : public DesignTest {
protected:
    FootJgEndLsTest()
    {
        FootPlankStepDlg() = CFootPlankDlg();
        HoofPlankStepDlg() = CFootPlankDlg();
        t = MakeLegSquare();
        // A brace from the foot up the front face to the other main angle's middle node: its
        // direction from the foot is (-0.8, 0, -0.6), upwards.
        brace = Jg(t.bottom[0], t.mid[1], 90, 8, f3dPoint(0, 1, 0), "SXQ");
    }
    ~FootJgEndLsTest() override
    {
        FootPlankStepDlg().m_pFoot = nullptr;
        HoofPlankStepDlg().m_pFoot = nullptr;
    }
    // The dialogs of the foot itself.
    void AnswerFootDialogs(std::function<void(CFootPlankParaDlg&)> para = {})
    {
        ui.AnswerDialogAs<CFootPlankParaDlg>("CFootPlankParaDlg", IDOK, [para](CFootPlankParaDlg& d) {
            if (para)
                para(d);
        });
        ui.AnswerDialog("CFootPlankDlg", IDOK);
    }
    // The two angle-end dialogs of one ray angle, with what they were filled with kept.
    void AnswerEndDialogs(std::function<void(CJgEndParaDlg&)> para = {}, std::function<void(CJgOddLsDlg&)> odd = {},
        int paraAnswer = IDOK, int oddAnswer = IDOK)
    {
        ui.AnswerDialogAs<CJgEndParaDlg>("CJgEndParaDlg", paraAnswer, [this, para](CJgEndParaDlg& d) {
            shownPara = d;
            if (para)
                para(d);
        });
        if (paraAnswer != IDOK)
            return;
        ui.AnswerDialogAs<CJgOddLsDlg>("CJgOddLsDlg", oddAnswer, [this, odd](CJgOddLsDlg& d) {
            shownOdd = d;
            if (odd)
                odd(d);
        });
    }
    CFootPlank* FootOf(CNode* node) { return tower.Foot.FromHandle(node->GetCurModuleRec()->footHandle); }
    // The bolts the plate references besides those it had before.
    std::vector<CLsPart*> BoltsOf(CPlankPart* plate)
    {
        std::vector<CLsPart*> out;
        for (CLsRef* ref = plate->lsRefList->GetFirst(); ref; ref = plate->lsRefList->GetNext())
            out.push_back(ref->GetLsPtr());
        return out;
    }
    static bool Holds(CJgPart* jg, const CLsPart* bolt)
    {
        for (CLsRef* ref = jg->lsRefList->GetFirst(); ref; ref = jg->lsRefList->GetNext())
            if (ref->GetLsPtr() == bolt)
                return true;
        return false;
    }

    LegSquare t;
    CJgPart* brace = nullptr;
    CJgEndParaDlg shownPara;
    CJgOddLsDlg shownOdd;
};

TEST_F(FootJgEndLsTest, BoltedFootBoltsTheBraceToTheXShoePlate)
{
    AnswerFootDialogs();
    AnswerEndDialogs();
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    CFootPlankDlg& dlg = FootPlankStepDlg();
    CFootPlank* foot = FootOf(t.bottom[0]);
    ASSERT_NE(foot, nullptr);

    // The end parameters offered: the brace's own end record (M20, one row of two bolts), its
    // gauges and size, and the M20 row of the spacing table.
    EXPECT_EQ(shownPara.m_sLsDiameter, CString("20"));
    EXPECT_EQ(shownPara.m_iLsRows, 0);
    EXPECT_EQ(shownPara.m_nLsCount, 2);
    EXPECT_EQ(shownPara.m_sJgGuiGe, CString("L90X8"));
    EXPECT_EQ(shownPara.m_nG, 50);
    EXPECT_EQ(shownPara.m_nG1, 33);
    EXPECT_EQ(shownPara.m_nG2, 64);
    EXPECT_EQ(shownPara.m_nEndSpace, 30);
    EXPECT_EQ(shownPara.m_nLsSpace, 60);
    EXPECT_EQ(shownPara.m_nOuterHoleGap, 25);

    // The proposal: two bolts on gauge 50 at the end distance and one spacing further, ray
    // number 8, grip brace 8 + shoe plate T, depth -8 (the brace's leg faces the work normal).
    const int T = dlg.m_nUpShoeThick;
    ASSERT_GT(T, 0);
    ASSERT_EQ(shownOdd.m_lsList.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const LsPosItem& item = shownOdd.m_lsList[i];
        EXPECT_EQ(item.posMode, 0);
        EXPECT_DOUBLE_EQ(item.lenPos, 30 + 60.0 * i);
        EXPECT_DOUBLE_EQ(item.wingPos, 50);
        EXPECT_EQ(item.rayNo, 8);
        EXPECT_DOUBLE_EQ(item.gripThick, 8 + T);
        EXPECT_DOUBLE_EQ(item.depthOffset, -8);
    }
    EXPECT_EQ(shownOdd.m_sJgGuiGe, CString("L90X8"));

    // Bolted and aligned: the brace keeps its leg in the base angle's leg plane (custom offset 0).
    EXPECT_EQ(brace->StartPosPara().offsetXStyle, 4);
    EXPECT_DOUBLE_EQ(brace->StartPosPara().offsetXDist, 0);
    // The back-off left the brace clear of the base angle, at a multiple of 5 and not above 0.
    EXPECT_LE(brace->startOddment, 0);
    EXPECT_DOUBLE_EQ(std::fmod(brace->startOddment, 5), 0);
    EXPECT_DOUBLE_EQ(brace->startOddment, shownOdd.m_fOddment);

    // The bolts: ray bit 8, on the brace's start, their normal along the work normal (0, 1, 0),
    // on the shoe plate of the face y = 1000. The foot's X axis runs along world -y here, so that
    // is the foot's Y shoe plate (whole, the cut axis being X), the one that also holds the base
    // angle's bolts of that leg; the X shoe plate's pieces hold none of them.
    EXPECT_NEAR(foot->ucs.axis_x.y, -1, 1e-9);
    CPlankPart* shoe = dlg.m_pUpShoePlank[3];
    ASSERT_NE(shoe, nullptr);
    for (CPlankPart* other : { dlg.m_pUpShoePlank[0], dlg.m_pUpShoePlank[1] })
        for (CLsPart* bolt : BoltsOf(other))
            EXPECT_FALSE(Holds(brace, bolt));
    std::vector<CLsPart*> braceBolts;
    for (CLsPart* bolt : BoltsOf(shoe))
        if (Holds(brace, bolt))
            braceBolts.push_back(bolt);
    ASSERT_EQ(braceBolts.size(), 2u);
    const double odd = brace->startOddment;
    const f3dPoint a(-0.8, 0, -0.6);
    for (size_t i = 0; i < 2; ++i) {
        CLsPart* bolt = braceBolts[i];
        EXPECT_EQ(bolt->rayNoWord, NumToBit(8));
        EXPECT_EQ(bolt->PosDesign().posStyle, LS_POS_JG_END);
        EXPECT_EQ(bolt->PosDesign().datumJg1Handle, brace->handle);
        EXPECT_EQ(bolt->PosDesign().direction, 0);
        EXPECT_DOUBLE_EQ(bolt->PosDesign().lenOffset, 30 + 60.0 * i);
        EXPECT_DOUBLE_EQ(bolt->PosDesign().wingOffset, 50);
        EXPECT_DOUBLE_EQ(bolt->PosDesign().normOffset, -8);
        EXPECT_NEAR(bolt->GetWorkNorm().y, 1, 1e-9);
        EXPECT_EQ(bolt->NormDesign().direction, 0);
        // Base point: end point + a (l - O) + w g + n depth; the brace's X leg runs from the ridge
        // at right angles to its axis in the face, w = (0.6, 0, -0.8) or its opposite.
        const f3dPoint p = bolt->GetBasePoint();
        const f3dPoint along = brace->GetStartPos() + a * (30 + 60.0 * i - odd) + f3dPoint(0, -8, 0);
        EXPECT_NEAR(std::hypot(p.x - along.x, p.z - along.z), 50, 1e-6);
        EXPECT_NEAR(p.y, along.y, 1e-6);
        EXPECT_GT(bolt->throughThick, 0);
    }
    // The shoe plate's outline takes the two corners one end distance (30) beyond the last bolt
    // (90 from the brace's end) and beside the outer gauges (50 -+ 30).
    const f3dPoint w = brace->GetWingVecX();
    for (double lateral : { 50.0 - 30, 50.0 + 30 }) {
        f3dPoint corner = brace->GetStartPos() + a * (30 + 90 - odd) + w * lateral;
        coord_trans(corner, shoe->ucs, 0);
        bool found = false;
        for (f3dPoint* v = shoe->vertexList.GetFirst(); v; v = shoe->vertexList.GetNext())
            found |= std::hypot(v->x - corner.x, v->y - corner.y) < 1e-6;
        EXPECT_TRUE(found) << lateral;
    }
}

// Only angles that rise from the foot or fall below it towards a base angle get end bolts: not the
// base angle, not a horizontal member (its direction within 0.03 of the base plane), not one whose
// layer's second letter is H, not one below a foot without a lower base angle.
TEST_F(FootJgEndLsTest, OnlyInclinedNonHorizontalRayAnglesWithTheirBaseAngleAreBolted)
{
    CNode* side = Node(1000, -1000, 3000 - 50, "LZ1"); // direction z within 0.03 of the plane
    CNode* below = Node(-1000, 1000, 4500, "LZ1");
    const struct {
        CNode* far;
        const char* layer;
    } others[] = { { side, "SXQ" }, { t.mid[3], "SHQ" }, { below, "SXQ" } };
    for (const auto& o : others)
        Jg(t.bottom[0], o.far, 63, 6, f3dPoint(0, 1, 0), o.layer);
    AnswerFootDialogs();
    AnswerEndDialogs();
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    EXPECT_EQ(ui.EventsOf(UIEvent::dialog).size(), 2u + 2u); // the foot's two, the brace's two
    EXPECT_EQ(ui.PendingAnswers(), 0u);
}

TEST_F(FootJgEndLsTest, TwoRowsAlternateTheGaugesAndRayNumbers)
{
    AnswerFootDialogs();
    AnswerEndDialogs([](CJgEndParaDlg& d) {
        d.m_iLsRows = 1;
        d.m_nLsCount = 4;
        d.m_nLsSpace = 100;
        d.m_iArrange = 0;
    });
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    const struct {
        double len, gauge;
        int ray;
    } expected[] = { { 30, 33, 8 }, { 80, 64, 9 }, { 130, 33, 8 }, { 180, 64, 9 } };
    ASSERT_EQ(shownOdd.m_lsList.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(shownOdd.m_lsList[i].lenPos, expected[i].len) << i;
        EXPECT_DOUBLE_EQ(shownOdd.m_lsList[i].wingPos, expected[i].gauge) << i;
        EXPECT_EQ(shownOdd.m_lsList[i].rayNo, expected[i].ray) << i;
    }
    int onBrace = 0;
    for (CLsRef* ref = brace->lsRefList->GetFirst(); ref; ref = brace->lsRefList->GetNext())
        ++onBrace;
    EXPECT_EQ(onBrace, 4);
}

TEST_F(FootJgEndLsTest, OneRowWithArrangementOneStartsHalfASpacingOn)
{
    AnswerFootDialogs();
    AnswerEndDialogs([](CJgEndParaDlg& d) {
        d.m_nLsCount = 3;
        d.m_iArrange = 1;
        d.m_bFirstLsOnBase = 1;
    });
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    ASSERT_EQ(shownOdd.m_lsList.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(shownOdd.m_lsList[i].lenPos, 30 + 30 + 60.0 * i) << i;
    // The first oddment tested with "首螺栓放于基准点" is the end distance itself.
    EXPECT_LE(shownOdd.m_fOddment, 30);
}

// A cancel in either dialog ends the ray-angle bolts there: the angle in the dialog gets no bolts,
// a later angle is not touched, and the foot is still designed.
TEST_F(FootJgEndLsTest, CancelInEitherDialogLeavesLaterAnglesUntouched)
{
    for (int cancelOdd : { 0, 1 }) {
        SCOPED_TRACE(cancelOdd);
        FootPlankStepDlg() = CFootPlankDlg();
        t.bottom[0]->GetCurModuleRec()->footHandle = 0;
        tower.Foot.Empty();
        tower.Plank.Empty();
        tower.Ls.Empty();
        for (CJgPart& jg : tower.Jg)
            jg.lsRefList->Empty();
        CJgPart* later = Jg(t.bottom[0], t.mid[3], 63, 6, f3dPoint(1, 0, 0), "SXZ");
        const int laterStyle = later->StartPosPara().offsetYStyle;
        AnswerFootDialogs();
        if (cancelOdd)
            AnswerEndDialogs({}, {}, IDOK, IDCANCEL);
        else
            AnswerEndDialogs({}, {}, IDCANCEL);
        ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
        EXPECT_EQ(brace->lsRefList->GetNodeNum(), 0);
        EXPECT_EQ(later->lsRefList->GetNodeNum(), 0);
        EXPECT_EQ(later->StartPosPara().offsetYStyle, laterStyle);
        EXPECT_EQ(ui.PendingAnswers(), 0u);
        tower.DelRodPart(later->handle);
    }
}

// The offset off the shoe plate's face and the bolt's depth and grip by the connection and by
// whether the brace's leg faces the work normal (0, 1, 0); T the upper shoe thickness 12.
TEST_F(FootJgEndLsTest, OffsetDepthAndGripFollowTheConnectionAndTheLegFacing)
{
    const struct {
        int welded;
        double normY; // the brace's X-leg normal
        double offset, depth, grip;
    } rows[] = {
        { 0, 1, 0, -8, 20 },
        { 0, -1, -12, -12, 20 },
        { 1, 1, -12, -8, 20 },
        { 1, -1, 0, -12, 20 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.welded << " " << row.normY);
        FootPlankStepDlg() = CFootPlankDlg();
        tower.Foot.Empty();
        tower.Plank.Empty();
        tower.Ls.Empty();
        for (CJgPart& jg : tower.Jg)
            jg.lsRefList->Empty();
        t.bottom[0]->GetCurModuleRec()->footHandle = 0;
        brace->SetWingNormX(f3dPoint(0, row.normY, 0), 1);
        AnswerFootDialogs([&row](CFootPlankParaDlg& d) {
            d.m_iJgShoeLink = row.welded;
            d.m_nUpShoeThick = 12;
        });
        if (row.welded)
            ui.AnswerInput(CString("300"), "输入上侧基准材角钢楞线的钢板包容长度");
        AnswerEndDialogs();
        ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
        EXPECT_EQ(brace->StartPosPara().offsetXStyle, 4);
        EXPECT_DOUBLE_EQ(brace->StartPosPara().offsetXDist, row.offset);
        ASSERT_FALSE(shownOdd.m_lsList.empty());
        EXPECT_DOUBLE_EQ(shownOdd.m_lsList[0].depthOffset, row.depth);
        EXPECT_DOUBLE_EQ(shownOdd.m_lsList[0].gripThick, row.grip);
        EXPECT_EQ(brace->lsRefList->GetNodeNum(), 2);
    }
}

// On a hoof plate a brace falling below the foot leans on the lower base angle and takes the lower
// shoe thickness.
TEST_F(FootJgEndLsTest, LowerBraceTakesTheLowerShoeThickness)
{
    CNode* under = Node(1000, 1000, 4500, "LZ1");
    CJgPart* lowerLeg = Jg(t.bottom[0], under, 125, 10, f3dPoint(0, 1, 0), "LZ1");
    CNode* low = Node(-1000, 1000, 4500, "LZ1");
    tower.DelRodPart(brace->handle);
    brace = Jg(t.bottom[0], low, 90, 8, f3dPoint(0, -1, 0), "SXQ");
    AnswerFootDialogs([](CFootPlankParaDlg& d) {
        d.m_nUpShoeThick = 12;
        d.m_nDownShoeThick = 16;
    });
    AnswerEndDialogs();
    ASSERT_EQ(DesignHoofPlankStep(ctx, t.bottom[0], t.leg[0], lowerLeg), 1);
    ASSERT_FALSE(shownOdd.m_lsList.empty());
    EXPECT_DOUBLE_EQ(brace->StartPosPara().offsetXDist, -16);
    EXPECT_DOUBLE_EQ(shownOdd.m_lsList[0].depthOffset, -16);
    EXPECT_DOUBLE_EQ(shownOdd.m_lsList[0].gripThick, 8 + 16);
    CPlankPart* shoe = HoofPlankStepDlg().m_pDownShoePlank[3];
    ASSERT_NE(shoe, nullptr);
    for (CLsRef* ref = brace->lsRefList->GetFirst(); ref; ref = brace->lsRefList->GetNext())
        EXPECT_NE(shoe->lsRefList->FromHandle(ref->GetLsPtr()->handle), nullptr);
}

// A bolt edited into the gauge-line mode sits where the base angle's gauge line crosses the brace's;
// with its ray gauge beyond the brace's leg it is held by the shoe plate and the base angle only,
// and its item is measured again on the brace. The base angle's second line (g2 = 90 on a leg of
// 125) is taken: its first line (g = 60) carries the shoe-plate bolts, and at 60 the crossing
// would come within a bolt's diameter of one of them.
TEST_F(FootJgEndLsTest, GaugeLineBoltOutsideTheBraceLegIsNotOnTheBrace)
{
    AnswerFootDialogs();
    AnswerEndDialogs({}, [](CJgOddLsDlg& d) {
        d.m_lsList.resize(1);
        d.m_lsList[0].posMode = 1;
        d.m_lsList[0].lenPos = 90;
        d.m_lsList[0].wingPos = 120;
    });
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    EXPECT_EQ(brace->lsRefList->GetNodeNum(), 0);
    CPlankPart* shoe = FootPlankStepDlg().m_pUpShoePlank[3];
    CLsPart* crossing = nullptr;
    for (CLsPart& bolt : tower.Ls)
        if (bolt.PosDesign().posStyle == LS_POS_JG_CROSS)
            crossing = &bolt;
    ASSERT_NE(crossing, nullptr);
    EXPECT_EQ(crossing->PosDesign().datumJg1Handle, t.leg[0]->handle);
    EXPECT_EQ(crossing->PosDesign().datumJg2Handle, brace->handle);
    EXPECT_EQ(crossing->PosDesign().datumNodeHandle, t.bottom[0]->handle);
    EXPECT_DOUBLE_EQ(crossing->PosDesign().gauge1, 90);
    EXPECT_DOUBLE_EQ(crossing->PosDesign().gauge2, 120);
    EXPECT_NE(shoe->lsRefList->FromHandle(crossing->handle), nullptr);
    // On the base angle's gauge line: 90 from its ridge x = 1000 along its X leg (towards -x).
    EXPECT_NEAR(crossing->GetBasePoint().x, 1000 - 90, 1e-6);
    EXPECT_EQ(Holds(t.leg[0], crossing), t.leg[0]->IsLsInWing(crossing) != 0);
}

} // namespace

namespace {

// The front pieces of the shoe plates go through the plate designer's outline clean-up: their
// corners come out in order round the piece and convex, bolted or welded.
class FootShoeFrontTest : public FootJgEndLsTest { };

bool Convex(CPlankPart* plate)
{
    std::vector<f3dPoint> v;
    for (f3dPoint* p = plate->vertexList.GetFirst(); p; p = plate->vertexList.GetNext())
        v.push_back(*p);
    if (v.size() < 3)
        return false;
    int sign = 0;
    for (size_t i = 0; i < v.size(); ++i) {
        const f3dPoint& a = v[i];
        const f3dPoint& b = v[(i + 1) % v.size()];
        const f3dPoint& c = v[(i + 2) % v.size()];
        const double cross = (b.x - a.x) * (c.y - b.y) - (b.y - a.y) * (c.x - b.x);
        if (std::fabs(cross) < 1e-9)
            return false; // a vertex on a straight edge would have been dropped
        const int s = cross > 0 ? 1 : -1;
        if (sign && s != sign)
            return false;
        sign = s;
    }
    return true;
}

TEST_F(FootShoeFrontTest, FrontPiecesAreConvex)
{
    tower.DelRodPart(brace->handle);
    for (int welded : { 0, 1 }) {
        SCOPED_TRACE(welded);
        FootPlankStepDlg() = CFootPlankDlg();
        t.bottom[0]->GetCurModuleRec()->footHandle = 0;
        tower.Foot.Empty();
        AnswerFootDialogs([welded](CFootPlankParaDlg& d) { d.m_iJgShoeLink = welded; });
        if (welded)
            ui.AnswerInput(CString("300"), "输入上侧基准材角钢楞线的钢板包容长度");
        ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
        int fronts = 0;
        for (CPlankPart* front : { FootPlankStepDlg().m_pUpShoePlank[0], FootPlankStepDlg().m_pUpShoePlank[2] }) {
            if (!front)
                continue;
            ++fronts;
            EXPECT_TRUE(Convex(front));
        }
        EXPECT_EQ(fronts, welded ? 2 : 1);
    }
}

} // namespace

namespace {

// A brace running up beside the base angle's leg never clears it: the back-off stops past 1000 mm
// with the message, and the foot, which cannot be designed, is taken away again.
TEST_F(FootJgEndLsTest, BraceThatNeverClearsTheBaseAngleFailsTheFoot)
{
    tower.DelRodPart(brace->handle);
    CNode* high = Node(1000 - 40, 1000, 0, "LZ1");
    brace = Jg(t.bottom[0], high, 63, 6, f3dPoint(0, 1, 0), "SXQ");
    AnswerFootDialogs();
    ui.AnswerDialog("CJgEndParaDlg", IDOK); // the bolt dialog is never reached
    EXPECT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("正负头超出极限，设计失败"));
    EXPECT_EQ(tower.Foot.GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(t.bottom[0]->GetCurModuleRec()->footHandle, 0u);
}

} // namespace
