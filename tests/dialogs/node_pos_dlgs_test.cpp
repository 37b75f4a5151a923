// The node position design and line projection dialogs, and the short angle, base point, bending face
// and angle bolt dialogs, on named controls.
#include "dialogs/angle/node_pos_dlgs.h"
#include "dialogs/angle/short_jg_dlgs.h"
#include "dialogs/memory_controls.h"
#include "model/library/library_tables.h"
#include "model/tower/tower.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Drives each dialog's behaviour object against in-memory controls, so no window is opened. The
// fixture makes its own empty tower the current one, because the dialogs look handles up there,
// and puts the former tower back at the end. A typical test fills a record, binds a behaviour to
// it and calls OnInitDialog to load the controls. It then edits the controls, reports an edit
// through OnControl and calls OnOK, which checks the input and writes it to the record. Refusals
// are read back from the scripted UI as its last message.
class SmallDlgTest : public testing::Test {
protected:
    SmallDlgTest()
    {
        ResetLibraryTables();
        // The call hands back the tower that was current before, and it is kept for the
        // destructor.
        previous = CTower::SetCurTower(&tower);
        ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    }
    ~SmallDlgTest() override
    {
        ui.Verify();
        // Members are destroyed after this body, so the current tower has to be switched back
        // here, or it would go on pointing at a destroyed object.
        CTower::SetCurTower(previous);
    }
    CTower tower;
    CTower* previous = nullptr;
    CScriptedUI ui;
    CMemoryControls c;
};

TEST_F(SmallDlgTest, NodePositionStylesAndOffsets)
{
    CDesNodePosDlg r;
    // Four different gauges, so the offset shown tells which one a style picked: style 3 takes
    // g[3] = 90 and style 1 takes g[1] = 37.
    const int32_t g[4] = { 50, 37, 74, 90 };
    std::copy(g, g + 4, r.m_gX);
    std::copy(g, g + 4, r.m_gY);
    r.m_iXStyle = 3;
    r.m_iYStyle = 4;
    // 12.5 matches none of the gauges, so seeing it proves that style 4 shows the record's own
    // offset.
    r.m_fYOffset = 12.5;
    CDesNodePosDlgBehaviour beh(r);
    beh.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("节点位置设计"));
    EXPECT_EQ(c.GetText("m_fXOffset"), CString("90"));
    EXPECT_FALSE(c.IsEnabled("m_fXOffset"));
    EXPECT_EQ(c.GetText("m_fYOffset"), CString("12.5"));
    EXPECT_TRUE(c.IsEnabled("m_fYOffset"));
    // From the custom offset to g1 and back: g1 stays as the custom start value.
    c.SetValue("m_iYStyle", 1);
    beh.OnControl(c, "m_iYStyle", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_fYOffset"), CString("37"));
    c.SetValue("m_iYStyle", 4);
    beh.OnControl(c, "m_iYStyle", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_fYOffset"), CString("37"));
    EXPECT_TRUE(c.IsEnabled("m_fYOffset"));
    EXPECT_TRUE(beh.OnOK(c));
    // The test never set an X offset. The 90 comes from style 3, so OK stores the resolved
    // distance in the record and not just the style.
    EXPECT_EQ(r.m_fXOffset, 90);
    // A style outside 0-4 shows 0 with the edit off.
    CDesNodePosDlg odd;
    odd.m_iXStyle = 7;
    // A nonzero stored offset, so that the 0 expected below cannot simply be this value shown
    // again.
    odd.m_fXOffset = 5;
    CDesNodePosDlgBehaviour oddBeh(odd);
    CMemoryControls c2;
    oddBeh.OnInitDialog(c2);
    EXPECT_EQ(c2.GetText("m_fXOffset"), CString("0"));
    EXPECT_FALSE(c2.IsEnabled("m_fXOffset"));
}

TEST_F(SmallDlgTest, NodePositionOpenerUsesTheParentAnglesGauges)
{
    CJgPart* father = tower.Jg.Add(true);
    father->useOwnGauge = 1;
    father->gaugeX[2] = 66;
    CNode* node = tower.Node.Add(true);
    node->fatherJgHandle = father->handle;
    node->wingXOffsetStyle = 2;
    // The answer is queued before the opener runs. Its callback sees the record the opener filled,
    // checks that the parent's gauge 66 arrived, and changes the Y style and offset as a user
    // would.
    ui.AnswerDialogAs<CDesNodePosDlg>("CDesNodePosDlg", IDOK, [](CDesNodePosDlg& d) {
        EXPECT_EQ(d.m_gX[2], 66);
        d.m_iYStyle = 4;
        d.m_fYOffset = 15;
    });
    EXPECT_TRUE(EditNodePosDesign(*node));
    EXPECT_EQ(node->wingYOffsetStyle, 4);
    EXPECT_EQ(node->wingYOffsetDist, 15);
}

TEST_F(SmallDlgTest, LineProjectionTakesPlainAnglesOnly)
{
    CJgPart* start = tower.Jg.Add(true);
    CJgPart* end = tower.Jg.Add(true);
    CGroupJgPart* group = tower.GroupJg.Add(true);
    CLineProjectDlg r;
    CLineProjectDlgBehaviour beh(r);
    beh.OnInitDialog(c);
    // The group angle exists in the tower, so this refusal is about its kind and not about an
    // unknown handle.
    c.SetText("m_sStartJg", FormatText("%X", group->handle));
    // The end is already valid here, which leaves the start as the one cause of the refusal.
    c.SetText("m_sEndJg", FormatText("%X", end->handle));
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("找不到指定的始端角钢!"));
    // Handles are read as hex with or without the 0X prefix; the other handles in this test are
    // given bare.
    c.SetText("m_sStartJg", FormatText("0X%X", start->handle));
    c.SetText("m_sEndJg", "FFFF");
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("找不到指定的终端角钢!"));
    // A refused handle stays in the edit as typed, so the user can correct it.
    EXPECT_EQ(c.GetText("m_sEndJg"), CString("FFFF"));
    c.SetText("m_sEndJg", FormatText("%X", end->handle));
    EXPECT_TRUE(beh.OnOK(c));
}

TEST_F(SmallDlgTest, ShortAnglePadNumbersOnlyForAnInnerWrapOfDifferentThickness)
{
    // Both conditions are needed: a thickness difference of 2 and form 2. A difference of 1 with
    // form 2, or a difference of 2 with form 0, leaves the pad numbers off.
    const struct {
        int diff, form;
        bool pads;
    } rows[] = { { 2, 2, true }, { 1, 2, false }, { 2, 0, false } };
    for (const auto& row : rows) {
        CShortJgDefDlg r;
        r.m_nThickDiff = row.diff;
        r.m_iPosForm = row.form;
        CShortJgDefDlgBehaviour beh(r);
        CMemoryControls m;
        beh.OnInitDialog(m);
        EXPECT_EQ(m.IsEnabled("m_sXPadNo"), row.pads) << row.diff << " " << row.form;
        EXPECT_EQ(m.IsEnabled("m_sYPadNo"), row.pads);
    }
    CShortJgDefDlg r;
    r.m_nThickDiff = 2;
    r.m_iPosForm = 0;
    CShortJgDefDlgBehaviour beh(r);
    beh.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("短角钢定义"));
    EXPECT_EQ(r.m_fDatumWrapLen, 90);
    c.SetValue("m_iPosForm", 2);
    beh.OnControl(c, "m_iPosForm", ControlEvent::Selected);
    EXPECT_TRUE(c.IsEnabled("m_sXPadNo"));
    // Written straight into the control instead of through SetText, so that all 16 characters, one
    // over the limit, reach the check in OnOK.
    c.At("m_sPartNo").text = CString("1234567890123456");
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("请输入不超过15个字符。"));
}

TEST_F(SmallDlgTest, BasePointMustNameADatumPointWhenChecked)
{
    CBasePointDlg r;
    CBasePointDlgBehaviour beh(r);
    beh.OnInitDialog(c);
    EXPECT_EQ(c.GetText("m_sHandle"), CString("0"));
    c.SetText("m_sHandle", "zz");
    EXPECT_TRUE(beh.OnOK(c)); // unchecked: any text
    c.SetValue("m_bUseDatumPoint", 1);
    // 7F is readable hex, but the tower has no datum point yet, so with the box checked the lookup
    // fails.
    c.SetText("m_sHandle", "7F");
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("没有找到指定的基准点！"));
    // Added while the dialog is already open: the lookup happens at OK, so the new point is found.
    CDatumPoint* point = tower.DatumPoint.Add(true);
    c.SetText("m_sHandle", FormatText("%X", point->handle));
    EXPECT_TRUE(beh.OnOK(c));
    EXPECT_EQ(r.m_hDatumPoint, point->handle);
}

TEST_F(SmallDlgTest, BendingFaceVectorsMustNotBeZero)
{
    CSpecZhiWanFaceVecDlg r;
    CSpecZhiWanFaceVecDlgBehaviour beh(r);
    beh.OnInitDialog(c);
    EXPECT_EQ(c.GetText("m_faceNormY"), CString("1"));
    // Y was the only nonzero component of the normal, so clearing it leaves the zero vector.
    c.SetText("m_faceNormY", "0");
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("制弯面法线为空,请重新输入!"));
    // The normal is now (0, 0, 1) and passes, so the next refusal can only come from the line
    // direction.
    c.SetText("m_faceNormZ", "1");
    c.SetText("m_lineVecY", "0");
    EXPECT_FALSE(beh.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("制弯线方向矢量为空,请重新输入!"));
    c.SetText("m_lineVecX", "1");
    EXPECT_TRUE(beh.OnOK(c));
}

TEST_F(SmallDlgTest, AngleBoltLabelsFollowThePositioningMode)
{
    CModifyJgLsDlg r;
    r.m_iPosMode = 2;
    r.m_bRayHandleAllowed = 1;
    CModifyJgLsDlgBehaviour beh(r);
    beh.OnInitDialog(c);
    // The record holds mode 2, yet the dialog opens with the gauge labels and the ray angle off.
    // The labels follow the mode once a Selected event arrives.
    EXPECT_EQ(c.GetText("m_sLabel1"), CString("基准心距:"));
    EXPECT_EQ(c.GetText("m_sLabel2"), CString("射线心距:"));
    EXPECT_FALSE(c.IsEnabled("m_sRayJg"));
    EXPECT_FALSE(c.GetItems("m_sLsGuiGe").empty());
    c.SetValue("m_iPosMode", 2);
    beh.OnControl(c, "m_iPosMode", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_sLabel1"), CString("纵向位置:"));
    EXPECT_EQ(c.GetText("m_sLabel2"), CString("横向位置:"));
    c.SetValue("m_iPosMode", 1);
    beh.OnControl(c, "m_iPosMode", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_sLabel1"), CString("基准心距:"));
    // The ray angle opens up in mode 1, with the record's m_bRayHandleAllowed set.
    EXPECT_TRUE(c.IsEnabled("m_sRayJg"));
}

} // namespace
