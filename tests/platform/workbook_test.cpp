// The workbook: cell names, what the range setters record, and the saved .xlsx as openpyxl reads it.
#include "platform/clock.h"
#include "platform/workbook.h"
#include "test_env.h"
#include "xlsx_readback.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <link.h>
#include <unistd.h>

namespace {

TEST(CellNames, ParsedAndFormatted)
{
    const struct {
        const char* name;
        int row;
        int col;
    } good[] = { { "A1", 0, 0 }, { "o3", 2, 14 }, { "Z10", 9, 25 }, { "AA1", 0, 26 }, { "XFD1048576", 1048575, 16383 } };
    for (const auto& c : good) {
        std::optional<CellRef> cell = ParseCellName(c.name);
        ASSERT_TRUE(cell) << c.name;
        EXPECT_EQ(cell->row, c.row) << c.name;
        EXPECT_EQ(cell->col, c.col) << c.name;
    }
    for (const char* bad : { "", "A", "1", "A0", "A01", "1A", "A1B", "XFE1", "A1048577", "Ä1", "A-1" })
        EXPECT_FALSE(ParseCellName(bad)) << bad;
    EXPECT_EQ(CellName({ 0, 0 }), "A1");
    EXPECT_EQ(CellName({ 11, 27 }), "AB12");
    EXPECT_EQ(ColumnLetters(25), "Z");
    EXPECT_EQ(ColumnLetters(26), "AA");
}

TEST(Workbook, RangesRecordValuesLooksAndMerges)
{
    CWorkbook book(2);
    ASSERT_EQ(book.GetSheetCount(), 2);
    EXPECT_EQ(book.Worksheet(2).Name(), "Sheet2");
    EXPECT_THROW(book.Worksheet(3), std::out_of_range);
    CWorksheet& s = book.Worksheet(1);
    EXPECT_THROW(s.Range("A0"), std::invalid_argument);
    CRange title = s.Range("C2", "A1"); // either corner first
    EXPECT_EQ(title.First(), (CellRef { 0, 0 }));
    EXPECT_EQ(title.Last(), (CellRef { 1, 2 }));
    title.Merge(true); // by row: A1:C1 and A2:C2
    EXPECT_EQ(s.Merges().size(), 2u);
    s.Range("A1", "A2").Merge(false); // takes in the merges it touches
    ASSERT_EQ(s.Merges().size(), 1u);
    EXPECT_EQ(s.Merges()[0].second, (CellRef { 1, 0 }));
    s.Range("B5").Merge(false); // one cell: nothing to merge
    EXPECT_EQ(s.Merges().size(), 1u);
    // Tall merges are taken in too, and take in the short ones they reach.
    CWorkbook tall(1);
    CWorksheet& t = tall.Worksheet(1);
    t.Range("A1", "A100").Merge(false);
    t.Range("B1", "B200").Merge(false);
    t.Range("C300", "D300").Merge(false);
    t.Range("A50", "B50").Merge(false);
    ASSERT_EQ(t.Merges().size(), 2u);
    EXPECT_EQ(t.Merges()[1], std::make_pair(CellRef { 49, 0 }, CellRef { 49, 1 }));
    t.Range("C1", "C1000").Merge(false);
    ASSERT_EQ(t.Merges().size(), 2u);
    EXPECT_EQ(t.Merges()[1].second, (CellRef { 999, 2 }));

    CRange frame = s.Range("A4", "B5");
    frame.SetBorder(xl::EdgeBottom, xl::LineDouble, xl::WeightThick);
    EXPECT_EQ(s.Cell("A4").border[2].lineStyle, 0);
    EXPECT_EQ(s.Cell("B5").border[2].lineStyle, xl::LineDouble);
    frame.SetBorders(xl::LineContinuous, xl::WeightThin);
    EXPECT_EQ(s.Cell("A4").border[0], (CellBorder { xl::LineContinuous, xl::WeightThin }));
    s.Range("D3").SetFormula("=1+2", 3.0);
    EXPECT_EQ(s.Cell("D3").kind, CellData::Kind::formula);
    EXPECT_TRUE(s.Cell("D3").hasValue);
    s.Range("E1", "E2").SetColumnWidth(7.5);
    EXPECT_EQ(s.ColumnWidths().at(4), 7.5);
    EXPECT_EQ(s.LastUsed(), (CellRef { 4, 3 }));
}

// Cells are kept row by row; whatever order they are written in, they are read back first row
// first, each row by column, once each.
TEST(Workbook, CellsAreReadRowByRowWhateverTheOrderWritten)
{
    CWorkbook book(1);
    CWorksheet& s = book.Worksheet(1);
    EXPECT_TRUE(s.Cells().empty());
    EXPECT_EQ(s.LastUsed(), (CellRef { -1, -1 }));
    s.Range("C5").SetValue(1);
    s.Range("A5").SetValue(2);
    s.Range("B2", "D3").SetFontBold(true);
    s.Range("B5").SetValue("b");
    s.Range("A3", "E3").SetBorders(xl::LineContinuous, xl::WeightThin); // B3:D3 again, A3 and E3 new
    s.Range("AA1").SetValue(3.5);
    std::vector<CellRef> order;
    for (const auto& [cell, data] : s.Cells())
        order.push_back(cell);
    const std::vector<CellRef> expected { { 0, 26 }, { 1, 1 }, { 1, 2 }, { 1, 3 }, { 2, 0 }, { 2, 1 }, { 2, 2 },
                                          { 2, 3 }, { 2, 4 }, { 4, 0 }, { 4, 1 }, { 4, 2 } };
    EXPECT_EQ(order, expected);
    EXPECT_EQ(s.Cells().size(), expected.size());
    EXPECT_EQ(s.Cell("C5").number, 1);
    EXPECT_EQ(s.Cell("A5").number, 2);
    EXPECT_EQ(s.Cell("B5").text, "b");
    EXPECT_TRUE(s.Cell("C3").bold);
    EXPECT_EQ(s.Cell("C3").border[0].lineStyle, xl::LineContinuous);
    EXPECT_FALSE(s.Cell("A3").bold);
    EXPECT_EQ(s.Cell("Z1").kind, CellData::Kind::empty); // never written
    EXPECT_EQ(s.Cell("A100").kind, CellData::Kind::empty);
    EXPECT_EQ(s.LastUsed(), (CellRef { 4, 26 }));
}

TEST(Workbook, SavedFileReadsBackInOpenpyxl)
{
    CWorkbook book(2);
    CWorksheet& s = book.Worksheet(1);
    s.SetName("材料表");
    CRange title = s.Range("A1", "D1");
    title.Merge(true);
    title.SetValue("标题<&>");
    title.SetFontBold(true);
    title.SetFontSize(14.0);
    title.SetHorizontalAlignment(xl::HAlignCenter);
    title.SetBorder(xl::EdgeBottom, xl::LineDouble, xl::WeightThick);
    s.Range("A2").SetValue(int32_t(7));
    CRange len = s.Range("B2");
    len.SetValue(1234.56);
    len.SetNumberFormat("0.0");
    s.Range("C2").SetFormula("=A2*B2", 7 * 1234.56);
    s.Range("D2").SetValue("S");
    s.Range("D2").SetHorizontalAlignment(xl::HAlignRight);
    s.Range("A3", "A5").Merge(false);
    s.Range("A3", "A5").SetValue(int32_t(2)); // shows in the first cell only
    s.Range("B1").SetColumnWidth(4.5);
    book.Worksheet(2).SetName("Second");

    const std::filesystem::path path = vektest::Home() / "t.xlsx";
    std::string error;
    ASSERT_TRUE(book.SaveAs(path, &error)) << error;
    vektest::XlsxBook back = vektest::ReadXlsxBack(path);
    ASSERT_TRUE(back.read) << back.error;
    ASSERT_EQ(back.sheets.size(), 2u);
    EXPECT_EQ(back.sheets[0].name, "材料表");
    EXPECT_EQ(back.sheets[1].name, "Second");
    const vektest::XlsxSheet& sheet = back.sheets[0];
    EXPECT_EQ(sheet.merges, (std::set<std::string> { "A1:D1", "A3:A5" }));
    const vektest::XlsxCell& a1 = sheet.cells.at("A1");
    EXPECT_EQ(a1.value, "标题<&>");
    EXPECT_TRUE(a1.bold);
    EXPECT_EQ(a1.size, "14.0");
    EXPECT_EQ(a1.hAlign, "center");
    EXPECT_EQ(a1.bottom, "double");
    EXPECT_EQ(sheet.cells.at("A2").type, "int");
    EXPECT_EQ(sheet.cells.at("A2").value, "7");
    EXPECT_EQ(sheet.cells.at("B2").numberFormat, "0.0");
    EXPECT_EQ(sheet.cells.at("C2").type, "formula");
    EXPECT_EQ(sheet.cells.at("C2").value, "=A2*B2");
    EXPECT_EQ(sheet.cells.at("D2").hAlign, "right");
    EXPECT_EQ(sheet.cells.at("A3").value, "2");
    EXPECT_EQ(sheet.cells.count("A4"), 0u);
    EXPECT_EQ(sheet.widths.count("B"), 1u);
}

// The writer keeps one row in memory and writes rows out as later ones begin: merges over
// several rows, the cells beside and under them, rows recorded out of order and row heights all
// reach the file whole.
TEST(Workbook, RowsAroundMergesOverSeveralRowsAreAllSaved)
{
    CWorkbook book;
    CWorksheet& s = book.Worksheet(1);
    s.Range("A10").SetValue("last");
    s.Range("B2", "C4").Merge(false);
    s.Range("B2").SetValue("merged");
    s.Range("B2", "C4").SetBorders(xl::LineContinuous, xl::WeightThin);
    s.Range("C3").SetValue("under"); // hidden under the merge
    for (int r = 1; r <= 5; ++r) {
        s.Range(CellRef { r, 0 }, CellRef { r, 0 }).SetValue(int32_t(r));
        s.Range(CellRef { r, 3 }, CellRef { r, 3 }).SetValue(CString(FormatText("d%d", r + 1)));
    }
    s.Range("E3", "F3").Merge(true);
    s.Range("E3").SetValue("across");
    s.Range("A7", "A9").Merge(false); // nothing recorded in it
    s.Range("A8").SetRowHeight(30);
    s.Range("A1").SetValue("first");

    const std::filesystem::path path = vektest::Home() / "rows.xlsx";
    std::string error;
    ASSERT_TRUE(book.SaveAs(path, &error)) << error;
    vektest::XlsxBook back = vektest::ReadXlsxBack(path);
    ASSERT_TRUE(back.read) << back.error;
    const vektest::XlsxSheet& sheet = back.sheets.at(0);
    EXPECT_EQ(sheet.merges, (std::set<std::string> { "B2:C4", "E3:F3", "A7:A9" }));
    std::map<std::string, std::string> values;
    for (const auto& [name, cell] : sheet.cells)
        values[name] = cell.value;
    const std::map<std::string, std::string> expected { { "A1", "first" }, { "A2", "1" }, { "A3", "2" }, { "A4", "3" },
        { "A5", "4" }, { "A6", "5" }, { "A10", "last" }, { "B2", "merged" }, { "D2", "d2" }, { "D3", "d3" },
        { "D4", "d4" }, { "D5", "d5" }, { "D6", "d6" }, { "E3", "across" } };
    EXPECT_EQ(values, expected);
}

// Numbers are stored as their cells show them, so that a sum in the spreadsheet is the sum of what
// is printed: rounded half away from zero to the decimals the format shows, from the 15 digits a
// spreadsheet shows (2.675 shows as 2.68 though its double lies below); a format without fixed
// decimals stores the number as it is. Read back by openpyxl.
TEST(Workbook, NumbersAreStoredAsTheirFormatsShowThem)
{
    const struct {
        double value;
        const char* format;
        double stored;
    } cases[] = {
        { 3605.419580247167, "0.0", 3605.4 },
        { 2.675, "0.00", 2.68 },
        { -2.675, "0.00", -2.68 },
        { 1234.56, "0", 1235 },
        { 99.96, "0.0", 100 },
        { 0.0049, "0.00", 0 },
        { 0.005, "0.00", 0.01 },
        { 1234.5678, "#,##0.00", 1234.57 },
        { 12.345, "0.00_);(0.00)", 12.35 },
        { 12.34, "[Red]0.0", 12.3 },
        { 0.123456, "0.0%", 0.123 },
        { 0.03, "0%", 0.03 },
        { 3605.419580247167, "", 3605.419580247167 },
        { 3605.419580247167, "General", 3605.419580247167 },
        { 3605.419580247167, "0.00E+00", 3605.419580247167 },
    };
    CWorkbook book;
    CWorksheet& s = book.Worksheet(1);
    int row = 1;
    for (const auto& c : cases) {
        CRange cell = s.Range(FormatText("A%d", row++));
        cell.SetValue(c.value);
        if (*c.format)
            cell.SetNumberFormat(c.format);
    }
    // A format set before the value rounds it the same.
    CRange before = s.Range("B1");
    before.SetNumberFormat("0.0");
    before.SetValue(3605.419580247167);

    const std::filesystem::path path = vektest::Home() / "shown.xlsx";
    std::string error;
    ASSERT_TRUE(book.SaveAs(path, &error)) << error;
    vektest::XlsxBook back = vektest::ReadXlsxBack(path);
    ASSERT_TRUE(back.read) << back.error;
    const vektest::XlsxSheet& sheet = back.sheets.at(0);
    row = 1;
    for (const auto& c : cases) {
        const std::string name = FormatText("A%d", row++).Str();
        ASSERT_EQ(sheet.cells.count(name), 1u) << name;
        EXPECT_EQ(std::stod(sheet.cells.at(name).value), c.stored) << c.value << " as " << c.format;
    }
    EXPECT_EQ(std::stod(sheet.cells.at("B1").value), 3605.4);
}

TEST(Workbook, TheDecimalsAFormatShows)
{
    const struct {
        const char* format;
        std::optional<int> decimals;
    } cases[] = {
        { "0", 0 }, { "0.0", 1 }, { "0.00", 2 }, { "#,##0.000", 3 }, { "0%", 2 }, { "0.0%", 3 },
        { "0.0;[Red]-0.0", 1 }, { "\"L\"0.0", 1 }, { "", std::nullopt }, { "General", std::nullopt },
        { "yyyy-mm-dd", std::nullopt }, { "h:mm", std::nullopt }, { "0.00E+00", std::nullopt },
        { "@", std::nullopt },
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownDecimals(c.format), c.decimals) << c.format;
    // A date keeps its time of day.
    EXPECT_EQ(RoundedAsShown(44000.75, "yyyy-mm-dd"), 44000.75);
}

TEST(Workbook, BadSheetNamesAndPathsWriteNothing)
{
    const std::filesystem::path path = vektest::Home() / "bad.xlsx";
    const char* names[] = { "", "a/b", "x[1]", "这是一个超过了三十一个字符的工作表名称这是一个超过了三十一个字符" };
    for (const char* name : names) {
        CWorkbook book(1);
        book.Worksheet(1).SetName(name);
        std::string error;
        EXPECT_FALSE(book.SaveAs(path, &error)) << name;
        EXPECT_FALSE(error.empty());
    }
    CWorkbook twins(2);
    twins.Worksheet(1).SetName("表");
    twins.Worksheet(2).SetName("表");
    EXPECT_FALSE(twins.SaveAs(path));
    EXPECT_FALSE(std::filesystem::exists(path));
    CWorkbook fine(1);
    std::string error;
    EXPECT_FALSE(fine.SaveAs(vektest::Home() / "missing" / "x.xlsx", &error));
    EXPECT_FALSE(error.empty());
    // Whatever failed, no temporary workbook is left behind.
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::temp_directory_path()))
        EXPECT_EQ(e.path().filename().string().rfind(FormatText("vek-%d-", int(getpid())).Str(), 0), std::string::npos);
}

bool WriterLoaded()
{
    bool found = false;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "libxlsxwriter"))
                *static_cast<bool*>(data) = true;
            return 0;
        },
        &found);
    return found;
}

// The writer library is no part of the program's start: it is loaded with the first workbook
// saved (in a process of its own, so that no workbook saved before counts).
TEST(WorkbookDeathTest, TheWriterIsLoadedWithTheFirstWorkbookSaved)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const bool before = WriterLoaded();
            CWorkbook book(1);
            book.Worksheet(1).SetName("表");
            std::string error;
            const bool saved = book.SaveAs(vektest::Home() / "first.xlsx", &error);
            std::exit(!before && saved && WriterLoaded() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Clock, SetForATestAndBack)
{
    SetClock([] { return std::time_t(86400); });
    EXPECT_EQ(CurrentTime(), 86400);
    SetClock(nullptr);
    EXPECT_GT(CurrentTime(), 86400 * 365);
}

} // namespace
