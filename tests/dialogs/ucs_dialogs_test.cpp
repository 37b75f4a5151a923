// The coordinate-system dialog's check and orthogonalisation, and the small point dialogs.
#include "dialogs/geom/ucs_dialogs.h"

#include "model/base/clipboard_files.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Checks the coordinate-system record through its value table, where rows 0 to 2 are the X, Y and
// Z axes and row 3 is the origin. SetAxes fills the three axis rows and leaves the origin as it
// was. The tests then run the check, an orthogonalisation or a copy and paste, and read the table
// again. The small dialogs at the end are tested on their plain fields.
void SetAxes(CRelativeUcsDlgRecord& dlg, f3dPoint x, f3dPoint y, f3dPoint z)
{
    const f3dPoint axes[3] = { x, y, z };
    for (int r = 0; r < 3; ++r) {
        dlg.m_fValue[r][0] = axes[r].x;
        dlg.m_fValue[r][1] = axes[r].y;
        dlg.m_fValue[r][2] = axes[r].z;
    }
}

TEST(RelativeUcsDlg, OkChecksRightHandedOrthogonalAxes)
{
    struct Case {
        f3dPoint x, y, z;
        bool accepted;
    } cases[] = {
        { { 2, 0, 0 }, { 0, 3, 0 }, { 0, 0, 5 }, true }, // normalised before the check
        { { 1, 0, 0 }, { 0, 1, 0 }, { 0, 0, -1 }, false }, // left-handed
        { { 1, 0, 0 }, { 1, 1, 0 }, { 0, 0, 1 }, false }, // not orthogonal
        { { 0, 0, 0 }, { 0, 1, 0 }, { 0, 0, 1 }, false }, // a zero axis
    };
    for (const Case& c : cases) {
        // A new UI for each case keeps the message of one rejected system out of the next case's
        // check.
        CScriptedUI ui;
        CRelativeUcsDlgRecord dlg;
        SetAxes(dlg, c.x, c.y, c.z);
        EXPECT_EQ(dlg.CheckOK(), c.accepted);
        EXPECT_EQ(ui.LastMessage(), c.accepted ? "" : "坐标系不合法(不是右手螺旋且正交的坐标系)");
        ui.Verify();
    }
}

TEST(RelativeUcsDlg, OrthogonalisesFromXY)
{
    CRelativeUcsDlgRecord dlg;
    SetAxes(dlg, { 1, 1, 0 }, { 0, 1, 0 }, { 5, 5, 5 });
    // X is normalised to (h, h, 0). X × Y points along (0, 0, 1), which replaces the Z of (5, 5,
    // 5), and Y is rebuilt as Z × X = (-h, h, 0).
    dlg.Orthogonalize(CRelativeUcsDlgRecord::kBaseXY);
    const double h = std::sqrt(0.5);
    EXPECT_NEAR(dlg.m_fValue[0][0], h, 1e-12);
    EXPECT_NEAR(dlg.m_fValue[0][1], h, 1e-12);
    EXPECT_NEAR(dlg.m_fValue[2][2], 1, 1e-12);
    EXPECT_NEAR(dlg.m_fValue[1][0], -h, 1e-12);
    EXPECT_NEAR(dlg.m_fValue[1][1], h, 1e-12);
}

TEST(RelativeUcsDlg, LockedRowIsStillRewrittenByOrthogonalisation)
{
    CRelativeUcsDlgRecord dlg;
    dlg.m_bCanEditX = 0;
    EXPECT_FALSE(dlg.IsRowEditable(CRelativeUcsDlgRecord::kRowX));
    EXPECT_TRUE(dlg.IsRowEditable(CRelativeUcsDlgRecord::kRowOrigin));
    SetAxes(dlg, { 7, 7, 7 }, { 0, 1, 0 }, { 0, 0, 1 });
    // X becomes Y × Z = (0, 1, 0) × (0, 0, 1) = (1, 0, 0) and overwrites (7, 7, 7): the lock
    // governs editing, not calculation.
    dlg.Orthogonalize(CRelativeUcsDlgRecord::kBaseYZ);
    EXPECT_EQ(dlg.m_fValue[0][0], 1);
    EXPECT_EQ(dlg.m_fValue[0][1], 0);
}

TEST(RelativeUcsDlg, RowAndWholeSystemThroughTheClipboards)
{
    CScriptedUI ui;
    CRelativeUcsDlgRecord dlg;
    dlg.m_fValue[3][0] = 10;
    dlg.m_fValue[3][1] = 20;
    dlg.m_fValue[3][2] = 30;
    dlg.CopyRow(CRelativeUcsDlgRecord::kRowOrigin);
    CRelativeUcsDlgRecord other;
    ASSERT_TRUE(other.PasteRow(CRelativeUcsDlgRecord::kRowOrigin));
    // Only the table was filled before the copy, so the numbers come from there. The paste must
    // reach both the ucs member and row 3 of the table.
    EXPECT_EQ(other.ucs.origin.y, 20);
    EXPECT_EQ(other.m_fValue[3][2], 30);
    dlg.CopyUcs();
    CRelativeUcsDlgRecord third;
    ASSERT_TRUE(third.PasteUcs());
    EXPECT_EQ(third.m_fValue[3][0], 10);
}

TEST(SpreadFaceNormDlg, ReversedTwiceIsTheSame)
{
    CSpreadFaceNormDlgRecord dlg;
    dlg.x = 0.6;
    dlg.z = -0.8;
    dlg.Reverse();
    EXPECT_EQ(dlg.x, -0.6);
    dlg.Reverse();
    EXPECT_EQ(dlg.x, 0.6);
    EXPECT_EQ(dlg.z, -0.8);
}

TEST(OperCenterDlg, FailedPasteSaysSoTwiceAndKeepsTheCentre)
{
    CScriptedUI ui;
    COperCenterDlg dlg;
    dlg.m_fX = 3;
    EXPECT_FALSE(dlg.Paste());
    // The texts differ in the final exclamation mark, so the comparison fixes their order as well
    // as their number.
    EXPECT_EQ(ui.Messages(), (std::vector<CString> { "无数据可粘贴!", "无数据可粘贴" }));
    EXPECT_EQ(dlg.m_fX, 3);
    ui.Verify();
}

} // namespace
