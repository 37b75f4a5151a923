// The cut dialog of an angle end: filled from the angle's end and written back on OK, the cut-leg
// values only when a leg is cut.
#include "dialogs/angle/cut_jg_dlg.h"
#include "model/parts/angle/jgpart.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

TEST(CutJgDlg, EndValuesInAndOut)
{
    CScriptedUI ui;
    ui.SetFailureHandler([](const std::string& text) { ADD_FAILURE() << text; });
    CJgPart jg;
    jg.cutWingSide[1] = 2;
    jg.cutWing[1] = { 38, 20, 48 };
    jg.cutAngle[4] = 30;
    ui.AnswerDialogAs<CCutJgDlg>("CCutJgDlg", IDOK, [](CCutJgDlg& d) {
        EXPECT_EQ(d.m_iCutWing, 2);
        EXPECT_EQ(d.m_fCutWingL, 38);
        EXPECT_EQ(d.m_fCutWingW, 20);
        EXPECT_EQ(d.m_fCutWingH, 48);
        EXPECT_EQ(d.m_fXCutAngleL, 30);
        d.m_iCutWing = 0;
        d.m_fCutWingL = 99;
        d.m_fYCutAngleW = 12;
    });
    EXPECT_TRUE(EditJgEndCut(jg, 1));
    EXPECT_EQ(jg.cutWingSide[1], 0);
    // No leg cut: its values are left as they were.
    EXPECT_EQ(jg.cutWing[1].L, 38);
    EXPECT_EQ(jg.cutAngle[7], 12);
    EXPECT_EQ(jg.cutAngle[3], 0);
    ui.AnswerDialog("CCutJgDlg", IDCANCEL);
    EXPECT_FALSE(EditJgEndCut(jg, 0));
    ui.Verify();
}

} // namespace
