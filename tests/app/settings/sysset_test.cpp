// System settings sheet: filling, page behaviour, validation and the commit into profile, settings and tower.
#include "app/settings/sysset_command.h"

#include "model/library/library_tables.h"
#include "model/settings/settings_archive.h"
#include "model/tower/tower.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "platform/settings.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Records what the command asks of the view and the document.
class RecordingHost : public ISysSettingHost {
public:
    bool client = false;
    bool partEditor = false;
    // Kept in call order, so a test can ask what came last as well as whether something was
    // called.
    std::vector<std::string> calls;
    // The rotate step and the background colour are stored as last values and do not enter calls,
    // so the order checks say nothing about them.
    double rotateStep = 0;
    uint32_t backColor = 0;

    bool IsClientMode() const override { return client; }
    bool IsPartEditorMode() const override { return partEditor; }
    void OnAutoSaveIntervalChanged(int32_t ms) override { calls.push_back("autosave " + std::to_string(ms)); }
    void SetWireOverSolid(int32_t on) override { calls.push_back("wire " + std::to_string(on)); }
    void SetRebuildFlag() override { calls.push_back("rebuild"); }
    void InvalidateView() override { calls.push_back("invalidate"); }
    void SetRotateStep(double d) override { rotateStep = d; }
    void SetBackColor(uint32_t c) override { backColor = c; }
    void RefreshDisplay() override { calls.push_back("refresh"); }
    // Compares the whole text including the argument: "wire 1" is not found when only "wire 0" was
    // recorded.
    bool Called(const std::string& call) const
    {
        for (const std::string& c : calls)
            if (c == call)
                return true;
        return false;
    }
};

// Each test gets its own parameters, state, host and tower, but the library tables are global and
// so are reset on both sides. The starting values are picked to make the sheet's conversions
// visible.
class SysSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
        para.ResetDisplayFilter();
        // Milliseconds, while the sheet shows minutes: 120000 / 60000 = 2.
        para.autoSaveInterval = 120000;
        // The fraction tells truncation from rounding: the sheet must show 25, where rounding
        // would give 26.
        para.rotateTowerHeight = 25.7;
        // A confirmed sheet writes this archive, so it is placed in the test's home directory.
        state.settingsArchive = vektest::Home() / kCfgFileName;
        ResetLibraryTables();
    }
    void TearDown() override { ResetLibraryTables(); }

    CScriptedUI ui;
    CSysPara para;
    CSysSettingState state;
    RecordingHost host;
    CTower tower;
};

TEST_F(SysSetTest, DefaultSchemeIsTheSettingsDefault)
{
    // The default colours exist twice, in kDefaultPartColors and in the parameters after
    // ResetDisplayFilter. Changing one of them alone fails here, with the item's name in the
    // message.
    for (int i = 0; i < kPartColorItems; ++i)
        EXPECT_EQ(kDefaultPartColors[i], para.partColor[i]) << kPartColorItemText[i];
    EXPECT_EQ(kDefaultPartColors[kColorLsM24], VekRgb(46, 0, 91));
}

TEST_F(SysSetTest, FillShowsIntervalInMinutesAndRotationAsInteger)
{
    tower.m_fMaxJgLength = 12000;
    state.userName = "张三";
    state.jgGuiGeFile = "/x/a.jgt";
    // Only this start-up key is written; StartLoadData is left out and must come back as 0.
    WriteProfileInt("Settings", "StartCreateTa", 1);
    CSysSetSheetRecord sheet;
    // With false as the last argument the sheet gets all four pages, the start-up page second.
    FillSysSetSheet(sheet, &tower, para, state, false);
    EXPECT_EQ(sheet.general.autoSaveMinutes, 2u);
    EXPECT_DOUBLE_EQ(sheet.general.maxJgLength, 12000);
    EXPECT_EQ(sheet.general.userName.Str(), "张三");
    EXPECT_EQ(sheet.general.jgGuiGeFile.Str(), "/x/a.jgt");
    EXPECT_EQ(sheet.startUp.startCreateTa, 1);
    EXPECT_EQ(sheet.startUp.startLoadData, 0);
    EXPECT_EQ(sheet.display.rotateValue, 25);
    EXPECT_EQ(sheet.display.RotateLabel().Str(), "塔高25m");
    EXPECT_EQ(sheet.design.footNailSpace, para.footNailSpace);
    std::vector<CString> pages = sheet.PageCaptions();
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[1].Str(), "启动");
}

TEST_F(SysSetTest, ClientModeSheetHasThreePagesAndKeepsStartUpProfile)
{
    host.client = true;
    WriteProfileInt("Settings", "StartLoadData", 1);
    // The answer is queued before the command runs. The lambda is called when the command opens
    // the sheet, with the record already filled, and IDOK is then returned as if the user had
    // confirmed.
    ui.AnswerDialogAs<CSysSetSheetRecord>(CSysSetSheetRecord::kDialogName, IDOK, [](CSysSetSheetRecord& s) {
        std::vector<CString> pages = s.PageCaptions();
        ASSERT_EQ(pages.size(), 3u);
        EXPECT_EQ(pages[0].Str(), "常规");
        EXPECT_EQ(pages[1].Str(), "显示");
        EXPECT_EQ(pages[2].Str(), "设计");
        s.startUp.startLoadData = 0; // not shown, so never written
    });
    EXPECT_EQ(OnSysSetting(&tower, state, host, para), IDOK);
    // The default of -1 tells a missing key from a stored 0; the 1 written before the command must
    // still be there.
    EXPECT_EQ(GetProfileInt("Settings", "StartLoadData", -1), 1);
}

TEST_F(SysSetTest, OkWritesProfileSettingsAndTowerInOrder)
{
    // The values set here cover each page, so the checks below follow one confirmation into the
    // tower, the profile, the state, the parameters and the host.
    ui.AnswerDialogAs<CSysSetSheetRecord>(CSysSetSheetRecord::kDialogName, IDOK, [](CSysSetSheetRecord& s) {
        s.general.maxJgLength = 9000;
        s.general.userName = "李四";
        s.general.shortUserName = "LS";
        s.general.zhunJuFile = "/g/Tower.jgg";
        s.startUp.startLoadData = 1;
        s.display.showSolidLs = 0;
        s.display.showLineInSolid = 1;
        s.display.rotateValue = 40;
        s.design.jgGap = 12;
        s.design.footNailHoleRange = 80;
    });
    ASSERT_EQ(OnSysSetting(&tower, state, host, para), IDOK);
    EXPECT_DOUBLE_EQ(tower.m_fMaxJgLength, 9000);
    EXPECT_EQ(GetProfileString("Settings", "USER_NAME").Str(), "李四");
    EXPECT_EQ(GetProfileString("Settings", "SHORTUSER_NAME").Str(), "LS");
    EXPECT_EQ(GetProfileString("Settings", "ZhunJuFile").Str(), "/g/Tower.jgg");
    EXPECT_EQ(GetProfileInt("Settings", "StartLoadData", -1), 1);
    // This value was not touched in the sheet but is written all the same. A missing key would
    // read as -1.
    EXPECT_EQ(GetProfileInt("Settings", "LoadConfigFile", -1), 0);
    EXPECT_EQ(state.userName.Str(), "李四");
    EXPECT_EQ(para.dispSolidLs, 0);
    EXPECT_EQ(para.jgGap, 12);
    EXPECT_DOUBLE_EQ(para.footNailHoleRange, 80);
    // The whole number from the slider replaces the former 25.7, fraction included.
    EXPECT_DOUBLE_EQ(para.rotateTowerHeight, 40);
    // 120000 shown as 2 minutes comes back as 120000: the document is not told.
    EXPECT_EQ(para.autoSaveInterval, 120000);
    EXPECT_FALSE(host.Called("autosave 120000"));
    EXPECT_TRUE(host.Called("wire 1"));
    // No colour was changed, so the solids need no rebuild although other display options did
    // change.
    EXPECT_FALSE(host.Called("rebuild"));
    // The host does not get the chosen height itself: for 40 the step is 1200, 30 times as much.
    EXPECT_DOUBLE_EQ(host.rotateStep, 1200);
    EXPECT_EQ(host.backColor, static_cast<uint32_t>(para.partColor[kColorBackground]));
    ASSERT_FALSE(host.calls.empty());
    // The refresh has to be the last call, or the view would be drawn before some of the new
    // settings had arrived.
    EXPECT_EQ(host.calls.back(), "refresh");

    // The settings archive holds the confirmed record.
    CSysPara back;
    back.ResetDisplayFilter();
    ASSERT_EQ(back.ReadCfgFile(state.settingsArchive.string().c_str()), 1);
    EXPECT_EQ(back.jgGap, 12);
    EXPECT_EQ(back.dispSolidLs, 0);
}

TEST_F(SysSetTest, PartEditorTakesSecondBackgroundAndLeavesWireAlone)
{
    host.partEditor = true;
    // Without a lambda the sheet is confirmed exactly as it was filled.
    ui.AnswerDialog(CSysSetSheetRecord::kDialogName, IDOK);
    OnSysSetting(&tower, state, host, para);
    EXPECT_EQ(host.backColor, static_cast<uint32_t>(para.partColor[kColorBackground2]));
    // rfind with position 0 matches only at the start of the text, so this rejects a wire call
    // with either argument.
    for (const std::string& c : host.calls)
        EXPECT_NE(c.rfind("wire", 0), 0u) << c;
}

TEST_F(SysSetTest, ConfigurationFileWrittenOnlyWhenChosen)
{
    std::filesystem::path cfg = vektest::Home() / "pos.tdc";
    state.configFilePath = cfg.string();
    // The sheet takes its choice from this flag, so confirming it unchanged writes the
    // configuration file.
    state.loadConfigFile = 1;
    ui.AnswerDialog(CSysSetSheetRecord::kDialogName, IDOK);
    OnSysSetting(&tower, state, host, para);
    EXPECT_TRUE(std::filesystem::exists(cfg));
    EXPECT_EQ(GetProfileString("Settings", "ConfigFilePath").Str(), cfg.string());

    // Removed so that the second run shows by the file's absence that nothing was written.
    std::filesystem::remove(cfg);
    ui.AnswerDialogAs<CSysSetSheetRecord>(CSysSetSheetRecord::kDialogName, IDOK,
                                          [](CSysSetSheetRecord& s) { s.startUp.cfgChoice = 0; });
    OnSysSetting(&tower, state, host, para);
    EXPECT_FALSE(std::filesystem::exists(cfg));
    EXPECT_EQ(state.loadConfigFile, 0);
}

TEST_F(SysSetTest, EmptyAngleSizeFileKeepsTableAndNamedFileIsLoaded)
{
    // A mark that exists only in memory: any reload of the table during the command would
    // overwrite the 9.
    JgGuiGeTbl.rows[0].innerR = 9;
    ui.AnswerDialog(CSysSetSheetRecord::kDialogName, IDOK);
    OnSysSetting(&tower, state, host, para);
    // The default "unset" separates a key written as empty from one never written. The empty name
    // is stored, yet no table is loaded for it.
    EXPECT_EQ(GetProfileString("Settings", "JgGuiGeFile", "unset").Str(), "");
    EXPECT_DOUBLE_EQ(JgGuiGeTbl.rows[0].innerR, 9);

    std::filesystem::path file = vektest::Home() / "one.jgt";
    // The first line gives the number of rows and the second is the single row. Loading replaces
    // the table, so rowCount drops to 1 instead of growing.
    ASSERT_TRUE(WriteFileAtomically(file, std::string("1 \r\n50.000000 4.000000 5.500000 3.059000 \r\n")));
    ui.AnswerDialogAs<CSysSetSheetRecord>(CSysSetSheetRecord::kDialogName, IDOK,
                                          [&file](CSysSetSheetRecord& s) { s.general.jgGuiGeFile = file.string(); });
    OnSysSetting(&tower, state, host, para);
    EXPECT_EQ(JgGuiGeTbl.rowCount, 1);
    EXPECT_EQ(state.jgGuiGeFile.Str(), file.string());

    // A file that cannot be read: the reader's message, the name is kept in the profile anyway.
    ui.AnswerDialogAs<CSysSetSheetRecord>(CSysSetSheetRecord::kDialogName, IDOK,
                                          [](CSysSetSheetRecord& s) { s.general.lsGuiGeFile = "/nonexistent/x.lst"; });
    OnSysSetting(&tower, state, host, para);
    EXPECT_EQ(ui.LastMessage().Str(), "打不开螺栓规格库文件,螺栓规格将缺省");
    EXPECT_EQ(GetProfileString("Settings", "LsGuiGeFile").Str(), "/nonexistent/x.lst");
}

TEST_F(SysSetTest, CustomColourForBoltItemRebuildsWithoutMarkingAngles)
{
    CJgPart* jg = tower.Jg.Add(true);
    // Cleared so that a later 1 can only come from the command.
    jg->isModified = 0;
    // The lambda captures this because it queues a second answer, for the colour dialog, while the
    // sheet's own answer is still running.
    ui.AnswerDialogAs<CSysSetSheetRecord>(CSysSetSheetRecord::kDialogName, IDOK, [this](CSysSetSheetRecord& s) {
        CDisplayPage& d = s.display;
        // No real sheet is opened by the script, so the page is initialised by hand. The combo has
        // no entries to look up until then.
        d.OnInitPage();
        EXPECT_EQ(d.curItem, 2);
        EXPECT_EQ(d.combo.GetEntry(d.combo.GetCurSel()).text.Str(), "自定义");
        d.OnSelectItem(kColorLsM12);
        // Looked up only after the item is selected, because the combo is filled for that item:
        // "...." is at 14 for a fixed colour and at 15 when a custom entry stands before it.
        int other = d.combo.FindColor(kColorComboOther);
        // Must be queued before OnSelectComboEntry, which opens the colour dialog at once. The
        // dialog starts from the item's present colour, here magenta.
        ui.AnswerDialogAs<CColorDialogRecord>(CColorDialogRecord::kDialogName, IDOK, [](CColorDialogRecord& c) {
            EXPECT_EQ(c.color, VekRgb(255, 0, 255));
            c.color = VekRgb(1, 2, 3);
        });
        d.OnSelectComboEntry(other);
        EXPECT_EQ(d.colors[kColorLsM12], VekRgb(1, 2, 3));
        EXPECT_EQ(d.colorsChanged, 1);
        // The chosen colour gets its own entry directly before "....", and the selection moves
        // from "...." to it.
        int sel = d.combo.GetCurSel();
        EXPECT_EQ(d.combo.GetEntry(sel).text.Str(), "自定义");
        EXPECT_EQ(d.combo.GetEntry(sel + 1).text.Str(), "....");
    });
    OnSysSetting(&tower, state, host, para);
    EXPECT_EQ(para.partColor[kColorLsM12], VekRgb(1, 2, 3));
    EXPECT_TRUE(host.Called("rebuild"));
    // Bolt colours need new solids but leave the angles alone, so the rebuild must not mark them.
    EXPECT_EQ(jg->isModified, 0);

    // A changed angle colour marks every angle modified.
    ui.AnswerDialogAs<CSysSetSheetRecord>(CSysSetSheetRecord::kDialogName, IDOK, [](CSysSetSheetRecord& s) {
        // StoreColor is called directly, without the combo. The host still holds the "rebuild" of
        // the first run, so only the angle's mark is checked this time.
        s.display.StoreColor(kColorJgEdge, VekRgb(9, 9, 9));
    });
    OnSysSetting(&tower, state, host, para);
    EXPECT_EQ(jg->isModified, 1);
    EXPECT_EQ(para.partColor[kColorJgEdge], VekRgb(9, 9, 9));
}

TEST_F(SysSetTest, ColourRulesOfTheDisplayPage)
{
    // The page is used alone here, without sheet or command, so it needs its colours copied in
    // before OnInitPage fills the combo from them.
    CDisplayPage d;
    for (int i = 0; i < kPartColorItems; ++i)
        d.colors[i] = para.partColor[i];
    d.OnInitPage();
    // Items 0, 1, 13 and 14 never set the flag; an unchanged colour neither.
    d.StoreColor(kColorNode, VekRgb(1, 1, 1));
    d.StoreColor(kColorBackground2, VekRgb(1, 1, 1));
    // Storing the colour an item already has is no change, even for an item that otherwise sets
    // the flag.
    d.StoreColor(kColorPlank, d.colors[kColorPlank]);
    EXPECT_EQ(d.colorsChanged, 0);
    // A cancelled colour dialog keeps the starting colour.
    d.OnSelectItem(kColorPlank);
    // The chooser passed as an argument takes the place of the colour dialog, so no scripted
    // answer is needed. An empty optional means cancelled.
    d.OnSelectComboEntry(d.combo.FindColor(kColorComboOther), [](int32_t) { return std::optional<int32_t>(); });
    EXPECT_EQ(d.colors[kColorPlank], VekRgb(0, 255, 128));
    EXPECT_EQ(d.colorsChanged, 0);
    // A named entry is stored at once.
    d.OnSelectComboEntry(d.combo.FindColor(VekRgb(255, 0, 0)));
    EXPECT_EQ(d.colors[kColorPlank], VekRgb(255, 0, 0));
    EXPECT_EQ(d.colorsChanged, 1);
    // Cleared so that the 1 below can come only from OnDefaultScheme.
    d.colorsChanged = 0;
    // A value outside the default scheme, there to be overwritten.
    d.colors[kColorJgLine] = 7;
    d.OnDefaultScheme();
    EXPECT_EQ(d.colorsChanged, 1);
    EXPECT_EQ(d.colors[kColorJgLine], VekRgb(150, 150, 255));
    // The current item is still the plate set to red above. The scheme must refresh the combo as
    // well as the array, or it would go on showing red.
    EXPECT_EQ(d.combo.GetSelColor(), VekRgb(0, 255, 128));
}

TEST_F(SysSetTest, SliderMappingIsOneReversedMapping)
{
    // The two ends fix the direction: the largest value sits at position 1 and the smallest at
    // position 100. The loop then shows that each whole value from 1 to 100 survives the trip
    // there and back.
    EXPECT_EQ(CDisplayPage::SliderPosFromValue(100), 1);
    EXPECT_EQ(CDisplayPage::SliderPosFromValue(1), 100);
    for (int v = 1; v <= 100; ++v)
        EXPECT_EQ(CDisplayPage::ValueFromSliderPos(CDisplayPage::SliderPosFromValue(v)), v);
}

TEST_F(SysSetTest, ViewFilterChangedThenSheetCancelledStays)
{
    ui.AnswerDialogAs<CSysSetSheetRecord>(CSysSetSheetRecord::kDialogName, IDCANCEL, [this](CSysSetSheetRecord& s) {
        // Queued inside the sheet's answer, so the filter dialog is confirmed while the sheet
        // around it is later cancelled.
        ui.AnswerDialogAs<CDisplayFilterRecord>(CDisplayFilterRecord::kDialogName, IDOK,
                                                [](CDisplayFilterRecord& f) {
                                                    EXPECT_EQ(f.filter1.Str(), "STL");
                                                    EXPECT_EQ(f.filter3.Str(), "Y13");
                                                    EXPECT_EQ(f.showHiddenJg, 1);
                                                    f.filter1 = "S";
                                                    f.showLineNode = 0;
                                                    f.showHiddenJg = 0;
                                                });
        // The button edits filterTarget, which is para itself and not a copy in the sheet. That is
        // why cancelling cannot take the filter back. Button 1087 belongs to the right view, as
        // the checks below show.
        EXPECT_TRUE(CDisplayPage::OnViewFilterButton(1087, *s.filterTarget));
        // This edit lives only in the sheet's record, so cancelling drops it.
        s.design.jgGap = 99;
    });
    EXPECT_EQ(OnSysSetting(&tower, state, host, para), IDCANCEL);
    EXPECT_EQ(para.layerFilter1[kViewRight].Str(), "S");
    EXPECT_EQ(para.showLineNode[kViewRight], 0);
    EXPECT_EQ(para.showHiddenJg, 0);
    EXPECT_NE(para.jgGap, 99);
    // A cancelled sheet writes no archive, although the filter in para has changed.
    EXPECT_FALSE(std::filesystem::exists(state.settingsArchive));
    // An id that is not one of the filter buttons gives false; no dialog answer is queued for it.
    EXPECT_FALSE(CDisplayPage::OnViewFilterButton(1091, para));
}

TEST_F(SysSetTest, DesignPageRanges)
{
    struct Case {
        double range;
        int angle;
        int16_t pad;
        int control; // 0: accepted
    };
    // The limits belong to the range: 10 and 1000, 1 and 179, 0 and 10 are accepted, and values
    // just outside are refused. Each refused case breaks one field only, so the reported control
    // is unambiguous.
    const Case cases[] = {
        {10, 1, 0, 0},        {1000, 179, 10, 0},   {9.99, 80, 5, IDC_E_FOOTNAIL_HOLE_RANGE},
        {1000.5, 80, 5, IDC_E_FOOTNAIL_HOLE_RANGE}, {60, 0, 5, IDC_E_MIN_PLANK_ANGLE},
        {60, 180, 5, IDC_E_MIN_PLANK_ANGLE},        {60, 80, 11, IDC_E_PAD_M20},
        {60, 80, -1, IDC_E_PAD_M20},
    };
    for (const Case& c : cases) {
        // A fresh page for each case, so no value carries over from the one before.
        CDesignPage page;
        page.footNailHoleRange = c.range;
        page.minPlankEdgeAngle = c.angle;
        // Index 2 is the pad thickness reported under IDC_E_PAD_M20.
        page.padThick[2] = c.pad;
        int control = 0;
        std::optional<CString> message = page.Validate(&control);
        EXPECT_EQ(control, c.control) << c.range << " " << c.angle << " " << c.pad;
        // Message and control go together: an accepted page gives no message and leaves the
        // control at 0.
        EXPECT_EQ(message.has_value(), c.control != 0);
    }
    CDesignPage defaults;
    EXPECT_EQ(defaults.padThick[0], 5);
    EXPECT_EQ(defaults.padThick[3], 9);
    EXPECT_EQ(RangeMessage(1, 179).Str(), "请输入一个介于1和179之间的整数。");
}

TEST_F(SysSetTest, FileButtonsPutTheChosenPathIntoTheirBox)
{
    CGeneralPage page;
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [](CFileDialogRecord& r) {
        EXPECT_EQ(r.m_sFilter.Str(), "螺栓规格文件(*.lst)|*.lst||");
        EXPECT_EQ(r.m_sDefExt.Str(), "lst");
        // The box is empty, so the dialog opens with a proposed name. The configuration file
        // dialog below proposes none.
        EXPECT_EQ(r.m_sFileName.Str(), "Tower");
        r.m_sFileName = "/lib/bolts.lst";
    });
    EXPECT_TRUE(page.OnBrowseFile(IDC_BN_LSGUIGE_FILE));
    EXPECT_EQ(page.lsGuiGeFile.Str(), "/lib/bolts.lst");
    // After a cancelled dialog the function returns false and the box stays as it was, here empty.
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    EXPECT_FALSE(page.OnBrowseFile(IDC_BN_JGGUIGE_FILE));
    EXPECT_TRUE(page.jgGuiGeFile.IsEmpty());

    CStartUpPage start;
    ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK, [](CFileDialogRecord& r) {
        EXPECT_EQ(r.m_sTitle.Str(), "定位系统配置文件");
        EXPECT_EQ(r.m_sDefExt.Str(), "tdc");
        EXPECT_TRUE(r.m_sFileName.IsEmpty());
        r.m_sFileName = "/c/a.tdc";
    });
    EXPECT_TRUE(start.OnBrowseConfigFile());
    EXPECT_EQ(start.cfgFilePath.Str(), "/c/a.tdc");
    EXPECT_FALSE(CStartUpPage::IsConfigFileChoiceEnabled());
}

// A plain TEST: the list of entries is separate from the Qt combo and needs neither the scripted
// UI nor the library tables.
TEST(ColorComboItems, FillAddAndFind)
{
    CColorComboItems items;
    items.Fill(VekRgb(255, 0, 0));
    EXPECT_EQ(items.GetCount(), 15);
    EXPECT_EQ(items.GetCurSel(), 0);
    EXPECT_EQ(items.GetEntry(14).text.Str(), "....");
    // The "...." entry holds -1 in place of a colour, which is how it can be told from a real one.
    EXPECT_EQ(items.GetEntry(14).color, -1);
    EXPECT_EQ(items.GetEntry(4).text.Str(), "紫红");

    items.Fill(VekRgb(150, 150, 255));
    ASSERT_EQ(items.GetCount(), 16);
    EXPECT_EQ(items.GetCurSel(), 14);
    EXPECT_EQ(items.GetEntry(14).text.Str(), "自定义");
    EXPECT_EQ(items.GetEntry(15).text.Str(), "....");
    EXPECT_EQ(items.GetSelColor(), VekRgb(150, 150, 255));

    // Dark blue is already among the fixed entries, so it is refused as a duplicate and the count
    // stays at 16.
    EXPECT_EQ(items.AddColor(VekRgb(0, 0, 128), "x", true), -1);
    EXPECT_EQ(items.GetCount(), 16);
    // AddColor appends at the end and returns the new index, 16, so the entry lands after "....".
    // Only Fill puts a custom colour before it.
    EXPECT_EQ(items.AddColor(VekRgb(1, 1, 1), "y", true), 16);
    EXPECT_EQ(items.FindColor(VekRgb(1, 1, 1)), 16);
    EXPECT_EQ(items.FindColor(VekRgb(2, 2, 2)), -1);
    items.SetCurSel(15);
    EXPECT_EQ(items.GetSelColor(), -1);
    // With no selection GetSelColor gives -1, the same as for "....", so a caller cannot tell the
    // two apart by the colour alone.
    items.SetCurSel(-1);
    EXPECT_EQ(items.GetSelColor(), -1);
}

} // namespace
