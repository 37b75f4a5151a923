// The foot-plate and hoof-plate commands on a leg square: pick sorting and refusals, the dialogs'
// first-opening defaults, anchor holes with symmetry, cancel, one foot per node, the designed
// parts (base plate, anchor bolts, shoe plates and their bolts, ribs), deletion with the bolts the
// design made, and the preview's zoom.
#include "design_fixture.h"
#include "detail_check.h"

#include "design/foot/foot_design.h"
#include "design/foot/foot_plank_cmd.h"
#include "dialogs/foot/foot_link.h"
#include "dialogs/foot/foot_plank_dlg.h"
#include "dialogs/props/plank_dlgs.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/bolt/lsref.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"

#include <cmath>
#include <numbers>

using namespace designtest;

namespace {

class FootPlankCmdTest : public DesignTest {
protected:
    FootPlankCmdTest()
    {
        FootPlankStepDlg() = CFootPlankDlg();
        HoofPlankStepDlg() = CFootPlankDlg();
        t = MakeLegSquare();
        // A hoof node: the leg continues below the foot of quadrant 1.
        below = Node(1000, 1000, 4500, "LZ1");
        lowerLeg = Jg(t.bottom[0], below, 125, 10, f3dPoint(0, 1, 0), "LZ1");
    }
    ~FootPlankCmdTest() override
    {
        FootPlankStepDlg().m_pFoot = nullptr;
        HoofPlankStepDlg().m_pFoot = nullptr;
    }

    // The parameter dialog (first opening) and the foot-plate dialog answered.
    void AnswerDialogs(int answer = IDOK, std::function<void(CFootPlankParaDlg&)> para = {})
    {
        ui.AnswerDialogAs<CFootPlankParaDlg>("CFootPlankParaDlg", IDOK, [para](CFootPlankParaDlg& d) {
            if (para)
                para(d);
        });
        ui.AnswerDialog("CFootPlankDlg", answer);
    }
    CFootPlank* FootOf(CNode* node)
    {
        return tower.Foot.FromHandle(node->GetCurModuleRec()->footHandle);
    }
    int PlateCount(CFootPlank* foot)
    {
        int n = 0;
        for (CPlankPart* p = foot->GetFirstPlank(); p; p = foot->GetNextPlank())
            ++n;
        return n;
    }

    LegSquare t;
    CNode* below = nullptr;
    CJgPart* lowerLeg = nullptr;
};

TEST_F(FootPlankCmdTest, FirstOpeningOffersTheDefaultsAndKeepsTheChosenMaterials)
{
    CFootPlankParaDlg seen;
    ui.AnswerDialogAs<CFootPlankParaDlg>("CFootPlankParaDlg", IDOK, [&seen](CFootPlankParaDlg& d) {
        seen = d;
        d.m_iBaseMaterial = 0;
        d.m_iShoeMaterial = 0;
    });
    ui.AnswerDialog("CFootPlankDlg", IDOK);
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    EXPECT_EQ(seen.m_nA, 30);
    EXPECT_EQ(seen.m_nB, 30);
    EXPECT_EQ(seen.m_nUpC, 25);
    EXPECT_EQ(seen.m_nDownC, 25);
    EXPECT_EQ(seen.m_nBaseWidth, 580);
    EXPECT_EQ(seen.m_nBaseThick, 30);
    EXPECT_EQ(seen.m_nBaseLsSpace, 170);
    EXPECT_EQ(seen.m_nUpShoeThick, 10); // the leg thickness of the base angle
    EXPECT_EQ(seen.m_iBaseMaterial, 1); // "Q345" before any choice
    EXPECT_EQ(seen.m_iShoeMaterial, 1);
    EXPECT_EQ(seen.m_bTwoBaseJg, 0);
    EXPECT_EQ(FootPlankStepDlg().m_cBaseMaterial, 'S');
    // The next foot of the step offers what the last one chose.
    ui.AnswerDialogAs<CFootPlankParaDlg>("CFootPlankParaDlg", IDOK, [&seen](CFootPlankParaDlg& d) { seen = d; });
    ui.AnswerDialog("CFootPlankDlg", IDOK);
    ASSERT_EQ(DesignFootPlankStep(ctx, t.leg[1], t.bottom[1]), 1);
    EXPECT_EQ(seen.m_iBaseMaterial, 0);
    EXPECT_EQ(seen.m_iShoeMaterial, 0);
}

TEST_F(FootPlankCmdTest, PicksAreSortedAndWrongPicksRefused)
{
    EXPECT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.bottom[1]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件,请选择一个节点!"));
    EXPECT_EQ(DesignFootPlankStep(ctx, t.leg[0], t.leg[1]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("所选主材角钢与节点不匹配"));
    EXPECT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[1]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("所选主材角钢与节点不匹配"));
    EXPECT_EQ(DesignHoofPlankStep(ctx, t.leg[0], lowerLeg, t.leg[1]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("选择了错误的塔构件,请选择一个节点!"));
    EXPECT_EQ(tower.Foot.GetNodeNum(), 0);
    // Angle first, node second: the same foot as the other order.
    AnswerDialogs();
    ASSERT_EQ(DesignFootPlankStep(ctx, t.leg[0], t.bottom[0]), 1);
    CFootPlank* foot = FootOf(t.bottom[0]);
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(foot->baseJgHandle, t.leg[0]->handle);
    EXPECT_EQ(foot->secondJgHandle, 0u);
    EXPECT_EQ(foot->baseNodeHandle, t.bottom[0]->handle);
    EXPECT_EQ(view.modified, 1);
}

TEST_F(FootPlankCmdTest, CancelLeavesNoFootAndSaysSo)
{
    AnswerDialogs(IDCANCEL);
    EXPECT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("设计中断！"));
    EXPECT_EQ(tower.Foot.GetNodeNum(), 0);
    EXPECT_EQ(t.bottom[0]->GetCurModuleRec()->footHandle, 0u);
    // The hoof step says nothing.
    ui.ClearEvents();
    AnswerDialogs(IDCANCEL);
    EXPECT_EQ(DesignHoofPlankStep(ctx, t.bottom[0], t.leg[0], lowerLeg), 0);
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_EQ(tower.Foot.GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(t.bottom[0]->GetCurModuleRec()->footHandle, 0u);
}

TEST_F(FootPlankCmdTest, OneFootPerNodeForBothStepsUntilItIsDeleted)
{
    AnswerDialogs();
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    const uint32_t first = t.bottom[0]->GetCurModuleRec()->footHandle;
    EXPECT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此节点已设计塔脚板！不能重复设计！"));
    // The hoof step refuses it too: a second foot would leave the first without its node link.
    EXPECT_EQ(DesignHoofPlankStep(ctx, t.bottom[0], t.leg[0], lowerLeg), 0);
    EXPECT_EQ(ui.LastMessage(), CString("此节点已设计塔脚板！不能重复设计！"));
    EXPECT_EQ(tower.Foot.GetNodeNum(), 1);
    EXPECT_EQ(t.bottom[0]->GetCurModuleRec()->footHandle, first);
    EXPECT_EQ(DeleteFootPlankStep(ctx, t.bottom[0]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("成功删除此处底脚板"));
    EXPECT_EQ(tower.Foot.GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0); // the shoe-plate bolts went with their foot
    AnswerDialogs();
    EXPECT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    // Deleting at a node without a foot says nothing.
    ui.ClearEvents();
    EXPECT_EQ(DeleteFootPlankStep(ctx, t.bottom[1]), 0);
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(FootPlankCmdTest, AnchorHolesWithSymmetry)
{
    CFootPlankDlg dlg;
    struct Case {
        int sym;
        double x, y;
        std::vector<std::pair<double, double>> expected;
    };
    const double s = 170;
    const double r = s * std::numbers::sqrt2;
    const std::vector<Case> cases = {
        { 2, 100, -100, { { 100, -100 }, { -100, 100 } } },
        { 4, s, s, { { r * std::cos(std::numbers::pi / 4), r * std::sin(std::numbers::pi / 4) },
                       { r * std::cos(3 * std::numbers::pi / 4), r * std::sin(3 * std::numbers::pi / 4) },
                       { r * std::cos(5 * std::numbers::pi / 4), r * std::sin(5 * std::numbers::pi / 4) },
                       { r * std::cos(7 * std::numbers::pi / 4), r * std::sin(7 * std::numbers::pi / 4) } } },
        { 0, 100, 100, {} },
    };
    for (const Case& c : cases) {
        dlg.m_listAnchorLs.clear();
        ui.AnswerDialogAs<CAddBoltHoleDlg>("CAddBoltHoleDlg", IDOK, [&c](CAddBoltHoleDlg& d) {
            d.m_nSymIndex = c.sym;
            d.m_fX = c.x;
            d.m_fY = c.y;
            d.m_fHoleD = 26.5;
            d.m_sDiameter = "24";
        });
        dlg.OnAddAnchorLs();
        ASSERT_EQ(dlg.m_listAnchorLs.size(), c.expected.size()) << c.sym;
        for (size_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_NEAR(dlg.m_listAnchorLs[i].pos.x, c.expected[i].first, 1e-6) << c.sym << " " << i;
            EXPECT_NEAR(dlg.m_listAnchorLs[i].pos.y, c.expected[i].second, 1e-6) << c.sym << " " << i;
            EXPECT_EQ(dlg.m_listAnchorLs[i].lsD, 24);
            EXPECT_EQ(dlg.m_listAnchorLs[i].holeD, 26); // truncated when added
        }
    }
    // A modification keeps the typed hole diameter; a long size text keeps the old diameter.
    dlg.m_listAnchorLs.assign(1, ANCHOR_LS_STRU { 24, 26, f3dPoint(100, 100, 0) });
    ui.AnswerDialogAs<CAddBoltHoleDlg>("CAddBoltHoleDlg", IDOK, [](CAddBoltHoleDlg& d) {
        EXPECT_EQ(d.m_sCaption, CString("修改底脚螺栓"));
        EXPECT_EQ(d.m_bSymEditable, 0);
        d.m_fHoleD = 26.5;
        d.m_fX = 150;
        d.m_sDiameter = "2400";
    });
    dlg.ModifyAnchorLs(dlg.m_listAnchorLs[0]);
    EXPECT_EQ(dlg.m_listAnchorLs[0].holeD, 26.5);
    EXPECT_EQ(dlg.m_listAnchorLs[0].pos.x, 150);
    EXPECT_EQ(dlg.m_listAnchorLs[0].lsD, 24);
    EXPECT_EQ(ui.LastMessage(), CString("错误的螺栓规格,可能是输入字符串太长"));
}

TEST_F(FootPlankCmdTest, BoltedFootMakesBasePlateAnchorBoltsShoePlatesAndTheirBolts)
{
    CFootPlankDlg& dlg = FootPlankStepDlg();
    for (int i = 0; i < 4; ++i) {
        const double a = std::numbers::pi / 4 + i * std::numbers::pi / 2;
        dlg.m_listAnchorLs.push_back(ANCHOR_LS_STRU { 42, 55, f3dPoint(240 * std::cos(a), 240 * std::sin(a), 0) });
    }
    AnswerDialogs();
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    CFootPlank* foot = FootOf(t.bottom[0]);
    ASSERT_NE(foot, nullptr);
    // Base plate, X front and back pieces, one whole Y plate (cut axis X).
    EXPECT_EQ(PlateCount(foot), 4);
    EXPECT_EQ(dlg.m_pUpShoePlank[2], nullptr);
    ASSERT_NE(dlg.m_pUpShoePlank[0], nullptr);
    CPlankPart* base = foot->GetFirstPlank();
    EXPECT_EQ(base->GetThick(), 30);
    EXPECT_EQ(base->vertexList.GetNodeNum(), 4);
    ASSERT_EQ(base->lsRefList->GetNodeNum(), 4);
    for (CLsRef* ref = base->lsRefList->GetFirst(); ref; ref = base->lsRefList->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        EXPECT_EQ(bolt->GetDiameter(), 42);
        EXPECT_NEAR(bolt->holeDIncrement, 13, 1e-9);
        EXPECT_NEAR(bolt->GetWorkNorm().z, -1, 1e-9);
        f3dPoint local = bolt->GetBasePoint();
        coord_trans(local, foot->ucs, 0);
        EXPECT_NEAR(local.z, 0, 1e-6);
        EXPECT_NEAR(std::hypot(local.x, local.y), 240, 1e-6);
    }
    // The leg's end connection holds two M20 bolts in one row: one bolt a leg for each, all in
    // the tower besides the four anchor bolts.
    EXPECT_EQ(tower.Ls.GetNodeNum(), 4 + 4);
    // The shoe plates count their bolts (they were counted by no part), the anchor bolts by none.
    EXPECT_EQ(BoltsNotCountedOnce(), std::vector<uint32_t> {});
    // The oddment stops the nearest leg tip C = 25 short of the plate: the angle stands square.
    EXPECT_NEAR(t.leg[0]->endOddment, -25, 1e-9);
    for (CPlankPart* p = foot->GetFirstPlank(); p; p = foot->GetNextPlank())
        for (f3dPoint* v = p->vertexList.GetFirst(); v; v = p->vertexList.GetNext())
            EXPECT_EQ(v->feature, 1);
    // Redesigning the foot replaces its parts and the bolts they held.
    dlg.m_pFoot = foot;
    ASSERT_EQ(DesignFootPlank(ctx, dlg), 1);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 4 + 4);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 4);
}

// Each shoe-plate bolt passes the leg (10) and its shoe plate (10): its grip is 20 and its size
// the library's for that grip. A detailer finds nothing wrong with the bolts of the foot.
TEST_F(FootPlankCmdTest, ShoePlateBoltsGripTheLegAndTheShoePlate)
{
    // The leg as rolled angles are: its Y leg stands out from the X leg's outer face.
    t.leg[0]->SetWingNormY(t.leg[0]->normX ^ (t.leg[0]->GetEndPos() - t.leg[0]->GetStartPos()), 1);
    CFootPlankDlg& dlg = FootPlankStepDlg();
    for (double x : { -200.0, 200.0 })
        for (double y : { -200.0, 200.0 })
            dlg.m_listAnchorLs.push_back(ANCHOR_LS_STRU { 42, 55, f3dPoint(x, y, 0) });
    AnswerDialogs();
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    int shoeBolts = 0, anchors = 0;
    for (CLsPart& bolt : tower.Ls) {
        if (bolt.GetDiameter() == 42) {
            ++anchors;
            EXPECT_EQ(bolt.throughThick, 30);
            EXPECT_EQ(bolt.footAnchor, 1); // left out of the bolt rows of the tables
            continue;
        }
        ++shoeBolts;
        EXPECT_EQ(bolt.footAnchor, 0);
        EXPECT_EQ(bolt.throughThick, 20) << std::hex << bolt.handle;
        EXPECT_GE(bolt.GetLength(), 20 + 10);
        EXPECT_EQ(bolt.refCount, 3); // its own count, the leg and one shoe plate
    }
    EXPECT_EQ(anchors, 4);
    EXPECT_EQ(shoeBolts, 4);
    for (const std::string& finding : detailcheck::Check(tower))
        ADD_FAILURE() << finding;
}

TEST_F(FootPlankCmdTest, WeldedFootCutsBothShoePlatesAndAsksTheWrapLength)
{
    AnswerDialogs(IDOK, [](CFootPlankParaDlg& d) { d.m_iJgShoeLink = 1; });
    ui.AnswerInput(CString("300"), "输入上侧基准材角钢楞线的钢板包容长度");
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    CFootPlank* foot = FootOf(t.bottom[0]);
    EXPECT_EQ(FootJgShoeLink(*foot), 1);
    EXPECT_EQ(PlateCount(foot), 5);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0); // welded: no shoe-plate bolts
}

TEST_F(FootPlankCmdTest, HoofPlateHasShoePlatesAboveAndBelow)
{
    AnswerDialogs(IDOK, [](CFootPlankParaDlg& d) { EXPECT_EQ(d.m_bTwoBaseJg, 1); });
    ASSERT_EQ(DesignHoofPlankStep(ctx, lowerLeg, t.bottom[0], t.leg[0]), 1);
    CFootPlank* foot = FootOf(t.bottom[0]);
    ASSERT_NE(foot, nullptr);
    EXPECT_EQ(PlateCount(foot), 1 + 3 + 3);
    EXPECT_NE(HoofPlankStepDlg().m_pDownShoePlank[0], nullptr);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 8);
}

TEST_F(FootPlankCmdTest, TwoAnglesOnOneSideAreRefusedAndLeaveNothing)
{
    CJgPart* second = Jg(t.bottom[0], t.mid[0], 125, 10, f3dPoint(0, 1, 0), "LZ1");
    AnswerDialogs();
    EXPECT_EQ(DesignHoofPlankStep(ctx, t.bottom[0], t.leg[0], second), 0);
    EXPECT_EQ(ui.LastMessage(), CString("两根基准角钢都处于同一侧,数据错误!"));
    EXPECT_EQ(tower.Foot.GetNodeNum(), 0);
    EXPECT_EQ(tower.Plank.GetNodeNum(), 0);
    EXPECT_EQ(tower.Ls.GetNodeNum(), 0);
    EXPECT_EQ(t.bottom[0]->GetCurModuleRec()->footHandle, 0u);
}

TEST_F(FootPlankCmdTest, RibsEndOnTheShoePlateAndALowRibNeedsALowerAngle)
{
    CFootPlankDlg& dlg = FootPlankStepDlg();
    RIB_PLANK_STRU rib;
    rib.start.Set(-250, 60);
    rib.iDirection = 0;
    rib.nThick = 12;
    rib.nHeight = 200;
    rib.nA = 40;
    rib.nB = 30;
    dlg.m_listRibPlank.push_back(rib);
    AnswerDialogs();
    ASSERT_EQ(DesignFootPlankStep(ctx, t.bottom[0], t.leg[0]), 1);
    CFootPlank* foot = FootOf(t.bottom[0]);
    EXPECT_EQ(PlateCount(foot), 5);
    CPlankPart* ribPlate = nullptr;
    for (CPlankPart* p = foot->GetFirstPlank(); p; p = foot->GetNextPlank())
        ribPlate = p;
    ASSERT_EQ(ribPlate->vertexList.GetNodeNum(), 5);
    EXPECT_EQ(ribPlate->GetThick(), 12);
    // The rib below the plate of a foot with one upper angle has no shoe plate to end on.
    dlg.m_listRibPlank[0].nHeight = -150;
    AnswerDialogs();
    EXPECT_EQ(DesignFootPlankStep(ctx, t.bottom[1], t.leg[1]), 0);
    EXPECT_EQ(ui.LastMessage(), CString("底板下方的肋板没有下侧基准角钢的靴板可依,不能设计!"));
    EXPECT_EQ(FootOf(t.bottom[1]), nullptr);
    EXPECT_EQ(tower.Foot.GetNodeNum(), 1);
}

TEST_F(FootPlankCmdTest, PreviewDrawsThePlanAndZoomStaysPositive)
{
    CFootPlankDlg dlg;
    CFootPlank* foot = tower.Foot.Add(true);
    foot->baseJgHandle = t.leg[0]->handle;
    foot->baseNodeHandle = t.bottom[0]->handle;
    dlg.m_pFoot = foot;
    dlg.m_nUpShoeThick = 10;
    ASSERT_EQ(foot->DesignUcs(), 1);
    dlg.RebuildPreview();
    EXPECT_EQ(dlg.m_drawBuf.rects.size(), 1u);
    EXPECT_EQ(dlg.m_drawBuf.lines.size(), 6u + 8u); // section and two shoe strips
    for (const f3dLine& l : dlg.m_drawBuf.lines)
        EXPECT_EQ(l.pen.style, 0);
    dlg.SetPreviewFrame({ 0, 0, 400, 400 });
    double x = 0, y = 0;
    dlg.FootToPixel(f3dPoint(290, 290, 0), x, y);
    EXPECT_NEAR(x, 200 + 290 * 0.45, 1e-9);
    EXPECT_NEAR(y, 200 - 290 * 0.45, 1e-9); // y upwards on the screen
    // A long zoom drag downwards stops at a small positive scale.
    dlg.m_iOperMode = 1;
    dlg.OnLButtonDown(200, 100);
    EXPECT_TRUE(dlg.OnMouseMove(200, 400));
    EXPECT_GT(dlg.m_fScale, 0);
    EXPECT_EQ(dlg.m_fScale, CFootPlankDlg::kMinScale);
    dlg.OnLButtonUp(200, 400);
    // Pan moves the origin; a right click goes back to idle.
    dlg.m_iOperMode = 0;
    dlg.OnLButtonDown(100, 100);
    dlg.OnMouseMove(130, 90);
    EXPECT_EQ(dlg.m_ucsPreview.origin.x, 230);
    EXPECT_EQ(dlg.m_ucsPreview.origin.y, 190);
    dlg.OnRButtonDown();
    EXPECT_EQ(dlg.m_iOperMode, 3);
    EXPECT_EQ(dlg.m_nOperType, 1000);
    tower.DelFootPlank(foot->handle);
}

TEST(FootPreviewClip, LinesOutsideAreSkippedAndCrossingLinesCut)
{
    const FootPreviewRect rc { 0, 0, 100, 100 };
    EXPECT_EQ(IsLineOutOfRect(-5, 10, -1, 90, rc), 1);
    EXPECT_EQ(IsLineOutOfRect(-5, 10, 50, 90, rc), 0);
    double x1 = -50, y1 = 50, x2 = 50, y2 = 50;
    ClipLineToRect(x1, y1, x2, y2, rc);
    EXPECT_DOUBLE_EQ(x1, 0);
    EXPECT_DOUBLE_EQ(y1, 50);
    x1 = 50, y1 = -100, x2 = 50, y2 = 200;
    ClipLineToRect(x1, y1, x2, y2, rc);
    EXPECT_DOUBLE_EQ(y1, 0);
    EXPECT_DOUBLE_EQ(y2, 100);
}

} // namespace
