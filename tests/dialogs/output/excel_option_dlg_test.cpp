// The spreadsheet options dialog: its defaults, the lists of layouts and what OK takes.
#include "dialogs/memory_controls.h"
#include "dialogs/output/excel_option_dlg.h"

#include <gtest/gtest.h>

namespace {

TEST(ExcelOptionDlg, DefaultsListsAndChoices)
{
    CExcelOptionDlg record;
    EXPECT_EQ(record.SheetCount(), 5);
    CExcelOptionDlgBehaviour behaviour(record);
    CMemoryControls controls;
    behaviour.OnInitDialog(controls);
    EXPECT_EQ(controls.GetItems("m_iMatTableStyle"), (std::vector<CString> { "一般样式", "Brelmor铁塔厂" }));
    EXPECT_EQ(controls.GetItems("m_iLsTableStyle"), (std::vector<CString> { "一般样式", "Tassik铁塔厂" }));
    EXPECT_EQ(controls.GetItems("m_iWeldTableStyle"), (std::vector<CString> { "一般样式" }));
    EXPECT_EQ(controls.GetValue("m_bDataSheet"), 1);
    EXPECT_EQ(controls.GetValue("m_iMatTableStyle"), 0);
    controls.SetValue("m_bDataSheet", 0);
    controls.SetValue("m_bWeldTable", 0);
    controls.SetValue("m_iMatTableStyle", 1);
    controls.SetValue("m_iLsTableStyle", 1);
    ASSERT_TRUE(behaviour.OnOK(controls));
    EXPECT_EQ(record.SheetCount(), 3);
    EXPECT_EQ(record.m_iMatTableStyle, 1);
    EXPECT_EQ(record.m_iLsTableStyle, 1);
    // One instance for the run: the last choices are the next defaults.
    EXPECT_EQ(&CExcelOptionDlg::Instance(), &CExcelOptionDlg::Instance());
}

} // namespace
