// The angle-end dialogs on memory controls: rows forced single, sizes that set spacing, end distance
// and outer gap, the symmetric check, the bolt list read back from its rows, the standard outline,
// the end choice of the angle-end bolt layout and the filler plate layout.
#include "dialogs/memory_controls.h"
#include "dialogs/plate/jg_end_dlgs.h"
#include "model/library/library_tables.h"
#include "platform/scripted_ui.h"

#include <cstring>

#include <gtest/gtest.h>

namespace {

// Checks the bolt layout dialogs for angle ends and filler plates through their behaviours on
// in-memory controls. Opening a dialog already applies its rules, so a record with a combination
// that is not allowed is corrected before any edit. Later changes are set on a control and then
// reported through OnControl, which recomputes dependent values and the enabled state. The library
// tables are reset for each test, since the bolt sizes and spacings come from them.
class JgEndDlgsTest : public testing::Test {
protected:
    JgEndDlgsTest()
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        ResetLibraryTables();
    }
    CScriptedUI ui;
};

TEST_F(JgEndDlgsTest, RowsForcedSingleByCountOrMissingSecondGauge)
{
    const struct {
        int count, g1, rows, wantRows;
        bool rowsEnabled;
    } cases[] = {
        { 4, 40, 1, 0, true }, // four bolts or fewer: single
        { 5, 40, 1, 1, true }, // five with g1: double stays
        { 6, 0, 1, 0, false }, // no g1: single, and double rows not allowed
    };
    // No event is sent in this loop, so both the corrected rows and the enabled state come from
    // OnInitDialog alone.
    for (const auto& k : cases) {
        CJgEndParaDlg r;
        r.m_nLsCount = k.count;
        r.m_nG1 = k.g1;
        r.m_iLsRows = k.rows;
        CJgEndParaDlgBehaviour b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        EXPECT_EQ(c.GetValue("m_iLsRows"), k.wantRows) << k.count;
        EXPECT_EQ(c.IsEnabled("m_iLsRows"), k.rowsEnabled) << k.count;
    }
}

TEST_F(JgEndDlgsTest, PickingASizeSetsSpacingEndDistanceAndOuterGap)
{
    // The rows affect only the spacing: size 20 takes 100 in double rows and 60 in a single one,
    // while the end distance 30 and the outer gap 25 stay the same.
    const struct {
        const char* size;
        int rows, space, end, gap;
    } cases[] = {
        { "20", 1, 100, 30, 25 },
        { "20", 0, 60, 30, 25 },
        { "12", 0, 40, 20, 15 },
        { "24", 0, 80, 40, 30 },
    };
    for (const auto& k : cases) {
        CJgEndParaDlg r;
        // Six bolts together with a g1 keep double rows allowed. With four bolts the first case
        // would be forced to a single row and get 60 instead of 100.
        r.m_nLsCount = 6;
        r.m_nG1 = 40;
        r.m_iLsRows = k.rows;
        CJgEndParaDlgBehaviour b(r);
        CMemoryControls c;
        b.OnInitDialog(c);
        c.SetText("m_sLsDiameter", k.size);
        b.OnControl(c, "m_sLsDiameter", ControlEvent::Selected);
        // The values are in the record as soon as the size is picked, without waiting for OK.
        EXPECT_EQ(r.m_nLsSpace, k.space) << k.size;
        EXPECT_EQ(r.m_nEndSpace, k.end) << k.size;
        EXPECT_EQ(r.m_nOuterHoleGap, k.gap) << k.size;
        EXPECT_EQ(c.GetText("m_nLsSpace"), CString(std::to_string(k.space)));
    }
    // A diameter the spacing table lacks changes nothing.
    CJgEndParaDlg r;
    // 77 is a spacing that none of the cases above produces, so any recalculation would show.
    r.m_nLsSpace = 77;
    CJgEndParaDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    c.SetText("m_sLsDiameter", "18");
    b.OnControl(c, "m_sLsDiameter", ControlEvent::Selected);
    EXPECT_EQ(r.m_nLsSpace, 77);
}

TEST_F(JgEndDlgsTest, ChangingRowsWritesTheSpacingOfTheRows)
{
    CJgEndParaDlg r;
    r.m_sLsDiameter = "16";
    // More than four bolts and a nonzero g1, so that the switch to double rows below is not
    // undone.
    r.m_nLsCount = 6;
    r.m_nG1 = 40;
    CJgEndParaDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    c.SetValue("m_iLsRows", 1);
    b.OnControl(c, "m_iLsRows", ControlEvent::Selected);
    EXPECT_EQ(c.GetText("m_nLsSpace"), CString("80"));
    EXPECT_EQ(c.GetText("m_nEndSpace"), CString("25"));
}

TEST_F(JgEndDlgsTest, SymmetricCheckStaysEnabledAndGovernsTheFirstBolt)
{
    CJgEndParaDlg r;
    r.m_bSymmetric = 1;
    CJgEndParaDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_TRUE(c.IsEnabled("m_bSymmetric"));
    EXPECT_FALSE(c.IsEnabled("m_bFirstLsOnBase"));
    c.SetValue("m_bSymmetric", 0);
    b.OnControl(c, "m_bSymmetric", ControlEvent::Clicked);
    EXPECT_TRUE(c.IsEnabled("m_bSymmetric"));
    EXPECT_TRUE(c.IsEnabled("m_bFirstLsOnBase"));
    // Set on purpose, so that checking the symmetric box again has something to clear: the first
    // bolt choice is reset as well as disabled.
    c.SetValue("m_bFirstLsOnBase", 1);
    c.SetValue("m_bSymmetric", 1);
    b.OnControl(c, "m_bSymmetric", ControlEvent::Clicked);
    EXPECT_EQ(c.GetValue("m_bFirstLsOnBase"), 0);
    EXPECT_FALSE(c.IsEnabled("m_bFirstLsOnBase"));
    // Not offered: disabled from the start; the fixed layout locks offset, arrangement and gauges.
    CJgEndParaDlg fixed;
    fixed.m_bOuterGapB = 1;
    CJgEndParaDlgBehaviour fb(fixed);
    CMemoryControls fc;
    fb.OnInitDialog(fc);
    EXPECT_FALSE(fc.IsEnabled("m_bSymmetric"));
    // The outer gap stays editable while the other layout fields are locked.
    EXPECT_TRUE(fc.IsEnabled("m_nOuterHoleGap"));
    EXPECT_FALSE(fc.IsEnabled("m_fBerOffset"));
    EXPECT_FALSE(fc.IsEnabled("m_nG1"));
    EXPECT_FALSE(fc.IsEnabled("radioArrange1"));
}

// Builds one bolt for the list tests. The grip thickness and depth offset are the same for all of
// them; the negative offset shows that a sign survives the trip through the row texts.
LsPosItem Item(const char* size, int mode, double len, double wing, uint32_t cross, int ray)
{
    LsPosItem item;
    std::strncpy(item.size, size, sizeof(item.size) - 1);
    item.posMode = mode;
    item.lenPos = len;
    item.wingPos = wing;
    item.gripThick = 18;
    item.depthOffset = -8;
    item.crossJgHandle = cross;
    item.rayNo = ray;
    return item;
}

TEST_F(JgEndDlgsTest, BoltListShownAsRowsAndReadBackOnOk)
{
    CJgOddLsDlg r;
    // The two bolts differ in size, mode, positions, crossing angle and ray, so a swapped row or
    // column would be noticed.
    r.m_lsList = { Item("6.8M20X50", 0, -25, 45, 0, 1), Item("6.8M20X55", 1, 45, 40, 0x4A, 2) };
    CJgOddLsDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    ASSERT_EQ(c.GetRowCount("m_lsList"), 2);
    EXPECT_EQ(c.GetCell("m_lsList", 0, 1), CString("孔距定位"));
    // Lengths are shown with six decimals, so -25 becomes "-25.000000".
    EXPECT_EQ(c.GetCell("m_lsList", 0, 2), CString("-25.000000"));
    EXPECT_EQ(c.GetCell("m_lsList", 1, 1), CString("心线交点"));
    EXPECT_EQ(c.GetCell("m_lsList", 1, 6), CString("0X4A"));
    // An edited mode text other than the two known ones comes back as mode 2.
    c.SetCell("m_lsList", 0, 1, "其它");
    c.SetCell("m_lsList", 0, 2, "abc");
    ASSERT_TRUE(b.OnOK(c));
    ASSERT_EQ(r.m_lsList.size(), 2u);
    EXPECT_EQ(r.m_lsList[0].posMode, 2);
    EXPECT_EQ(r.m_lsList[0].lenPos, 0); // not a number
    // Shown as "0X4A" and read back as hex. Read as a decimal number, the text would not give
    // 0x4A.
    EXPECT_EQ(r.m_lsList[1].crossJgHandle, 0x4Au);
    EXPECT_EQ(r.m_lsList[1].rayNo, 2);
    EXPECT_EQ(r.m_lsList[1].depthOffset, -8);
    EXPECT_STREQ(r.m_lsList[1].size, "6.8M20X55");
}

TEST_F(JgEndDlgsTest, DeletingEveryRowHandsBackAnEmptyList)
{
    CJgOddLsDlg r;
    // The bolts differ only in their length position, 0 and 60, which tells them apart after a
    // deletion.
    r.m_lsList = { Item("6.8M20X50", 0, 0, 45, 0, 1), Item("6.8M20X50", 0, 60, 45, 0, 1) };
    CJgOddLsDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    b.DeleteRow(c, 0);
    // The remaining row moves up to index 0, so deleting index 0 again removes the second bolt.
    EXPECT_EQ(c.GetCell("m_lsList", 0, 2), CString("60.000000"));
    b.DeleteRow(c, 0);
    b.DeleteRow(c, 0); // nothing left
    ASSERT_TRUE(b.OnOK(c));
    // OK rebuilds the list from the rows, so no rows means an empty list and not the bolts the
    // record came with.
    EXPECT_TRUE(r.m_lsList.empty());
}

TEST_F(JgEndDlgsTest, StandardOutlineResetsAndLocksTheWidths)
{
    CJgOddLsDlg r;
    // Widths other than the standard 30, so that the reset is visible.
    r.m_nBerSideWidth = 45;
    r.m_nWingSideWidth = 50;
    r.m_bOddmentEditable = 0;
    CJgOddLsDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.IsEnabled("m_fOddment"));
    c.SetValue("m_bStdProfile", 1);
    b.OnControl(c, "m_bStdProfile", ControlEvent::Clicked);
    EXPECT_EQ(c.GetText("m_nBerSideWidth"), CString("30"));
    EXPECT_FALSE(c.IsEnabled("m_nWingSideWidth"));
    c.SetValue("m_bStdProfile", 0);
    // Typed while the standard outline still holds the widths. Clearing the check unlocks the
    // fields but shows 30 again, so neither this 44 nor the original 45 comes back.
    c.SetText("m_nBerSideWidth", "44");
    b.OnControl(c, "m_bStdProfile", ControlEvent::Clicked);
    EXPECT_TRUE(c.IsEnabled("m_nWingSideWidth"));
    EXPECT_EQ(c.GetText("m_nBerSideWidth"), CString("30"));
    // Locked widths from the start.
    CJgOddLsDlg locked;
    locked.m_bWidthsLocked = 1;
    CJgOddLsDlgBehaviour lb(locked);
    CMemoryControls lc;
    lb.OnInitDialog(lc);
    EXPECT_FALSE(lc.IsEnabled("m_nBerSideWidth"));
}

TEST_F(JgEndDlgsTest, LayoutAtTheMiddleDisablesTheStartAndTheEndChoiceGovernsTheOffset)
{
    CLayJgEndLsDlg r;
    r.m_iEnd = 2;
    CLayJgEndLsDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // End 2 in the record turns the start choice off on opening, before any event.
    EXPECT_FALSE(c.IsEnabled("radioEndStart"));
    // End 1 allows the offset and end 2 takes it away again, so the field follows each new choice.
    c.SetValue("m_iEnd", 1);
    b.OnControl(c, "m_iEnd", ControlEvent::Selected);
    EXPECT_TRUE(c.IsEnabled("m_fBerOffset"));
    c.SetValue("m_iEnd", 2);
    b.OnControl(c, "m_iEnd", ControlEvent::Selected);
    EXPECT_FALSE(c.IsEnabled("m_fBerOffset"));
    c.SetText("m_sLsDiameter", "16");
    b.OnControl(c, "m_sLsDiameter", ControlEvent::Selected);
    // Size 16 gives 50 here with the rows left as they opened; in the angle-end dialog above,
    // double rows of the same size give 80.
    EXPECT_EQ(r.m_nLsSpace, 50);
    EXPECT_EQ(r.m_nEndSpace, 25);
}

TEST_F(JgEndDlgsTest, FillerLayoutEnablesByRowsAndCombinationAndRefusesCounts)
{
    CFillPlankLayoutDlg r;
    r.m_bSingleWingGroup = 1;
    // With the single wing group set, alternating and a first wing do not apply. Opening the
    // dialog therefore clears both to 0 besides disabling the alternate check.
    r.m_bAlternate = 1;
    r.m_iFirstWing = 1;
    CFillPlankLayoutDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_FALSE(c.IsEnabled("radioDatumArrange0"));
    EXPECT_FALSE(c.IsEnabled("m_bAlternate"));
    EXPECT_EQ(c.GetValue("m_bAlternate"), 0);
    EXPECT_EQ(c.GetValue("m_iFirstWing"), 0);
    // The datum arrangement only becomes available with double rows, so it was off on opening and
    // comes on here.
    c.SetValue("m_iLsRows", 1);
    b.OnControl(c, "m_iLsRows", ControlEvent::Selected);
    EXPECT_TRUE(c.IsEnabled("radioDatumArrange1"));
    // One above the upper limit of 10000, the smallest count refused at that end.
    c.SetText("m_nPlankCount", "10001");
    EXPECT_FALSE(b.OnOK(c));
    EXPECT_EQ(ui.LastMessage(), CString("请输入一个介于0和10000之间的整数。"));
    c.SetText("m_nPlankCount", "3");
    EXPECT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_nPlankCount, 3);
    // The test never picks a diameter, so 16 is the dialog's own default passing through OK.
    EXPECT_EQ(r.m_sLsDiameter, CString("16"));
}

} // namespace
