// The display filter's checks, the search dialog's two edits and the design option dialogs.
#include "dialogs/search/search_dialogs.h"

#include "model/library/library_tables.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// InitChecks turns the letters into checks and ReadChecks builds the letters again from the
// checks. The typed order is lost on the way: "STL" comes back as "LST".
TEST(DisplayFilterDlg, LettersComeBackInReverseCheckOrder)
{
    CDisplayFilterRecord dlg;
    dlg.filter1 = "STL";
    dlg.filter2 = "PZXBH";
    dlg.filter3 = "12Q";
    dlg.InitChecks();
    EXPECT_EQ(dlg.showLineNode, 1);
    dlg.ReadChecks();
    EXPECT_EQ(dlg.filter1, "LST");
    EXPECT_EQ(dlg.filter2, "PHBXZ");
    EXPECT_EQ(dlg.filter3, "Q21");
    // With the checks all set, the third filter shows its full order; "Q21" above is a part of the
    // same sequence.
    for (int32_t& check : dlg.m_check)
        check = 1;
    dlg.ReadChecks();
    EXPECT_EQ(dlg.filter3, "TYZHQ4321");
}

TEST(SearchPartDlg, EditsFollowEachOther)
{
    CSearchPartDlgRecord dlg;
    // 1F in hexadecimal is 31. The second half goes the other way, from 255 to FF.
    dlg.m_sHexText = "1F";
    dlg.OnHexChanged();
    EXPECT_EQ(dlg.m_sDecText, "31");
    dlg.m_sDecText = "255";
    dlg.OnDecChanged();
    EXPECT_EQ(dlg.m_sHexText, "FF");
    EXPECT_EQ(dlg.GetHandle(), 255u);
    dlg.m_sHexText = "zz";
    dlg.OnHexChanged(); // no digits: unchanged
    EXPECT_EQ(dlg.m_sDecText, "255");
}

TEST(SharePlateJgDlg, DiameterFillsSpacingFromTheTable)
{
    ResetLibraryTables();
    CSharePlateJgDlg dlg;
    dlg.m_sLsGuiGe = "24";
    ASSERT_TRUE(dlg.OnDiameterChanged());
    EXPECT_GT(dlg.m_nLsSpace, 0u);
    const uint32_t space = dlg.m_nLsSpace;
    // A diameter missing from the table is reported by false, and the spacing found for 24 stays.
    dlg.m_sLsGuiGe = "13";
    EXPECT_FALSE(dlg.OnDiameterChanged());
    EXPECT_EQ(dlg.m_nLsSpace, space);
}

TEST(StepBoltSpaceDlg, GaugeLinesAndOwnGauges)
{
    ResetLibraryTables();
    CStepBoltSpaceDlg dlg;
    dlg.m_nWingWide = 63;
    dlg.m_iGaugeLine = 4;
    dlg.m_nGauge = 77;
    dlg.UpdateGauge();
    EXPECT_TRUE(dlg.m_bGaugeEditable);
    EXPECT_EQ(dlg.m_nGauge, 77);
    dlg.m_bOwnGauge = 1;
    dlg.m_iWing = 1;
    dlg.m_yGauge[1] = 33;
    dlg.m_iGaugeLine = 1;
    dlg.UpdateGauge();
    EXPECT_FALSE(dlg.m_bGaugeEditable);
    EXPECT_EQ(dlg.m_nGauge, 33);
}

} // namespace
