// Library table editors: grid contents, refused cells, export and import through the library files.
#include "app/libedit/libtable_editor.h"

#include "model/base/client_mode.h"
#include "model/library/library_tables.h"
#include "platform/file_dialog.h"
#include "platform/files.h"
#include "platform/scripted_ui.h"
#include "test_env.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// Drives the library table editor without a window, with scripted answers standing in for message
// boxes and file dialogs. An editor is built for one table kind, OnInitDialog copies the global
// table into the grid, SetCellText changes only the grid, and OnOK or OnExport checks the cells
// and writes them back to the global table. OnImport works the other way: it reads a file into the
// global table and refills the grid. Because the tables are globals shared by the whole test
// program, the fixture resets them before and after each test. File dialog answers must be queued
// before the call that opens the dialog.
class LibTableEditorTest : public testing::Test {
protected:
    void SetUp() override
    {
        ResetLibraryTables();
        ui.SetFailureHandler([](const std::string& m) { ADD_FAILURE() << m; });
    }
    void TearDown() override { ResetLibraryTables(); }

    // Queues a file dialog answered with a path in the test's home folder.
    void AnswerFile(const std::filesystem::path& path, bool expectOpen)
    {
        // The callback runs on the dialog's record when the dialog is shown, so it sees what the
        // editor put there before replacing the name with the test's path.
        ui.AnswerDialogAs<CFileDialogRecord>(CFileDialogRecord::kDialogName, IDOK,
                                             [path, expectOpen](CFileDialogRecord& r) {
                                                 EXPECT_EQ(r.m_bOpenFileDialog, expectOpen);
                                                 EXPECT_EQ(r.m_sFileName.Str(), "Tower");
                                                 r.m_sFileName = path.string();
                                             });
    }

    CScriptedUI ui;
};

// Grid row 0 holds the titles, so table row i sits in grid row i + 1, and callers subtract 1 to
// get back to the table. The search reads the live table; -1 means the width is absent and is not
// a usable row.
int RowOfGaugeWidth(int width)
{
    for (int i = 0; i < JgZhunJuTbl.rowCount; ++i) {
        if (JgZhunJuTbl.rows[i].wingWide == width)
            return i + 1;
    }
    return -1;
}

TEST_F(LibTableEditorTest, GaugeEditorShowsBuiltInTable)
{
    CLibTableEditor dlg(LibTableKind::JgZhunJu);
    dlg.OnInitDialog();
    const CLibGrid& g = dlg.Grid();
    // 16 gauge rows plus the title row; the columns are the leg width and four gauges.
    ASSERT_EQ(g.rowCount, 17);
    ASSERT_EQ(g.colCount, 5);
    EXPECT_EQ(dlg.GetCaption().Str(), "角钢准距表");
    EXPECT_EQ(dlg.GetGridItem(), 1138);
    const char* titles[] = {"肢宽\\准距", "g", "g1", "g2", "g3"};
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(g.Cell(0, c).Str(), titles[c]);
    EXPECT_EQ(g.Cell(1, 0).Str(), "40");
    EXPECT_EQ(g.Cell(16, 0).Str(), "200");
    int r90 = RowOfGaugeWidth(90);
    EXPECT_EQ(g.Cell(r90, 1).Str(), "50");
    EXPECT_EQ(g.Cell(r90, 2).Str(), "33");
    EXPECT_EQ(g.Cell(r90, 3).Str(), "64");
    // Titles, the fixed column and column 0 cannot be edited.
    EXPECT_FALSE(g.IsEditable(0, 1));
    EXPECT_FALSE(g.IsEditable(3, 0));
    EXPECT_TRUE(g.IsEditable(3, 1));
    EXPECT_TRUE(dlg.HasFileButtons());
}

TEST_F(LibTableEditorTest, RefusedGaugeNamesWidthAndValueAndStoresNothing)
{
    struct Case {
        int col;
        const char* value;
        const char* message;
    };
    // Column 1 is g, so columns 3 and 4 are g2 and g3. For width 90, 95 is too large and -4 is
    // negative; "91abc" is read up to its first non-digit as 91, which is again above 90, and the
    // message shows that number, not the typed text.
    const Case cases[] = {
        {1, "95", "角钢90的准距g=95不合法,请检查准距表中的准距数值,否则程序可能会出现异常"},
        {3, "-4", "角钢90的准距g2=-4不合法,请检查准距表中的准距数值,否则程序可能会出现异常"},
        {4, "91abc", "角钢90的准距g3=91不合法,请检查准距表中的准距数值,否则程序可能会出现异常"},
    };
    for (const Case& c : cases) {
        // Each pass ends with a successful OK that stores 21 and 30, so without this reset the
        // next case would not start from the built-in table.
        ResetLibraryTables();
        ui.ClearEvents();
        CLibTableEditor dlg(LibTableKind::JgZhunJu);
        dlg.OnInitDialog();
        // An earlier row typed while the dialog was open.
        ASSERT_TRUE(dlg.Grid().SetCellText(1, 1, "21"));
        ASSERT_TRUE(dlg.Grid().SetCellText(RowOfGaugeWidth(90), c.col, c.value));
        EXPECT_FALSE(dlg.OnOK()); // the dialog stays open
        ASSERT_EQ(ui.Messages().size(), 1u);
        EXPECT_EQ(ui.LastMessage().Str(), c.message);
        EXPECT_EQ(dlg.Refused().row, RowOfGaugeWidth(90));
        EXPECT_EQ(dlg.Refused().col, c.col);
        // Nothing is stored until every cell passes, as with the library file reader; the edits
        // stay in the grid.
        EXPECT_EQ(JgZhunJuTbl.rows[0].g, 20);
        // A byte compare covers every row, not just the two edited ones.
        EXPECT_EQ(std::memcmp(&JgZhunJuTbl, &BuiltInJgZhunJuTable(), sizeof(JgZhunJuTable)), 0);
        EXPECT_EQ(dlg.Grid().Cell(1, 1).Str(), "21");
        // The cell keeps the raw text, so "91abc" is still there although the message said 91.
        EXPECT_EQ(dlg.Grid().Cell(RowOfGaugeWidth(90), c.col).Str(), c.value);
        // Put right, every edit is stored.
        ASSERT_TRUE(dlg.Grid().SetCellText(RowOfGaugeWidth(90), c.col, "30"));
        EXPECT_TRUE(dlg.OnOK());
        EXPECT_EQ(dlg.Refused().message.Str(), "");
        EXPECT_EQ(JgZhunJuTbl.rows[0].g, 21);
    }
}

// The editor's upper bound includes the width itself: 90 passes on the 90 angle where 95 was
// refused. The file reader is stricter, so an exported table can be one that import will not take
// back.
TEST_F(LibTableEditorTest, GaugeEqualToWidthPassesTheEditorButNotTheFile)
{
    CLibTableEditor dlg(LibTableKind::JgZhunJu);
    dlg.OnInitDialog();
    int r90 = RowOfGaugeWidth(90);
    ASSERT_TRUE(dlg.Grid().SetCellText(r90, 1, "90"));
    ASSERT_TRUE(dlg.Grid().SetCellText(1, 1, "22"));
    std::filesystem::path file = vektest::Home() / "Tower.jgg";
    AnswerFile(file, false);
    ASSERT_TRUE(dlg.OnExport());
    EXPECT_TRUE(ui.Messages().empty());
    // Export alone has stored the grid in the global table; OnOK was not called.
    EXPECT_EQ(JgZhunJuTbl.rows[r90 - 1].g, 90);
    EXPECT_EQ(JgZhunJuTbl.rows[0].g, 22);

    // The file holds the row as the library writer forms it.
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(file, bytes));
    // The file opens with its row count, 16, then a space and CR LF, five bytes in all.
    EXPECT_EQ(bytes.substr(0, 5), "16 \r\n");
    EXPECT_NE(bytes.find("90 90 33 64 0 \r\n"), std::string::npos);

    // Importing it back is refused by the reader; the grid shows the table unchanged.
    ResetLibraryTables();
    // A second editor is needed because the first one's grid still holds the edits; this one fills
    // its grid from the reset table.
    CLibTableEditor again(LibTableKind::JgZhunJu);
    again.OnInitDialog();
    AnswerFile(file, true);
    // True even though the reader refuses the file, so the result does not tell whether the table
    // was loaded; a cancelled dialog gives false.
    ASSERT_TRUE(again.OnImport());
    EXPECT_EQ(ui.LastMessage().Str(), "数据文件中的准距不合法,导入失败");
    EXPECT_EQ(again.Grid().Cell(r90, 1).Str(), "50");
    // The file's 22 for this row was acceptable by itself, but one bad row rejects the whole file.
    EXPECT_EQ(again.Grid().Cell(1, 1).Str(), "20");
}

TEST_F(LibTableEditorTest, AngleSizeEditorStoresRadiusAndRefusesNegativeWeight)
{
    CLibTableEditor dlg(LibTableKind::JgGuiGe);
    dlg.OnInitDialog();
    const CLibGrid& g = dlg.Grid();
    ASSERT_EQ(g.rowCount, JgGuiGeTbl.rowCount + 1);
    // Width and thickness identify the size and stay fixed; editing starts at the radius in column
    // 2.
    EXPECT_EQ(g.fixedColCount, 2);
    EXPECT_EQ(g.Cell(0, 2).Str(), "内圆半径");
    EXPECT_EQ(g.Cell(1, 0).Str(), "40");
    EXPECT_EQ(g.Cell(1, 1).Str(), "3");
    EXPECT_EQ(g.Cell(1, 2).Str(), "5.000000");
    EXPECT_EQ(g.Cell(1, 3).Str(), "1.852000");

    ASSERT_TRUE(dlg.Grid().SetCellText(1, 2, "5.5"));
    dlg.OnOK();
    EXPECT_TRUE(ui.Messages().empty());
    EXPECT_DOUBLE_EQ(JgGuiGeTbl.rows[0].innerR, 5.5);

    // A row whose width has no tenths and one whose radius is written with tenths.
    CLibTableEditor dlg2(LibTableKind::JgGuiGe);
    dlg2.OnInitDialog();
    ASSERT_TRUE(dlg2.Grid().SetCellText(2, 2, "7"));
    ASSERT_TRUE(dlg2.Grid().SetCellText(2, 3, "-1"));
    dlg2.OnOK();
    // Both numbers are whole here, so the size is written without decimals: L40X4.
    EXPECT_EQ(ui.LastMessage().Str(),
              "角钢规格L40X4的数据不合法,请检查准距表中的准距数值,否则程序可能会出现异常");
    // The radius 7 was valid, but the negative weight in the same row keeps it from being stored.
    EXPECT_DOUBLE_EQ(JgGuiGeTbl.rows[1].innerR, 5.0);

    // A width with tenths gives the "%.1f" form.
    JgGuiGeTbl.rows[2].wingWide = 40.5;
    // Built after the table was changed, since the grid takes its texts in OnInitDialog.
    CLibTableEditor dlg3(LibTableKind::JgGuiGe);
    dlg3.OnInitDialog();
    EXPECT_EQ(dlg3.Grid().Cell(3, 0).Str(), "40.5");
    // 41 is just above the leg width 40.5, so OK refuses it.
    ASSERT_TRUE(dlg3.Grid().SetCellText(3, 2, "41"));
    dlg3.OnOK();
    // Tenths in the width put the thickness in the same form, so 5 appears as 5.0.
    EXPECT_EQ(ui.LastMessage().Str(),
              "角钢规格L40.5X5.0的数据不合法,请检查准距表中的准距数值,否则程序可能会出现异常");
}

TEST_F(LibTableEditorTest, AngleSizeExportReadsWidthAndAllowsValuesAboveIt)
{
    CLibTableEditor dlg(LibTableKind::JgGuiGe);
    dlg.OnInitDialog();
    // OK bounds the radius by the leg width; the export only refuses negative values.
    ASSERT_TRUE(dlg.Grid().SetCellText(1, 2, "45"));
    std::filesystem::path file = vektest::Home() / "a.jgt";
    AnswerFile(file, false);
    EXPECT_TRUE(dlg.OnExport());
    EXPECT_DOUBLE_EQ(JgGuiGeTbl.rows[0].innerR, 45.0);
    EXPECT_TRUE(std::filesystem::exists(file));

    // A refusal ends the export before the file dialog.
    ASSERT_TRUE(dlg.Grid().SetCellText(1, 3, "-2"));
    // No file dialog answer is queued for this call, because the negative weight must stop it
    // first.
    EXPECT_FALSE(dlg.OnExport());
    EXPECT_EQ(ui.Messages().size(), 1u);
}

TEST_F(LibTableEditorTest, BoltImportResizesGridAndCancelKeepsImportedTable)
{
    std::string text = "35 \r\n";
    // Lengths run from 40 in steps of 5, so the last row, i = 34, has 40 + 170 = 210, which is
    // looked for in grid row 35 below.
    for (int i = 0; i < 35; ++i)
        text += FormatText("%.1f %4d %4d %4d %4d %4d %lf\r\n", 6.8, 20, 40 + 5 * i, 10, 5 + i, 6 + i, 0.25).Str();
    std::filesystem::path file = vektest::Home() / "b.lst";
    ASSERT_TRUE(WriteFileAtomically(file, text));

    CLibTableEditor dlg(LibTableKind::LsGuiGe);
    dlg.OnInitDialog();
    EXPECT_EQ(dlg.Grid().rowCount, BuiltInLsGuiGeTable().rowCount + 1);
    EXPECT_EQ(dlg.Grid().fixedColCount, 3);
    AnswerFile(file, true);
    ASSERT_TRUE(dlg.OnImport());
    EXPECT_TRUE(ui.Messages().empty());
    // 35 imported rows plus the title row, whatever size the grid had before.
    ASSERT_EQ(dlg.Grid().rowCount, 36);
    EXPECT_EQ(dlg.Grid().Cell(35, 2).Str(), "210");
    EXPECT_EQ(dlg.Grid().Cell(1, 0).Str(), "6.8");
    EXPECT_EQ(dlg.Grid().Cell(1, 6).Str(), "0.250000");
    // The editor is cancelled: the imported table stays.
    EXPECT_EQ(LsGuiGeTbl.rowCount, 35);
}

TEST_F(LibTableEditorTest, BoltEditorReadsEverySevenColumnsWithoutChecks)
{
    CLibTableEditor dlg(LibTableKind::LsGuiGe);
    dlg.OnInitDialog();
    const char* values[] = {"8.8", "16", "55", "25", "-3", "1000", "0.5"};
    // The three fixed columns cannot be typed into; the others take any number.
    for (int c = 0; c < 7; ++c)
        EXPECT_EQ(dlg.Grid().SetCellText(1, c, values[c]), c >= 3) << c;
    dlg.OnOK();
    EXPECT_TRUE(ui.Messages().empty());
    const LsGuiGeRow& row = LsGuiGeTbl.rows[0];
    EXPECT_EQ(row.noThreadLen, 25);
    EXPECT_EQ(row.gripMin, -3);
    EXPECT_EQ(row.gripMax, 1000);
    EXPECT_DOUBLE_EQ(row.weight, 0.5);
    EXPECT_STREQ(row.name, BuiltInLsGuiGeTable().rows[0].name);
}

TEST_F(LibTableEditorTest, SpacingEditorHasNoFilesAndStoresOnOk)
{
    CLibTableEditor dlg(LibTableKind::LsSpace);
    dlg.OnInitDialog();
    EXPECT_FALSE(dlg.HasFileButtons());
    // Without file support both calls return false at once, and no dialog answer is queued for
    // them.
    EXPECT_FALSE(dlg.OnExport());
    EXPECT_FALSE(dlg.OnImport());
    const CLibGrid& g = dlg.Grid();
    ASSERT_EQ(g.rowCount, 5);
    ASSERT_EQ(g.colCount, 6);
    EXPECT_EQ(g.Cell(0, 4).Str(), "轧制边距≥");
    EXPECT_EQ(g.Cell(1, 0).Str(), "12");
    ASSERT_TRUE(dlg.Grid().SetCellText(2, 3, "33"));
    // Text without a number is read as 0 and stored without a refusal, as the cutEdgeSpace check
    // below shows.
    ASSERT_TRUE(dlg.Grid().SetCellText(4, 5, "xyz"));
    dlg.OnOK();
    EXPECT_EQ(LsSpaceTbl.rows[1].endSpace, 33);
    EXPECT_EQ(LsSpaceTbl.rows[3].cutEdgeSpace, 0);
    EXPECT_EQ(LsSpaceTbl.rows[1].diameter, 16);
}

TEST_F(LibTableEditorTest, CancelledFileDialogsChangeNothing)
{
    CLibTableEditor dlg(LibTableKind::JgGuiGe);
    dlg.OnInitDialog();
    // One answer serves one dialog, so the export below needs its own.
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    EXPECT_FALSE(dlg.OnImport());
    ui.AnswerDialog(CFileDialogRecord::kDialogName, IDCANCEL);
    EXPECT_FALSE(dlg.OnExport());
    EXPECT_EQ(std::memcmp(&JgGuiGeTbl, &BuiltInJgGuiGeTable(), sizeof(JgGuiGeTable)), 0);
}

// A collaboration session of one logged-in user.
class FakeSession : public IHandleSession {
public:
    explicit FakeSession(uint32_t perm) : m_perm(perm) {}
    // Hands out rising handles from 0x100, so no two calls return the same one.
    uint32_t GetNewHandle() override { return m_next++; }
    uint32_t GetCurUserPerm() const override { return m_perm; }

private:
    uint32_t m_perm;
    uint32_t m_next = 0x100;
};

// The permission is a bit mask in which the top bit lets the gauge table be stored; 0x2 lacks it.
// The state is read at each call, so the same editor object changes its answer as sessions come
// and go.
TEST_F(LibTableEditorTest, GaugeOkNeedsUserZeroInClientMode)
{
    CLibTableEditor gauges(LibTableKind::JgZhunJu);
    CLibTableEditor sizes(LibTableKind::JgGuiGe);
    EXPECT_TRUE(gauges.IsOkEnabled());
    {
        FakeSession user2(0x2);
        // Client mode lasts until the closing brace. The session is declared first so that it
        // outlives the scope pointing to it.
        CClientSessionScope scope(&user2);
        EXPECT_FALSE(gauges.IsOkEnabled());
        // The angle size editor is not bound by this permission.
        EXPECT_TRUE(sizes.IsOkEnabled());
        // Import and export stay available.
        EXPECT_TRUE(gauges.HasFileButtons());
    }
    FakeSession user0(0x80000000u);
    CClientSessionScope scope(&user0);
    EXPECT_TRUE(gauges.IsOkEnabled());
}

} // namespace
