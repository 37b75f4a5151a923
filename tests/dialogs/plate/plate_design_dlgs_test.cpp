// The node plate design dialogs on memory controls: the enabling rules of "连接板设计" by face count,
// junction mode and "用板连接", the refused three-face junction, the pasted normal, the symmetry
// checks by their enable flags and the merge dialog's handle labels.
#include "dialogs/memory_controls.h"
#include "dialogs/plate/plate_design_dlgs.h"
#include "model/base/clipboard_files.h"
#include "model/parts/node/node.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Read and the table rows fill these flags by position, not by name. A new flag needs the same
// place in the struct, in Read's list and in the braces of the rows, or it is compared with the
// wrong control.
struct Enabled {
    bool junction, gap1, gap2, offset1, offset2, ctrlPt, normOffset, profile, thick, partNo;
};

Enabled Read(const CMemoryControls& c)
{
    return { c.IsEnabled("m_iRayJointStyle"), c.IsEnabled("m_nHuoQuGap1"), c.IsEnabled("m_nHuoQuGap2"),
        c.IsEnabled("m_nOffsetZhunLine1"), c.IsEnabled("m_nOffsetZhunLine2"), c.IsEnabled("m_bHuoQuByCtrlPt"),
        c.IsEnabled("m_fNormOffset"), c.IsEnabled("m_iProfileStyle"), c.IsEnabled("m_nThick"),
        c.IsEnabled("m_sPartNo") };
}

// Compares flag by flag with EXPECT instead of stopping at the first difference, so one run shows
// which controls are wrong. The text in what tells the table rows apart in the output.
void ExpectEnabled(const CMemoryControls& c, Enabled want, const std::string& what)
{
    Enabled got = Read(c);
    EXPECT_EQ(got.junction, want.junction) << what;
    EXPECT_EQ(got.gap1, want.gap1) << what;
    EXPECT_EQ(got.gap2, want.gap2) << what;
    EXPECT_EQ(got.offset1, want.offset1) << what;
    EXPECT_EQ(got.offset2, want.offset2) << what;
    EXPECT_EQ(got.ctrlPt, want.ctrlPt) << what;
    EXPECT_EQ(got.normOffset, want.normOffset) << what;
    EXPECT_EQ(got.profile, want.profile) << what;
    EXPECT_EQ(got.thick, want.thick) << what;
    EXPECT_EQ(got.partNo, want.partNo) << what;
}

// The failure handler turns a failure reported by the scripted UI into a failure of the running
// test, so it cannot pass unnoticed.
class DesPlankDlgTest : public testing::Test {
protected:
    DesPlankDlgTest() { ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; }); }
    CScriptedUI ui;
};

TEST_F(DesPlankDlgTest, OpeningEnablesByFaceCountModeAndPlate)
{
    // Each row gives the record before opening and the flags expected after it. For example { 2,
    // 2, 1 } is a two-face plate in mode 2 with a plate: gap 1 and offset 1 are on, gap 2 and
    // offset 2 stay off. With three faces gap 2 comes on as well, while the normal offset and the
    // outline kind go off. In the last row the plate is off, and the normal offset is the one
    // control left enabled.
    const struct {
        int faces, mode, usePlank;
        Enabled want;
    } rows[] = {
        // One face: the junction is forced to 0 and every bend control is off.
        { 1, 2, 1, { false, false, false, false, false, false, true, true, true, true } },
        { 2, 0, 1, { true, true, false, false, false, true, true, true, true, true } },
        { 2, 2, 1, { true, true, false, true, false, true, true, true, true, true } },
        { 3, 0, 1, { true, true, true, false, false, true, false, false, true, true } },
        // A mode kept from a two-face plate is shown on a three-face plate with both offsets.
        { 3, 2, 1, { true, true, true, true, true, true, false, false, true, true } },
        { 1, 0, 0, { false, false, false, false, false, false, true, false, false, false } },
    };
    for (const auto& row : rows) {
        // Record, behaviour and controls are new for each row, so nothing enabled by one row
        // reaches the next. The record is filled before OnInitDialog, which takes the faces, mode
        // and plate flag from it.
        CDesPlankDlg r;
        r.m_nFaceCount = row.faces;
        r.m_iRayJointStyle = row.mode;
        r.m_bUsePlank = row.usePlank;
        CDesPlankDlgBehaviour b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        const std::string what = std::to_string(row.faces) + " faces, mode " + std::to_string(row.mode);
        ExpectEnabled(c, row.want, what);
        // The first row opens with mode 2 on one face and must show 0; the other rows show the
        // mode they were given.
        EXPECT_EQ(c.GetValue("m_iRayJointStyle"), row.faces == 1 ? 0 : row.mode) << what;
        // OK accepts each of these states, including mode 2 on three faces, which is refused when
        // it is picked by hand but kept when it comes with the record.
        EXPECT_TRUE(b.OnOK(c)) << what;
    }
}

TEST_F(DesPlankDlgTest, ThreeFacePlateRefusesOtherJunctionsAndRollsBack)
{
    CDesPlankDlg r;
    r.m_nFaceCount = 3;
    CDesPlankDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // SetValue stands for the user's pick and OnControl delivers its event; the rules are checked
    // after both calls.
    c.SetValue("m_iRayJointStyle", 2);
    b.OnControl(c, "m_iRayJointStyle", ControlEvent::Selected);
    EXPECT_EQ(ui.LastMessage(), CString("三面板不支持此种交接方式,类型回滚!"));
    EXPECT_EQ(c.GetValue("m_iRayJointStyle"), 0);
    // The rollback must reach the record as well as the control, or the two would disagree when OK
    // is pressed.
    EXPECT_EQ(r.m_iRayJointStyle, 0);
    // The normal offset is judged on the mode picked, so it stays enabled.
    EXPECT_TRUE(c.IsEnabled("m_fNormOffset"));
    // Mode 2 opened from the record enables this offset on three faces. Here it is off, which
    // shows that the offsets follow the mode after the rollback, 0, and not the one picked.
    EXPECT_FALSE(c.IsEnabled("m_nOffsetZhunLine1"));
    // Gap 2 goes with the third face and not with the mode, so the refused choice leaves it on.
    EXPECT_TRUE(c.IsEnabled("m_nHuoQuGap2"));
}

TEST_F(DesPlankDlgTest, TwoFaceJunctionChoiceEnablesOffsetAndNormalOffset)
{
    CDesPlankDlg r;
    r.m_nFaceCount = 2;
    CDesPlankDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // Mode 1 on two faces turns the normal offset off and gives no line offset; modes 0 and 2 keep
    // the normal offset on.
    c.SetValue("m_iRayJointStyle", 1);
    b.OnControl(c, "m_iRayJointStyle", ControlEvent::Selected);
    EXPECT_FALSE(c.IsEnabled("m_fNormOffset"));
    EXPECT_FALSE(c.IsEnabled("m_nOffsetZhunLine1"));
    // Going on from mode 1 to mode 2 shows that the normal offset comes back, so the rule is
    // worked out again at each choice. Offset 1 comes on with it, but offset 2 needs a third face.
    c.SetValue("m_iRayJointStyle", 2);
    b.OnControl(c, "m_iRayJointStyle", ControlEvent::Selected);
    EXPECT_TRUE(c.IsEnabled("m_fNormOffset"));
    EXPECT_TRUE(c.IsEnabled("m_nOffsetZhunLine1"));
    EXPECT_FALSE(c.IsEnabled("m_nOffsetZhunLine2"));
    // Both picks are accepted without a word; the refusal message belongs to the three-face plate.
    EXPECT_TRUE(ui.Messages().empty());
}

TEST_F(DesPlankDlgTest, UsePlankTogglesThicknessNumberAndOutlineKind)
{
    CDesPlankDlg r;
    r.m_nFaceCount = 2;
    CDesPlankDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // The record's own default has the plate on, so a two-face plate opens with the outline kind
    // enabled. This is the state the two clicks below are compared with.
    EXPECT_TRUE(c.IsEnabled("m_iProfileStyle"));
    // Without a plate there is nothing to give a thickness, number or outline kind to, so the
    // three go off together.
    c.SetValue("m_bUsePlank", 0);
    b.OnControl(c, "m_bUsePlank", ControlEvent::Clicked);
    EXPECT_FALSE(c.IsEnabled("m_nThick"));
    EXPECT_FALSE(c.IsEnabled("m_sPartNo"));
    EXPECT_FALSE(c.IsEnabled("m_iProfileStyle"));
    c.SetValue("m_bUsePlank", 1);
    b.OnControl(c, "m_bUsePlank", ControlEvent::Clicked);
    EXPECT_TRUE(c.IsEnabled("m_nThick"));
    EXPECT_TRUE(c.IsEnabled("m_sPartNo"));
    // Only a one-face plate gets the outline kind back on that click.
    EXPECT_FALSE(c.IsEnabled("m_iProfileStyle"));
}

TEST_F(DesPlankDlgTest, ControlPointCheckFollowsItsEnableFlag)
{
    CDesPlankDlg r;
    r.m_nFaceCount = 2;
    // Two faces enable this check when the flag keeps its default, as the table above shows, so a
    // disabled check here can come from nothing but the flag.
    r.m_bEnableCtrlPt = 0;
    CDesPlankDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.IsEnabled("m_bHuoQuByCtrlPt"));
}

TEST_F(DesPlankDlgTest, PartNumberTakesEightBytesAndValuesReadBack)
{
    CDesPlankDlg r;
    CDesPlankDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.At("m_sPartNo").maxBytes, 8);
    // The text fits the limit: the Chinese character takes two bytes in code page 936 and "-12"
    // three, five of the eight. It must come back uncut.
    c.SetText("m_sPartNo", "板-12");
    c.SetText("m_nThick", "12");
    c.SetValue("m_iMaterial", 1);
    // One component is typed through its own edit, and OK must put it in the y of the record's
    // vector.
    c.SetText("m_datumNormY", "-1");
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_sPartNo, CString("板-12"));
    EXPECT_EQ(r.m_nThick, 12);
    EXPECT_EQ(r.m_iMaterial, 1);
    EXPECT_EQ(r.m_datumNorm.y, -1);
}

TEST_F(DesPlankDlgTest, PasteTakesTheNormalFromThePointClipboardOrLeavesIt)
{
    CDesPlankDlg r;
    // The starting normal differs from the pasted one in both y and z, so "unchanged" and "pasted"
    // cannot be mistaken for each other.
    r.m_datumNorm = f3dPoint(0, 0, 1);
    CDesPlankDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // No clipboard file: unchanged (the clipboard routine says so itself).
    b.OnControl(c, "btnPasteNorm", ControlEvent::Clicked);
    EXPECT_EQ(r.m_datumNorm.z, 1);
    // The paste without a file has to come before this write, because afterwards the clipboard
    // holds a point. ASSERT stops here if the write fails, since the second paste would then prove
    // nothing.
    ASSERT_TRUE(WriteClipPoint(f3dPoint(0, -1, 0)));
    ui.ClearEvents();
    b.OnControl(c, "btnPasteNorm", ControlEvent::Clicked);
    // The pasted normal goes to the record and to the edits at once, without waiting for OK.
    EXPECT_EQ(r.m_datumNorm.y, -1);
    EXPECT_EQ(c.GetText("m_datumNormY"), CString("-1"));
}

TEST(PlankMirInfoDlg, DisabledChecksAreClearedEvenWhenSetBefore)
{
    CPlankMirInfoDlg r;
    // The four checks start set, so a cleared one shows that opening the dialog did it.
    r.m_bMirSide = r.m_bMirX = r.m_bMirY = r.m_bMirZ = 1;
    r.m_bEnableSide = 0;
    r.m_bEnableX = 0;
    r.m_bEnableY = 0;
    r.m_bEnableZ = 1;
    CPlankMirInfoDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.IsEnabled("m_bMirSide"));
    EXPECT_FALSE(c.IsEnabled("m_bMirX"));
    EXPECT_FALSE(c.IsEnabled("m_bMirY"));
    EXPECT_TRUE(c.IsEnabled("m_bMirZ"));
    EXPECT_EQ(c.GetValue("m_bMirX"), 0);
    EXPECT_EQ(c.GetValue("m_bMirZ"), 1);
    EXPECT_TRUE(b.OnOK(c));
    // The sum is a short test of three values: one check left at 1 would make it nonzero. The
    // enabled Z check keeps its 1 through OK.
    EXPECT_EQ(r.m_bMirSide + r.m_bMirX + r.m_bMirY, 0);
    EXPECT_EQ(r.m_bMirZ, 1);
}

TEST(MergePlankDlg, HandleLabelsFollowTheChosenFaces)
{
    CNodeLinkRec datum;
    // Handles are stored by face index. Face 0, the choice on opening, gives 0X5A, and face 2
    // gives 0X7F.
    datum.plankHandle[0] = 0x5A;
    datum.plankHandle[2] = 0x7F;
    CMergePlankDlg r;
    r.m_pDatumRec = &datum;
    CMergePlankDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetText("m_sDatumHandle"), CString("0X5A"));
    EXPECT_EQ(c.GetText("m_sAddHandle"), CString("0X0")); // no record
    c.SetValue("m_iDatumFace", 2);
    c.SetValue("m_iAddFace", 1);
    // One event is sent although both face controls were changed. The added record is missing, so
    // its label stays 0X0 whatever face is chosen, and OK below still reads the new added face
    // from its control.
    b.OnControl(c, "m_iDatumFace", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_sDatumHandle"), CString("0X7F"));
    EXPECT_EQ(c.GetText("m_sAddHandle"), CString("0X0"));
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_iDatumFace, 2);
    EXPECT_EQ(r.m_iAddFace, 1);
}

TEST(PlateDesignDlgs, DefaultsOfTheSmallDialogs)
{
    CDesCrossLjbDlg cross;
    // Records are usable without a dialog: these defaults come from their constructors, and
    // callers that set nothing get them.
    EXPECT_EQ(cross.m_nVertexGap, 5);
    CDesSpecialPlankDlg special;
    EXPECT_EQ(special.m_nThick, 8);
    CFoldPlankBaseDlg fold;
    CFoldPlankBaseDlgBehaviour fb(fold);
    CMemoryControls c;
    fb.OnInitDialog(c);
    EXPECT_EQ(c.GetCaption(), CString("定义折叠板底平面"));
    EXPECT_EQ(c.GetText("m_normZ"), CString("-1"));
    CNodePlateTypeDlg kind;
    EXPECT_EQ(kind.m_iPlateType, 0);
}

} // namespace
