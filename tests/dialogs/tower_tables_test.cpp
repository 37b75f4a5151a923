// The tower geometry tables: the cutting plane.
#include "dialogs/tower/tower_tables.h"

#include "model/base/clipboard_files.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Checks how the cutting plane record changes through an offset and through a paste, where a
// failed paste leaves the base alone.
TEST(CutPlaneDlg, OffsetMovesTheBaseAlongTheUnitNormal)
{
    CCutPlaneDlg dlg;
    // The normal has length 2, so the base moves by 10 and not by 20. The stored normal keeps its
    // length.
    dlg.m_fNormZ = 2;
    dlg.m_fOffset = 10;
    dlg.ApplyOffset();
    EXPECT_EQ(dlg.m_fBaseZ, 10);
    EXPECT_EQ(dlg.m_fNormZ, 2);
    EXPECT_EQ(dlg.m_fOffset, 0);
}

TEST(CutPlaneDlg, PastesOnlyWhatWasRead)
{
    CScriptedUI ui;
    CCutPlaneDlg dlg;
    dlg.m_fBaseX = 5;
    EXPECT_FALSE(dlg.PasteBase());
    EXPECT_EQ(ui.Messages().size(), 1u);
    EXPECT_EQ(dlg.m_fBaseX, 5);
    // The failing paste has to come before this write, which supplies the plane.
    ASSERT_EQ(WriteClipPlane(f3dPoint(1, 2, 3), f3dPoint(0, 0, 1)), 1);
    EXPECT_TRUE(dlg.PastePlane());
    EXPECT_EQ(dlg.m_fBaseY, 2);
    EXPECT_EQ(dlg.m_fNormZ, 1);
    ui.Verify();
}

} // namespace
