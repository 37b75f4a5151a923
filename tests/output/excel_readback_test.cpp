// Every sheet in every layout, saved and read back by openpyxl: the sheet names, merges, values,
// formulas and number formats another program sees are the ones the writers recorded.
#include "summary_fixture.h"

#include "output/excel_tables.h"
#include "platform/files.h"
#include "platform/workbook.h"
#include "test_env.h"
#include "xlsx_readback.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>
#include <string>

using namespace outputtest;

namespace {

class ExcelReadBackTest : public SummaryFixture {
protected:
    // A number as the few formats of the tables show it ("0", "0.0", "0.00", "0%"), worked out
    // here: rounded half away from zero to the decimals shown; other formats show it whole.
    static double ShownHere(double x, const std::string& format)
    {
        int decimals = -1;
        if (format == "0" || format == "0%")
            decimals = format == "0%" ? 2 : 0;
        else if (format.rfind("0.", 0) == 0 && format.find_first_not_of('0', 2) == std::string::npos)
            decimals = static_cast<int>(format.size()) - 2;
        if (decimals < 0)
            return x;
        const double scale = std::pow(10.0, decimals);
        return std::round(x * scale) / scale;
    }

    // Two modules; angles with bolts, washers, a double-nut and an anti-theft bolt; a Q390 plate;
    // a welded assembly of an angle and the plate.
    void MakeTower()
    {
        std::strcpy(tower.m_sPrjName, "输电工程");
        std::strcpy(tower.m_sTaType, "ZM1");
        tower.m_nTaNum = 2;
        AddModule(2, "呼高2", 2);
        CJgPart* a = AddJg("101", 1, 63, 5, 2000);
        a->SetNotes("主材");
        CJgPart* b = AddJg("201", 2, 50, 5, 1500, 2);
        CLsPart* w = AddBolt(20, 55);
        w->gasket.thick = 4;
        w->gasket.count = 2;
        Ref(a, w);
        CLsPart* dn = AddBolt(20, 80);
        dn->doubleNut = 1;
        Ref(a, dn);
        CLsPart* theft = AddBolt(20, 55);
        theft->antiTheft = 1;
        Ref(b, theft);
        Ref(b, AddBolt(16, 50));
        CPlankPart* p = AddPlate("P1", 200, 300, 8);
        p->material = 'G';
        a->AppendAttachPlankHandle(p->handle);
        CWeldPart* weld = tower.WeldPart.Add(true);
        std::strcpy(weld->assemblyNo, "H-1");
        std::strcpy(weld->assemblyName, "塔脚");
        for (const char* no : { "101", "P1" }) {
            CWeldPartItem* item = weld->itemList.AppendNode();
            std::strcpy(item->partNo, no);
            item->count = 1;
        }
        Built().SortPartRows(0, false);
    }

    // Saves the book and compares what openpyxl reads with what the writers recorded.
    void ExpectReadBackAsRecorded(CWorkbook& book, const char* file)
    {
        const std::filesystem::path path = vektest::Home() / file;
        std::string error;
        ASSERT_TRUE(book.SaveAs(path, &error)) << error;
        const vektest::XlsxBook back = vektest::ReadXlsxBack(path);
        ASSERT_TRUE(back.read) << back.error;
        ASSERT_EQ(back.sheets.size(), static_cast<size_t>(book.GetSheetCount()));
        for (int i = 1; i <= book.GetSheetCount(); ++i) {
            const CWorksheet& sheet = book.Worksheet(i);
            const vektest::XlsxSheet& read = back.sheets[static_cast<size_t>(i - 1)];
            SCOPED_TRACE(sheet.Name().Str());
            EXPECT_EQ(read.name, sheet.Name().Str());
            std::set<std::string> merges;
            std::set<CellRef> covered; // under a merge, past its first cell: no value of its own
            for (const auto& [first, last] : sheet.Merges()) {
                merges.insert((CellName(first) + ":" + CellName(last)).Str());
                for (int r = first.row; r <= last.row; ++r) {
                    for (int c = first.col; c <= last.col; ++c) {
                        if (r != first.row || c != first.col)
                            covered.insert({ r, c });
                    }
                }
            }
            EXPECT_EQ(read.merges, merges);
            size_t valued = 0;
            for (const auto& [cell, d] : sheet.Cells()) {
                if (covered.count(cell) || d.kind == CellData::Kind::empty ||
                    (d.kind == CellData::Kind::text && d.text.IsEmpty()))
                    continue;
                const std::string name = CellName(cell).Str();
                auto it = read.cells.find(name);
                if (it == read.cells.end()) {
                    ADD_FAILURE() << name << " has no value";
                    continue;
                }
                ++valued;
                const vektest::XlsxCell& c = it->second;
                if (d.kind == CellData::Kind::text) {
                    EXPECT_EQ(c.type, "str") << name;
                    EXPECT_EQ(c.value, d.text.Str()) << name;
                } else if (d.kind == CellData::Kind::number) {
                    EXPECT_TRUE(c.type == "int" || c.type == "float") << name << " " << c.type;
                    // Stored as the cell shows it: rounded to the decimals of its format.
                    const double shown = ShownHere(d.number, d.numberFormat.Str());
                    EXPECT_NEAR(std::strtod(c.value.c_str(), nullptr), shown, 1e-9 * std::max(1.0, std::fabs(shown)))
                        << name << " recorded " << d.number << " as " << d.numberFormat.Str();
                } else {
                    EXPECT_EQ(c.type, "formula") << name;
                    EXPECT_EQ(c.value, d.text.Str()) << name;
                }
                if (!d.numberFormat.IsEmpty()) {
                    EXPECT_EQ(c.numberFormat, d.numberFormat.Str()) << name;
                }
            }
            EXPECT_EQ(read.cells.size(), valued);
        }
    }
};

TEST_F(ExcelReadBackTest, FirstLayoutsBoltSummaryAndWeldSheet)
{
    MakeTower();
    CWorkbook book(5);
    WriteExcelDataSheet(summary, book.Worksheet(1));
    WriteExcelTemplateTables(summary, book.Worksheet(2), 1, {});
    WriteExcelTemplateTables(summary, book.Worksheet(3), 0, {});
    WriteExcelLsTables(summary, book.Worksheet(4), 0);
    WriteExcelWeldSheet(tower, book.Worksheet(5));
    // A few cells as the layouts give them, beside the whole comparison.
    EXPECT_EQ(book.Worksheet(2).Cell("G4").text, "=F4*O2");
    EXPECT_EQ(book.Worksheet(4).Cell("A1").text, "XXX公司铁塔螺栓汇总表");
    EXPECT_EQ(book.Worksheet(5).Cell("I4").text, "=G4*H4");
    ExpectReadBackAsRecorded(book, "first.xlsx");
}

TEST_F(ExcelReadBackTest, TemplateSecondLayoutAndFastenerStatistics)
{
    MakeTower();
    const std::filesystem::path parttbl = vektest::Home() / "parttbl.txt";
    ASSERT_TRUE(WriteFileAtomically(parttbl, "1 0\n</TITLE>\nMERGE A1-F1\nA1 材料表 STRING\n<TITLE>\n</DATA>\n"
                                             "A PART_NO\nB MAT_TYPE\nC PART_GUIGE\nD PART_PARA\nE PART_NUM\n"
                                             "F SUM_LS_NUM\n<DATA>\n"));
    CWorkbook book(4);
    WriteExcelTemplateTables(summary, book.Worksheet(1), 1, parttbl);
    book.Worksheet(1).SetName("模板");
    WriteExcelStyle2Tables(summary, book.Worksheet(2), 1);
    WriteExcelStyle2Tables(summary, book.Worksheet(3), 0);
    WriteExcelLsTables(summary, book.Worksheet(4), 1);
    EXPECT_EQ(book.Worksheet(1).Cell("B3").text, "Q235");
    EXPECT_EQ(book.Worksheet(2).Cell("G8").text, "=F8*P3");
    EXPECT_EQ(book.Worksheet(4).Cell("E7").text, "=D7*O3");
    ExpectReadBackAsRecorded(book, "second.xlsx");
}

// A row of one size whose bolts fall into several sections weighs in each section its own bolts,
// as the summary weighs them: a plain M20X80 (0.30 kg), a double-nut one (weighed at 65: 0.35 kg) and
// an anti-theft one with a spring washer (0.31 kg). Each line showed a third of the row's 0.96 kg.
// The sections still add up to the summary's weight.
TEST_F(ExcelReadBackTest, FastenerSectionsWeighTheirOwnBolts)
{
    CJgPart* a = AddJg("101", 1, 63, 5, 2000);
    Ref(a, AddBolt(20, 80));
    CLsPart* dn = AddBolt(20, 80);
    dn->doubleNut = 1;
    Ref(a, dn);
    CLsPart* theft = AddBolt(20, 80);
    theft->antiTheft = 1;
    theft->springWasher = 1;
    Ref(a, theft);
    Built();
    ASSERT_EQ(summary.LsRows().size(), 1u);
    const double total = summary.LsRows()[0].totalWeight;
    EXPECT_NEAR(total, 0.96, 1e-12);
    CWorkbook book(1);
    WriteExcelLsTables(summary, book.Worksheet(1), 1);
    const std::filesystem::path path = vektest::Home() / "fasteners.xlsx";
    std::string error;
    ASSERT_TRUE(book.SaveAs(path, &error)) << error;
    const vektest::XlsxBook back = vektest::ReadXlsxBack(path);
    ASSERT_TRUE(back.read) << back.error;
    const auto& cells = back.sheets.at(0).cells;
    const struct {
        const char* name; // column A of the line
        int line;
        double weight;
    } sections[] = { { "普通螺栓", 7, 0.30 }, { "双帽螺栓", 9, 0.35 }, { "防盗螺栓", 11, 0.31 } };
    double sum = 0;
    for (const auto& section : sections) {
        SCOPED_TRACE(section.name);
        EXPECT_EQ(cells.at(FormatText("A%d", section.line).Str()).value, section.name);
        EXPECT_EQ(cells.at(FormatText("D%d", section.line).Str()).value, "1");
        const double weight = std::atof(cells.at(FormatText("F%d", section.line).Str()).value.c_str());
        EXPECT_NEAR(weight, section.weight, 1e-9);
        EXPECT_EQ(cells.at(FormatText("A%d", section.line + 1).Str()).value, "小计");
        sum += weight;
    }
    EXPECT_NEAR(sum, total, 1e-9);
}

// Step bolts of a plain bolt's size are a row of their own; in the bolt summary (style 0) nothing
// told that row from the bolts' row: a column "脚钉" under the special bolts now counts them. Printed,
// both bolt sheets ran over two pages across and split the 紧固件统计表 title: both are fitted to
// one page across (as many down as they take), the fastener statistics lying, and the summary's
// title is merged over every column it prints.
TEST_F(ExcelReadBackTest, StepBoltsHaveAColumnAndTheBoltSheetsPrintOnePageAcross)
{
    CJgPart* a = AddJg("101", 1, 63, 5, 2000);
    for (int i = 0; i < 5; ++i) {
        CLsPart* bolt = AddBolt(20, 50);
        bolt->footNail = i < 3 ? 1 : 0;
        Ref(a, bolt);
    }
    Built();
    CWorkbook book(2);
    WriteExcelLsTables(summary, book.Worksheet(1), 0);
    book.Worksheet(1).SetName("汇总");
    WriteExcelLsTables(summary, book.Worksheet(2), 1);
    const std::filesystem::path path = vektest::Home() / "steps.xlsx";
    std::string error;
    ASSERT_TRUE(book.SaveAs(path, &error)) << error;
    const vektest::XlsxBook back = vektest::ReadXlsxBack(path);
    ASSERT_TRUE(back.read) << back.error;
    const vektest::XlsxSheet* sheet = back.Sheet("汇总");
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cells.at("J3").value, "脚钉");
    EXPECT_TRUE(sheet->merges.count("A1:J1"));
    EXPECT_TRUE(sheet->merges.count("G2:J2"));
    // Two rows of 6.8M20X50, one of the three step bolts and one of the two plain bolts.
    std::map<std::string, std::string> stepsByCount;
    for (int r = 4; r <= 5; ++r) {
        const std::string row = std::to_string(r);
        EXPECT_EQ(sheet->cells.at("C" + row).value, "6.8M20X50");
        stepsByCount[sheet->cells.at("F" + row).value] = sheet->cells.at("J" + row).value;
    }
    EXPECT_EQ(stepsByCount, (std::map<std::string, std::string> { { "3", "3" }, { "2", "0" } }));
    EXPECT_FALSE(sheet->cells.count("C6"));
    // Fitted to one page across (1 is the file format's default count across, which a writer may
    // leave out), as many pages down as it takes (0).
    for (const vektest::XlsxSheet& printed : back.sheets) {
        SCOPED_TRACE(printed.name);
        EXPECT_EQ(printed.fitToPage, "True");
        EXPECT_TRUE(printed.fitToWidth == "1" || printed.fitToWidth == "None") << printed.fitToWidth;
        EXPECT_EQ(printed.fitToHeight, "0");
    }
    EXPECT_EQ(back.sheets.at(1).orientation, "landscape");
    // The fastener statistics' title stands over the middle of the block, C to M between the two
    // columns of names on either side of the fifteen it prints.
    EXPECT_TRUE(back.sheets.at(1).merges.count("C1:M2"));
    EXPECT_EQ(back.sheets.at(1).cells.at("C1").value, "紧固件统计表");
}

} // namespace
