// The cell dialog of table templates: its defaults, the content list with its codes, the display
// text that follows the chosen content, and the enabling by data type.
#include "cadplugin/tables/def_table.h"
#include "dialogs/memory_controls.h"

#include <gtest/gtest.h>

namespace {

// Drives the table cell dialog without a window, through in-memory controls. The fixture builds
// the dialog on its record and initialises it, so a test starts from the defaults. Choose sets a
// control and then raises its Selected event, which lets the dialog update the other controls.
// OnOK writes the result into the record, so the record's code is checked only after it.
struct CellDialog {
    CTableCellDlgRecord record;
    CTableCellDlg dialog { record };
    CMemoryControls controls;
    CellDialog() { dialog.OnInitDialog(controls); }
    void Choose(const char* name, int value)
    {
        controls.SetValue(name, value);
        dialog.OnControl(controls, name, ControlEvent::Selected);
    }
};

} // namespace

TEST(CTableCellDlg, ANewDialogOffersATitleTextOfTheFirstContentCentred)
{
    CellDialog d;
    EXPECT_EQ(d.controls.GetValue("DataType"), 0);
    EXPECT_EQ(d.controls.GetValue("ContentIndex"), 0);
    EXPECT_EQ(d.controls.GetItems("ContentIndex").at(0), CString("代号"));
    EXPECT_EQ(d.controls.GetItems("ContentIndex").size(), 42u);
    EXPECT_EQ(d.controls.GetText("TextHigh"), CString("3"));
    EXPECT_EQ(d.controls.GetValue("Align"), 4);
    EXPECT_TRUE(d.controls.GetText("Content").IsEmpty());
    EXPECT_TRUE(d.controls.IsEnabled("Content"));
    EXPECT_TRUE(d.controls.IsEnabled("ContentIndex"));
    EXPECT_FALSE(d.controls.IsShown("WidthFactor"));
}

TEST(CTableCellDlg, TheDataTypeEnablesTheContentListAndTheDisplayText)
{
    CellDialog d;
    // Starting with type 3, which disables both controls, makes the later checks see real changes:
    // type 2 brings back the list alone, type 1 the text too.
    d.Choose("DataType", 3);
    EXPECT_FALSE(d.controls.IsEnabled("ContentIndex"));
    EXPECT_FALSE(d.controls.IsEnabled("Content"));
    d.Choose("DataType", 2);
    EXPECT_TRUE(d.controls.IsEnabled("ContentIndex"));
    EXPECT_FALSE(d.controls.IsEnabled("Content"));
    d.Choose("DataType", 1);
    EXPECT_TRUE(d.controls.IsEnabled("Content"));
}

TEST(CTableCellDlg, TheChosenContentNamesTheCellAndItsCodeIsStored)
{
    struct Case {
        int index;
        const char* name;
        int code;
    };
    // Codes do not follow list positions: item 17 has code 18, but the last of the 42 items, 41,
    // has 38.
    for (const Case& c : { Case { 17, "总重", 18 }, Case { 32, "备注", 37 }, Case { 41, "日期", 38 },
                           Case { 37, "13.5孔图符", 1001 } }) {
        CellDialog d;
        d.Choose("ContentIndex", c.index);
        EXPECT_EQ(d.controls.GetText("Content"), CString(c.name));
        ASSERT_TRUE(d.dialog.OnOK(d.controls));
        EXPECT_EQ(d.record.ItemCode, c.code) << c.name;
    }
}

TEST(CTableCellDlg, AnUnknownCodeOpensTheListWhereItWasAndOKStoresThatItemsCode)
{
    CTableCellDlgRecord record;
    record.ContentIndex = 5;
    record.ItemCode = 8;
    CTableCellDlg dialog(record);
    CMemoryControls controls;
    dialog.OnInitDialog(controls);
    EXPECT_EQ(controls.GetValue("ContentIndex"), 5);
    ASSERT_TRUE(dialog.OnOK(controls));
    EXPECT_EQ(record.ItemCode, 5);
    // Only the code changes here, yet the list moves from item 5 to 36: a known code decides the
    // position.
    record.ItemCode = 36;
    dialog.OnInitDialog(controls);
    EXPECT_EQ(controls.GetValue("ContentIndex"), 36);
}
