// The NC settings dialog: its three fields, the driver file chosen through "...", and the prefix
// edit that takes at most five characters.
#include "dialogs/memory_controls.h"
#include "dialogs/output/set_nc_drv_dlg.h"
#include "platform/file_dialog.h"
#include "platform/scripted_ui.h"

#include <gtest/gtest.h>

namespace {

// Covers the NC settings dialog, whose browse button opens a file dialog that the scripted UI
// answers. A chosen file replaces the driver path, a cancelled one leaves it alone, and other
// edits survive both. OK then carries the fields into the record.
TEST(SetNcDrvDlg, TheBrowseButtonReplacesTheDriverAndKeepsWhatWasTyped)
{
    CScriptedUI ui;
    ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    CSetNcDrvDlg r;
    r.m_sJgNcDrvFile = "/old.drv";
    CSetNcDrvDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    EXPECT_EQ(c.GetText("m_sJgNcDrvFile"), "/old.drv");
    c.SetText("m_sWorkDirectory", "/nc");
    // Queued before the click, because the file dialog is opened and answered inside OnControl.
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [](CFileDialogRecord& d) {
        EXPECT_TRUE(d.m_bOpenFileDialog);
        EXPECT_EQ(d.m_sFilter, "角钢NC驱动(*.drv)|*.drv||");
        EXPECT_EQ(d.m_sDefExt, "*");
        d.m_sFileName = "/drivers/punch.drv";
    });
    b.OnControl(c, "btnBrowseDrvFile", ControlEvent::Clicked);
    EXPECT_EQ(c.GetText("m_sJgNcDrvFile"), "/drivers/punch.drv");
    // The directory was typed but not yet confirmed with OK, so refreshing the controls after
    // browsing must not overwrite it with the record's older value.
    EXPECT_EQ(c.GetText("m_sWorkDirectory"), "/nc");
    // Cancelled: nothing changes.
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    b.OnControl(c, "btnBrowseDrvFile", ControlEvent::Clicked);
    EXPECT_EQ(c.GetText("m_sJgNcDrvFile"), "/drivers/punch.drv");
    ASSERT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_sJgNcDrvFile, "/drivers/punch.drv");
    EXPECT_EQ(r.m_sWorkDirectory, "/nc");
}

TEST(SetNcDrvDlg, ThePrefixTakesAtMostFiveCharacters)
{
    CScriptedUI ui;
    CSetNcDrvDlg r;
    CSetNcDrvDlgBehaviour b(r);
    CMemoryControls c;
    b.OnInitDialog(c);
    // Six characters for a limit of five: the surplus F is dropped without a message and OK still
    // succeeds.
    c.SetText("m_sPartNoPrefix", "ABCDEF");
    ASSERT_TRUE(b.OnOK(c));
    EXPECT_EQ(r.m_sPartNoPrefix, "ABCDE");
    EXPECT_TRUE(ui.Messages().empty());
}

} // namespace
