// The angle position design dialogs on named controls: the ridge-point enabling rules, the leg-normal
// checks, the connection-end spacing, and the openers copying an angle's records in and out.
#include "dialogs/angle/jg_pos_design_dlgs.h"
#include "dialogs/angle/node_pos_dlgs.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "dialogs/memory_controls.h"
#include "model/library/library_lookup.h"
#include "model/library/library_tables.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Each test gets its own tower, made current while the test runs because the dialogs look up
// handles typed as text. The library tables are reset first, so that spacing values don't depend
// on an earlier test.
class PosDesignDlgTest : public testing::Test {
protected:
    PosDesignDlgTest()
    {
        ResetLibraryTables();
        previous = CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    ~PosDesignDlgTest() override
    {
        ui.Verify();
        // The previous tower is put back before the member tower is destroyed, so the current
        // pointer is not left on a dead object.
        CTower::SetCurTower(previous);
    }
    CTower tower;
    CTower* previous = nullptr;
    CScriptedUI ui;
    CMemoryControls c;
};

class RidgePosDlgTest : public PosDesignDlgTest {
protected:
    void Open() { beh.OnInitDialog(c); }
    // Setting the value alone only changes the control. The event that follows is what makes the
    // behaviour update the record and the enabling.
    void Choose(const char* name, int value)
    {
        c.SetValue(name, value);
        beh.OnControl(c, name, ControlEvent::Selected);
    }
    CDesJgRidgePosDlg r;
    // Members are initialised in the order of declaration, so the record must stand above the
    // behaviour that is built on it.
    CDesJgRidgePosDlgBehaviour beh { r };
};

TEST_F(RidgePosDlgTest, OpensWithItsListsAndCaption)
{
    Open();
    EXPECT_EQ(c.GetCaption(), CString("角钢楞点位置设计"));
    EXPECT_EQ(c.GetItems("m_iRidgeStyle").size(), 4u);
    EXPECT_EQ(c.GetItems("m_iBaseStyle").size(), 16u);
    EXPECT_EQ(c.GetItems("m_iBaseStyle")[15], CString("15.直接指定基点坐标"));
    // Single-digit numbers carry a leading space, which lines them up with two-digit ones such as
    // "15.".
    EXPECT_EQ(c.GetItems("m_iBaseStyle")[0], CString(" 0.节点即基点"));
    EXPECT_EQ(c.GetItems("m_iOffsetXStyle").back(), CString("自定义"));
    EXPECT_FALSE(c.IsEnabled("btnLineDatum"));
}

TEST_F(RidgePosDlgTest, BaseStylesEnableTheirFields)
{
    Open();
    // The flat column is about whether the button is shown, the others about whether a field is
    // enabled. Among these styles only 0 leaves the way from base point to ridge open to choice.
    const struct {
        int style;
        bool flat, datum, normOffset, gauge, bend, xyz, toRidge;
    } rows[] = {
        { 0, false, false, false, false, false, false, true },
        { 2, false, true, false, false, false, false, false },
        { 5, true, true, false, false, false, false, false },
        { 8, false, false, true, false, true, false, false },
        { 11, true, false, true, false, true, false, false },
        { 13, false, false, true, true, true, false, false },
        { 15, false, false, false, false, false, true, false },
    };
    // All rows run on the same open dialog, so each one also checks that the fields of the style
    // before it are switched off again: 13 enables the gauge, and 15 must disable it.
    for (const auto& row : rows) {
        Choose("m_iBaseStyle", row.style);
        EXPECT_EQ(c.IsShown("btnFlatPlane"), row.flat) << row.style;
        EXPECT_EQ(c.IsEnabled("m_sDatumJg"), row.datum) << row.style;
        EXPECT_EQ(c.IsEnabled("m_fBaseNormOffset"), row.normOffset) << row.style;
        EXPECT_EQ(c.IsEnabled("m_fOffsetGauge"), row.gauge) << row.style;
        EXPECT_EQ(c.IsEnabled("m_sBendDatumJg"), row.bend) << row.style;
        EXPECT_EQ(c.IsEnabled("m_fBendGap"), row.bend) << row.style;
        EXPECT_EQ(c.IsEnabled("m_basePosX"), row.xyz) << row.style;
        EXPECT_EQ(c.IsEnabled("m_iBaseToRidge"), row.toRidge) << row.style;
    }
}

TEST_F(RidgePosDlgTest, FlatPushModeFollowsTheBaseStyle)
{
    Open();
    Choose("m_iBaseToRidge", 1);
    EXPECT_TRUE(c.IsShown("btnFlatPlane2"));
    // Style 0 keeps "1.平推"; style 5 sets "0.投影" and shows the button beside the base style.
    Choose("m_iBaseStyle", 0);
    EXPECT_EQ(r.m_iBaseToRidge, 1);
    EXPECT_TRUE(c.IsShown("btnFlatPlane2"));
    Choose("m_iBaseStyle", 5);
    // The forced change has to reach both the record and the control, or the list would show a
    // mode that the record does not hold.
    EXPECT_EQ(r.m_iBaseToRidge, 0);
    EXPECT_EQ(c.GetValue("m_iBaseToRidge"), 0);
    EXPECT_FALSE(c.IsShown("btnFlatPlane2"));
    EXPECT_TRUE(c.IsShown("btnFlatPlane"));
}

TEST_F(RidgePosDlgTest, RidgeStyleRulesFirst)
{
    // Set before opening, so the enabling of the coordinates must come from the initialisation
    // reading the record, not from a selection event.
    r.m_iBaseStyle = 15;
    Open();
    EXPECT_TRUE(c.IsEnabled("m_basePosX"));
    // The ridge style outranks the base style: base style 15 alone enables the coordinates, but
    // ridge style 3 turns them off along with the base style list itself.
    Choose("m_iRidgeStyle", 3);
    EXPECT_FALSE(c.IsEnabled("m_basePosX"));
    EXPECT_FALSE(c.IsEnabled("m_iBaseStyle"));
    EXPECT_FALSE(c.IsEnabled("btnLineDatum"));
    EXPECT_FALSE(c.IsEnabled("m_iOffsetXStyle"));
    Choose("m_iRidgeStyle", 1);
    EXPECT_TRUE(c.IsEnabled("btnLineDatum"));
    EXPECT_FALSE(c.IsShown("btnFlatPlane"));
}

TEST_F(RidgePosDlgTest, SelfOffsetsTakeTheOtherLegsGauges)
{
    // Four different gauges show which one is taken: X offset style 2 must give r.m_gY[2], which
    // is 60, and lock the field. The Y offset in style 4 keeps its own distance of 12 and stays
    // editable.
    const int32_t gy[4] = { 30, 45, 60, 75 };
    std::copy(gy, gy + 4, r.m_gY);
    r.m_iOffsetYStyle = 4;
    r.m_fOffsetYDist = 12;
    Open();
    Choose("m_iOffsetXStyle", 2);
    EXPECT_EQ(c.GetText("m_fOffsetXDist"), CString("60"));
    EXPECT_FALSE(c.IsEnabled("m_fOffsetXDist"));
    EXPECT_TRUE(c.IsEnabled("m_fOffsetYDist"));
    EXPECT_EQ(c.GetText("m_fOffsetYDist"), CString("12"));
}

TEST_F(RidgePosDlgTest, ButtonsOpenTheLineAndPlaneDialogsAndCopyBack)
{
    r.m_hLineStartJg = 0x2A;
    Open();
    // The answer is queued before the click, because the button runs the dialog inside OnControl.
    // The lambda first checks what was copied in, then plays the user's input.
    ui.AnswerDialogAs<CLineProjectDlg>("CLineProjectDlg", IDOK, [](CLineProjectDlg& d) {
        EXPECT_EQ(d.m_sStartJg, CString("0X2A"));
        // Typed without the "0X" prefix, the text must still be read as hexadecimal, giving handle
        // 0x3B.
        d.m_sEndJg = "3B";
        d.m_iEndJgEnd = 1;
        d.m_fEndOffsetY = 5;
    });
    beh.OnControl(c, "btnLineDatum", ControlEvent::Clicked);
    EXPECT_EQ(r.m_hLineEndJg, 0x3Bu);
    EXPECT_EQ(r.m_iLineEndJgEnd, 1);
    EXPECT_EQ(r.m_fLineEndOffsetY, 5);
    ui.AnswerDialogAs<CFlatPushPlaneDlg>("CFlatPushPlaneDlg", IDOK, [](CFlatPushPlaneDlg& d) {
        EXPECT_EQ(d.m_norm, f3dPoint(0, 0, 1));
        d.m_norm = f3dPoint(1, 0, 0);
        d.m_iBase = 1;
    });
    beh.OnControl(c, "btnFlatPlane", ControlEvent::Clicked);
    EXPECT_EQ(r.m_flatNorm, f3dPoint(1, 0, 0));
    EXPECT_EQ(r.m_iFlatBase, 1);
    // A datum point chosen as the base point gives its position.
    CDatumPoint* point = tower.DatumPoint.Add(true);
    point->pos = f3dPoint(1, 2, 3);
    const uint32_t h = point->handle;
    // The lambda only hands over a handle and no coordinates. The "3" expected in m_basePosZ can
    // therefore come only from the position of the datum point.
    ui.AnswerDialogAs<CBasePointDlg>("CBasePointDlg", IDOK, [h](CBasePointDlg& d) {
        EXPECT_EQ(d.m_bUseDatumPoint, 0);
        d.m_bUseDatumPoint = 1;
        d.m_hDatumPoint = h;
    });
    beh.OnControl(c, "btnBasePoint", ControlEvent::Clicked);
    EXPECT_EQ(r.m_hDatumPoint, h);
    EXPECT_EQ(c.GetText("m_basePosZ"), CString("3"));
}

TEST_F(PosDesignDlgTest, OpenersCopyTheAnglesRecordsInAndOut)
{
    CJgPart jg;
    // Only the end record is filled. The opener's second argument 1 selects that end, and the
    // start record must still have base style 0 afterwards.
    jg.EditEndPosPara().basePosStyle = 13;
    jg.EditEndPosPara().datumJgHandle = 0x40;
    jg.gaugeY[1] = 45;
    ui.AnswerDialogAs<CDesJgRidgePosDlg>("CDesJgRidgePosDlg", IDOK, [](CDesJgRidgePosDlg& d) {
        EXPECT_EQ(d.m_iBaseStyle, 13);
        EXPECT_EQ(d.m_sDatumJg, CString("0X40"));
        EXPECT_EQ(d.m_gY[1], 45);
        d.m_iBaseStyle = 2;
        // The handle travels as text in both directions: 0x40 arrives as "0X40", and "0X41" is
        // parsed back to 0x41 when the dialog ends with OK.
        d.m_sDatumJg = "0X41";
    });
    EXPECT_TRUE(EditJgEndPosDesign(jg, 1));
    EXPECT_EQ(jg.EndPosPara().basePosStyle, 2);
    EXPECT_EQ(jg.EndPosPara().datumJgHandle, 0x41u);
    EXPECT_EQ(jg.StartPosPara().basePosStyle, 0);
    jg.EditNormYDesign().refJgHandle = 0x33;
    ui.AnswerDialogAs<CDesJgNormDlg>("CDesJgNormDlg", IDOK, [](CDesJgNormDlg& d) {
        EXPECT_EQ(d.m_sRefJg, CString("0X33"));
        d.m_bByOtherWing = 1;
    });
    // Here argument 1 selects the Y leg, whose design record gets the change.
    EXPECT_TRUE(EditJgWingNormDesign(jg, 1));
    EXPECT_EQ(jg.NormYDesign().byOtherWing, 1);
    // A cancelled dialog makes the opener return false, so callers can tell that nothing was
    // accepted.
    ui.AnswerDialog("CDesJgNormDlg", IDCANCEL);
    EXPECT_FALSE(EditJgWingNormDesign(jg, 0));
}

TEST_F(PosDesignDlgTest, LegNormalNeedsADirectionOrAReferenceAngle)
{
    CDesJgNormDlg r;
    CDesJgNormDlgBehaviour beh(r);
    beh.OnInitDialog(c);
    // OnOK checks in steps. With no near normal it stops at the first message, so a direction must
    // be entered before the check of the reference angle can be reached.
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("你必须指定一个当前肢的近似法线方向!"));
    c.SetText("m_nearNormX", "1");
    // No angle in the tower has this handle. The text is a valid number, but the lookup fails and
    // the second message appears.
    c.SetText("m_sRefJg", "0X99");
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("你必须指定一个与当前角钢不共线的肢法线参考角钢!"));
    CJgPart* ref = tower.Jg.Add(true);
    c.SetText("m_sRefJg", FormatText("0X%X", ref->handle));
    EXPECT_TRUE(beh.OnOK(c));
    // A set check needs neither.
    c.SetText("m_nearNormX", "0");
    // Both values that were just required are cleared again, so the acceptance can rest only on
    // m_bSpecified.
    c.SetText("m_sRefJg", "0X0");
    c.SetValue("m_bSpecified", 1);
    EXPECT_TRUE(beh.OnOK(c));
}

TEST_F(PosDesignDlgTest, ConnectionEndRowsAndSpacing)
{
    CDesJgEndDlg r;
    r.m_sLsGuiGe = "20";
    r.m_nLsNum = 5;
    // A zero second gauge rules out double rows, so five bolts still open with row choice 0 and
    // the list locked.
    r.m_g1 = 0;
    CDesJgEndDlgBehaviour beh(r);
    beh.OnInitDialog(c);
    EXPECT_EQ(c.GetValue("m_iRows"), 0);
    EXPECT_FALSE(c.IsEnabled("m_iRows"));
    EXPECT_FALSE(c.IsEnabled("m_g"));
    // The expected spacings are read from the library instead of being written as numbers, so the
    // test follows the tables if they change.
    LsSpace m20 {}, m16 {};
    ASSERT_TRUE(GetLsSpace(m20, 20));
    ASSERT_TRUE(GetLsSpace(m16, 16));
    EXPECT_EQ(c.GetText("m_nLsSpace"), FormatText("%d", m20.singleRowSpace));
    EXPECT_EQ(c.GetText("m_nLsEndSpace"), FormatText("%d", m20.endSpace));
    c.SetValue("m_sLsGuiGe", 1);
    c.SetText("m_sLsGuiGe", "16");
    // Selecting another bolt size replaces the spacing with that size's library value. The 77
    // typed afterwards is the user's own and must survive OK.
    beh.OnControl(c, "m_sLsGuiGe", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_nLsSpace"), FormatText("%d", m16.singleRowSpace));
    c.SetText("m_nLsSpace", "77");
    // One above the upper limit of 200. After the refusal, correcting this field alone is enough
    // for OK to succeed.
    c.SetText("m_g2", "201");
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("请输入一个介于0和200之间的整数。"));
    c.SetText("m_g2", "60");
    EXPECT_TRUE(beh.OnOK(c));
    EXPECT_EQ(r.m_space.singleRowSpace, 77);
    EXPECT_EQ(r.m_g2, 60);
    // Double rows for more than four bolts when the second gauge is there.
    CDesJgEndDlg two;
    two.m_sLsGuiGe = "20";
    two.m_nLsNum = 5;
    two.m_g1 = 40;
    CDesJgEndDlgBehaviour beh2(two);
    // A second set of controls keeps the values and enabling of the first dialog out of this
    // check.
    CMemoryControls c2;
    beh2.OnInitDialog(c2);
    // The bolt count is 5 as before. Only the gauge of 40 makes the difference, and the spacing
    // now comes from the double-row column.
    EXPECT_EQ(c2.GetValue("m_iRows"), 1);
    EXPECT_TRUE(c2.IsEnabled("m_iRows"));
    EXPECT_EQ(c2.GetText("m_nLsSpace"), FormatText("%d", m20.doubleRowSpace));
}

} // namespace
