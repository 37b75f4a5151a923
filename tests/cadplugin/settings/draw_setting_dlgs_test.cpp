// The settings sheet and the scale dialog, driven by script lines as the host without a window
// answers dialogs, and their behaviour on named controls.
#include "plugin_fixture.h"

#include "cadplugin/settings/draw_setting_dlgs.h"
#include "dialogs/memory_controls.h"

using namespace plugintest;

// StruMapScale is not answered here, so its 20 shows that OK leaves an untouched scale as it was.
TEST(DrawScaleDlg, OkChangesTheScalesForLaterDrawingsWithoutWritingThem)
{
    PluginHost host;
    ASSERT_EQ(host.Run({ "EnvScaleSet", "SingleLineScale=200", "PartMapScale=10", "OK" }), 0);
    EXPECT_EQ(g_sysSetPara.SingleLineScale, 200);
    EXPECT_EQ(g_sysSetPara.StruMapScale, 20);
    EXPECT_EQ(g_sysSetPara.PartMapScale, 10);
    // The scales have no line in the settings file, so OK here has nothing to save and "map.set"
    // must not appear.
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() / "map.set"));
    EXPECT_FALSE(PluginResourcesCurrent());
}

TEST(DrawScaleDlg, AScaleOutsideOneToFiveHundredIsRefused)
{
    PluginHost host;
    // 501 is the first whole number past the upper limit; the refused OK must leave the record at
    // 20.
    ASSERT_EQ(host.Run({ "EnvScaleSet", "StruMapScale=501", "OK" }), 0);
    EXPECT_TRUE(host.Printed("请输入一个介于1和500之间的整数。"));
    EXPECT_EQ(g_sysSetPara.StruMapScale, 20);
    // 25 is within the range, so only CANCEL can account for the scale staying at 20.
    ASSERT_EQ(host.Run({ "EnvScaleSet", "StruMapScale=25", "CANCEL" }), 0);
    EXPECT_EQ(g_sysSetPara.StruMapScale, 20);
}

TEST(DrawSettingSheet, OkCopiesThePagesBackAndRewritesTheSettingsFile)
{
    PluginHost host;
    ASSERT_EQ(host.Run({ "EnvGeneralSet", "RowHigh=180", "LsKongStyle=2", "GenPolarCoord=1", "DimLine=4",
                         "PartMapStyle=1", "OK" }),
              0);
    EXPECT_EQ(g_sysSetPara.RowHigh, 180);
    EXPECT_EQ(g_sysSetPara.LsKongStyle, 2);
    EXPECT_EQ(g_sysSetPara.GenPolarCoord, 1);
    EXPECT_EQ(g_sysSetPara.DimLine, 4);
    EXPECT_EQ(g_sysSetPara.PartMapStyle, 1);
    const std::string written = ReadFile(ProgramFolder() / "map.set");
    // The " ;" after the number pins the whole value: "RowHigh=1800 ;" would not match. DimLine is
    // the file's last line, so finding it shows the writing reached the end.
    EXPECT_NE(written.find("RowHigh=180 ;"), std::string::npos);
    EXPECT_NE(written.find("DimLine=4 ;"), std::string::npos);
}

TEST(DrawSettingSheet, CancelLeavesTheRecordAndTheFileAndOkWritesEvenUnchanged)
{
    PluginHost host;
    ASSERT_EQ(host.Run({ "EnvGeneralSet", "RowHigh=180", "CANCEL" }), 0);
    EXPECT_EQ(g_sysSetPara.RowHigh, 165);
    EXPECT_FALSE(std::filesystem::exists(ProgramFolder() / "map.set"));
    // No control is changed and the cancelled run left no file, so the file found next can only
    // come from this OK.
    ASSERT_EQ(host.Run({ "EnvGeneralSet", "OK" }), 0);
    EXPECT_TRUE(std::filesystem::exists(ProgramFolder() / "map.set"));
}

TEST(DrawSettingSheet, RefusedValuesKeepTheSheetFromClosing)
{
    struct Case {
        const char* control;
        const char* value;
    };
    // The sheet is stricter than the file reader, which takes a colour such as VisibleOutline=999
    // unchecked.
    const Case cases[] = { { "VisibleOutline", "0" }, { "HuoQuLine", "256" }, { "HoleAugmentInNC", "11" },
                           { "RowHigh", "0" }, { "TblContentTextSize", "0" }, { "MinWingThick", "abc" } };
    for (const Case& c : cases) {
        // Record, sheet and controls are new for each case, so a refusal comes from that one value
        // and not from one left by an earlier case.
        CDrawSettingSheetRecord record;
        CDrawSettingSheet sheet(record);
        CMemoryControls controls;
        sheet.OnInitDialog(controls);
        controls.SetText(c.control, c.value);
        EXPECT_FALSE(sheet.OnOK(controls)) << c.control;
    }
}

TEST(DrawSettingSheet, TheRowsLabelFollowsTheLayoutSwitch)
{
    CDrawSettingSheetRecord record;
    CDrawSettingSheet sheet(record);
    CMemoryControls controls;
    sheet.OnInitDialog(controls);
    EXPECT_EQ(controls.GetText("PartRowsNLabel"), CString("每列最多行数:"));
    controls.SetValue("CardLayoutBaseRow", 0);
    // The test sets the switch and then passes on the click itself; the label is expected to
    // change from rows per column to columns per row.
    sheet.OnControl(controls, "CardLayoutBaseRow", ControlEvent::Clicked);
    EXPECT_EQ(controls.GetText("PartRowsNLabel"), CString("每行最多列数:"));
    EXPECT_EQ(controls.GetItems("PartMapStyle").size(), 2u);
}

TEST(DrawSettingSheet, TheCardButtonsTakeAChosenPathAndKeepOtherEdits)
{
    PluginHost host;
    CDrawSettingSheetRecord record;
    CDrawSettingSheet sheet(record);
    CMemoryControls controls;
    sheet.OnInitDialog(controls);
    // This edit is only in the controls, not in the record. A button handler that refilled the
    // page from the record would lose it.
    controls.SetText("RowHigh", "190");
    host.input.SetLines({ "/cards/plate" });
    // The sheet is called directly, without Run, so the editor needs its input set by hand for the
    // file dialog to get its answer.
    host.Ed().SetInput(&host.input);
    sheet.OnControl(controls, "PlankCardBrowse", ControlEvent::Clicked);
    // PluginHost destroys its input before its session, so the editor must not keep the pointer.
    host.Ed().SetInput(nullptr);
    // The path was answered without an extension; ".dwg" is added to it.
    EXPECT_EQ(controls.GetText("PlankCard"), CString("/cards/plate.dwg"));
    EXPECT_EQ(controls.GetText("RowHigh"), CString("190"));
}
