// The spreadsheet sheets: data sheet, template and built-in layouts, the second layout, bolt tables
// and the weld assembly sheet, as recorded in the workbook.
#include "summary_fixture.h"

#include "model/library/library_lookup.h"
#include "output/excel_tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/workbook.h"
#include "test_env.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace outputtest;

namespace {

// Checks the spreadsheet writers by reading back what they recorded in an in-memory workbook. A
// test adds parts, bolts or modules to the fixture's tower, has Built() make the summary where the
// writer needs one, may sort its rows, calls a writer and then looks at cells, merges, borders and
// formulas by cell name. The helpers read through the pointer sheet, so a test that needs a second
// output points it at another workbook and keeps using the same helpers. The weld assembly writer
// takes the tower itself, so those tests skip Built().
class ExcelTablesTest : public SummaryFixture {
protected:
    std::string Text(const char* cell) const { return sheet->Cell(cell).text.Str(); }
    double Number(const char* cell) const { return sheet->Cell(cell).number; }
    // Both corners must match a recorded merge exactly: a larger merge that merely covers the
    // range does not count. The names are dereferenced straight after parsing, so pass only valid
    // cell names.
    bool Merged(const char* first, const char* last) const
    {
        const auto a = *ParseCellName(first);
        const auto b = *ParseCellName(last);
        for (const auto& m : sheet->Merges()) {
            if (m.first == a && m.second == b)
                return true;
        }
        return false;
    }
    // Writes the text to one fixed file in the test's home directory and returns its path for the
    // writer, so a second call replaces the first template. The check is an EXPECT because ASSERT
    // cannot be used in a function that returns a value.
    std::filesystem::path Template(const std::string& text)
    {
        const std::filesystem::path path = vektest::Home() / "parttbl.txt";
        EXPECT_TRUE(WriteFileAtomically(path, text));
        return path;
    }
    // Lets a test change a finished summary row before a writer reads it. The index follows the
    // present order of the rows, so sort first and then pick the row.
    CPartSumRec& Row(size_t i) { return const_cast<CPartSumRec&>(summary.PartRows()[i]); }
    // The part numbers of column B in the rows first to last.
    std::vector<std::string> PartNumbers(int first, int last) const
    {
        std::vector<std::string> numbers;
        // Both ends are included and rows count from 1 as in cell names: 4 to 8 gives five part
        // numbers.
        for (int r = first; r <= last; ++r)
            numbers.push_back(sheet->Cell(FormatText("B%d", r)).text.Str());
        return numbers;
    }

    // Must stay declared before sheet: members are initialised in order of declaration, and sheet
    // takes its address from this workbook.
    CWorkbook book { 1 };
    CWorksheet* sheet = &book.Worksheet(1);
};

TEST_F(ExcelTablesTest, DataSheet)
{
    CJgPart* jg = AddJg("1", 1);
    CPlankPart* p = AddPlate("2", 100, 200);
    p->material = 'G';
    jg->AppendAttachPlankHandle(p->handle);
    CSupplementPart* other = tower.SupplementPart.Add(true);
    std::strcpy(other->sPartNo, "3");
    other->part_kind = 2;
    other->cfgWord = 1;
    other->iSeg = 1;
    other->count = 4;
    other->length = 55;
    Built().SortPartRows(0, false);
    // Row 1 holds the headings and the parts start in row 2, here angle, plate, supplement part.
    WriteExcelDataSheet(summary, *sheet);
    EXPECT_EQ(sheet->Name(), "数据接口");
    EXPECT_EQ(Text("A1"), "构件编号");
    EXPECT_EQ(Text("F1"), "长度");
    EXPECT_EQ(Text("A2"), "1");
    EXPECT_EQ(sheet->Cell("A2").hAlign, xl::HAlignRight);
    EXPECT_EQ(Text("B2"), "L");
    EXPECT_EQ(Text("B3"), "-");
    EXPECT_EQ(Text("D3"), "H"); // a Q390 plate: one letter, H
    // A supplement part leaves the type column truly empty, while the plate above gets a dash. The
    // test asks for the cell kind because an empty text would look the same through Text().
    EXPECT_EQ(sheet->Cell("B4").kind, CellData::Kind::empty);
    EXPECT_EQ(Number("E4"), 4);
    // Counts are recorded as whole numbers and lengths are not, even where the length, 55, happens
    // to be whole.
    EXPECT_TRUE(sheet->Cell("E4").integer);
    EXPECT_EQ(Number("F4"), 55);
    EXPECT_FALSE(sheet->Cell("F4").integer);
}

TEST_F(ExcelTablesTest, BuiltInLayoutMergesSegmentRuns)
{
    std::strcpy(tower.m_sTaType, "ZM1");
    tower.m_nTaNum = 3;
    CJgPart* a = AddJg("a", 1);
    a->material = 'G';
    CJgPart* b = AddJg("b", 1);
    b->rootProcess = 1;
    CJgPart* c = AddJg("c", 2);
    c->SetNotes("焊接");
    c->endBent = 1;
    c->cutAngle[0] = 10;
    Built().SortPartRows(0, false);
    // No such file is written here, so the writer falls back to its built-in layout. The argument
    // 1 chooses the raw material table; 0 gives the detail table, with another sheet name and
    // title.
    WriteExcelTemplateTables(summary, *sheet, 1, vektest::Home() / "none.txt");
    EXPECT_EQ(sheet->Name(), "放样原始材料表");
    EXPECT_TRUE(Merged("A1", "O1"));
    EXPECT_EQ(Text("A1"), "XXX公司铁塔原始材料表");
    EXPECT_EQ(sheet->Cell("A1").fontSize, 14.0);
    EXPECT_EQ(sheet->Cell("A1").border[2], (CellBorder { xl::LineDouble, xl::WeightThick }));
    EXPECT_EQ(sheet->Cell("A2").hAlign, xl::HAlignRight);
    EXPECT_EQ(Text("B2"), "ZM1");
    EXPECT_EQ(Number("O2"), 3);
    EXPECT_EQ(sheet->ColumnWidths().at(13), 5.75);
    // Segments 1, 1, 2: A4:A5 merged with 1, A6 holding 2.
    EXPECT_TRUE(Merged("A4", "A5"));
    EXPECT_EQ(Number("A4"), 1);
    EXPECT_EQ(Number("A6"), 2);
    EXPECT_EQ(Text("C4"), "Q390");
    EXPECT_EQ(Text("C5"), "Q235");
    // Formula cells record both the formula and its value. Here F4 is 1 piece and O2 is 3 towers,
    // so the value is 3.
    EXPECT_EQ(sheet->Cell("G4").text, "=F4*O2");
    EXPECT_EQ(sheet->Cell("G4").number, 3);
    EXPECT_EQ(sheet->Cell("I5").text, "=H5*G5");
    EXPECT_EQ(Text("N5"), "清根");
    // The remark joins the process words and the part's own note without a separator. The cut
    // comes before the bend although the test sets the bend first, and the note goes last.
    EXPECT_EQ(Text("N6"), "切角火曲焊接");
    EXPECT_TRUE(Merged("N6", "O6"));
    EXPECT_EQ(sheet->Cell("O6").border[3], (CellBorder { xl::LineContinuous, xl::WeightThin }));
    // The frame ends with the last part: row 7 has neither a value nor a border.
    EXPECT_EQ(sheet->Cell("O7").kind, CellData::Kind::empty);
    EXPECT_EQ(sheet->Cell("O7").border[0].lineStyle, 0);

}

TEST_F(ExcelTablesTest, BuiltInLayoutOfNoRows)
{
    Built();
    // An empty path also selects the built-in layout. Without parts only the headings down to row
    // 3 are framed, and row 4 stays bare.
    WriteExcelTemplateTables(summary, *sheet, 0, {});
    EXPECT_EQ(sheet->Name(), "铁塔部件明细表");
    EXPECT_EQ(Text("A1"), "XXX公司铁塔部件明细表");
    EXPECT_EQ(sheet->Cell("O3").border[2].lineStyle, xl::LineContinuous);
    EXPECT_EQ(sheet->Cell("A4").border[0].lineStyle, 0);
}

TEST_F(ExcelTablesTest, TemplateLayout)
{
    CJgPart* a = AddJg("7", 1);
    a->material = 'H';
    a->startBent = 1;
    Built();
    // A block opens with the slash form, </TITLE>, and closes with the plain one, <TITLE>, the
    // reverse of ordinary markup. The corners of a merge may be parted by a dash or a space, and
    // mat_type shows that keywords match in either case.
    WriteExcelTemplateTables(summary, *sheet, 1,
        Template("2 0\n</TITLE>\nMERGE A1-O1\nMERGE A2 A3\nA1 材料表 STRING\nC2 X KEYWORD\n<TITLE>\n"
                 "</DATA>\nA PART_NO\nB mat_type\nC ZHIWAN\nD PART_PARA\nE SUM_LS_NUM\nF OTHER\n<DATA>\n"));
    EXPECT_TRUE(Merged("A1", "O1"));
    EXPECT_TRUE(Merged("A2", "A3"));
    EXPECT_EQ(Text("A1"), "材料表");
    EXPECT_EQ(sheet->Cell("A1").hAlign, xl::HAlignCenter);
    EXPECT_EQ(sheet->Cell("C2").kind, CellData::Kind::empty); // a keyword cell: formatted, no value
    EXPECT_EQ(sheet->Cell("C2").border[2], (CellBorder { xl::LineContinuous, xl::WeightThin }));
    EXPECT_EQ(Text("A4"), "7"); // first line 2 0: the first part row in row 4
    EXPECT_EQ(Text("B4"), "Q345");
    EXPECT_EQ(Text("C4"), "√");
    EXPECT_EQ(sheet->Cell("D4").numberFormat, "0.0");
    EXPECT_EQ(Number("E4"), 0);
    // OTHER is not a keyword the writer fills, so its column stays empty and the remaining columns
    // are unaffected.
    EXPECT_EQ(sheet->Cell("F4").kind, CellData::Kind::empty);
    // Unlike the built-in layout, a template leaves the column widths alone.
    EXPECT_TRUE(sheet->ColumnWidths().empty());
}

TEST_F(ExcelTablesTest, TemplateOfItsFirstLineOnly)
{
    AddJg("7", 1);
    Built();
    // A file whose first line holds no numbers still counts as a template, so the built-in layout
    // does not step in. The sheet gets its name and nothing else, in contrast to a path without a
    // file.
    WriteExcelTemplateTables(summary, *sheet, 0, Template("no numbers\n"));
    EXPECT_EQ(sheet->Name(), "铁塔部件明细表");
    EXPECT_TRUE(sheet->Cells().empty());
    EXPECT_TRUE(sheet->Merges().empty());
}

TEST_F(ExcelTablesTest, DetailTableSortsByKindMaterialAndSize)
{
    CJgPart* big = AddJg("a", 1, 75, 6);
    CJgPart* q345 = AddJg("b", 1, 50, 5);
    q345->material = 'H';
    AddJg("c", 1, 50, 5);
    CPlankPart* wide = AddPlate("d", 300, 300);
    CPlankPart* narrow = AddPlate("e", 200, 300);
    big->AppendAttachPlankHandle(wide->handle);
    big->AppendAttachPlankHandle(narrow->handle);
    Built().SortPartRows(0, false);
    WriteExcelTemplateTables(summary, *sheet, 1, {});
    EXPECT_EQ(Text("B4"), "a"); // raw: segment and part number
    // A fresh workbook keeps cells of the raw table from being mistaken for output of the detail
    // table. From here on the helpers read the new sheet.
    CWorkbook detail(1);
    sheet = &detail.Worksheet(1);
    WriteExcelTemplateTables(summary, *sheet, 0, {});
    // Angles come before plates, then Q235 before Q345, then small before large. So c (50x5)
    // precedes a (75x6), b follows as Q345 despite its 50x5, and plate e, 200 wide, precedes d,
    // 300 wide. The order differs from the summary's, which was sorted by segment and part number.
    EXPECT_EQ(PartNumbers(4, 8), (std::vector<std::string> { "c", "a", "b", "e", "d" }));
}

// An angle of a new tower body has no material letter until one is chosen; the model shows it as
// Q345, and so does every sheet: the built-in and the template layouts wrote Q235 and nothing for it
// while the data sheet said H, and it sorted apart from the other Q345 parts.
TEST_F(ExcelTablesTest, AnAngleWithoutMaterialIsQ345OnEverySheet)
{
    // The three angles share one size, so only material can separate them: a has no letter, b has
    // the letter for Q345, and c keeps the fixture's default, which prints as Q235.
    AddJg("a", 1, 50, 5)->material = 0;
    AddJg("b", 1, 50, 5)->material = 'H';
    AddJg("c", 1, 50, 5);
    Built().SortPartRows(0, false);
    WriteExcelDataSheet(summary, *sheet);
    EXPECT_EQ(Text("D2"), "H");
    CWorkbook raw(1);
    sheet = &raw.Worksheet(1);
    WriteExcelTemplateTables(summary, *sheet, 1, {});
    EXPECT_EQ(Text("B4"), "a");
    EXPECT_EQ(Text("C4"), "Q345");
    CWorkbook fromTemplate(1);
    sheet = &fromTemplate.Worksheet(1);
    // The first number moves the part rows: 1 puts the first part in row 3, where 2 puts it in row
    // 4.
    WriteExcelTemplateTables(summary, *sheet, 1, Template("1 0\n</DATA>\nA PART_NO\nB MAT_TYPE\n<DATA>\n"));
    EXPECT_EQ(Text("A3"), "a");
    EXPECT_EQ(Text("B3"), "Q345");
    CWorkbook detail(1);
    sheet = &detail.Worksheet(1);
    WriteExcelTemplateTables(summary, *sheet, 0, {});
    EXPECT_EQ(PartNumbers(4, 6), (std::vector<std::string> { "c", "a", "b" })); // Q235 first, then Q345
}

TEST_F(ExcelTablesTest, SecondLayout)
{
    std::strcpy(tower.m_sPrjName, "工程");
    std::strcpy(tower.m_sTaType, "ZM1");
    std::strcpy(tower.m_sTaStampNo, "G7");
    CJgPart* jg = AddJg("1", 1, 63, 5, 2345.6);
    jg->material = 'H';
    // This is the deviation from a right angle, 3 degrees in radians, and not 87 degrees as the
    // name might suggest. It turns normY to about (-0.9986, 0.0523, 0), which closes the legs from
    // 90 to 87 degrees.
    const double r87 = 3 * M_PI / 180;
    jg->normY = f3dPoint(-std::cos(-r87), -std::sin(-r87), 0); // legs at 87 degrees
    CPlankPart* p = AddPlate("2", 200, 340, 8);
    jg->AppendAttachPlankHandle(p->handle);
    CSupplementPart* other = tower.SupplementPart.Add(true);
    std::strcpy(other->sPartNo, "3");
    std::strcpy(other->sizeText, "M24");
    other->part_kind = 2;
    other->cMaterial = 'S';
    other->cfgWord = 1;
    other->iSeg = 1;
    other->count = 1;
    Built().SortPartRows(0, false);
    // Set after the sort, since only then is row 0 certain to be angle 1. It comes out as the
    // remark in P8.
    Row(0).flattened = 1;
    WriteExcelStyle2Tables(summary, *sheet, 1);
    EXPECT_EQ(sheet->Name(), "放样原始材料表");
    EXPECT_EQ(Text("A1"), "Brelmor送变电铁塔有限公司");
    EXPECT_EQ(Text("A2"), "铁塔原始材料表");
    EXPECT_EQ(sheet->Cell("A2").border[2].lineStyle, 0); // no bottom edge in this layout
    EXPECT_TRUE(Merged("N3", "O3"));
    EXPECT_EQ(Text("P3"), "1");
    // The labels are printed even when there is no value: the last one ends the line with nothing
    // behind it.
    EXPECT_EQ(Text("A4"), "工程名称：工程  塔型：ZM1  钢印代号：G7  任务单编号：");
    EXPECT_TRUE(Merged("H5", "O5"));
    EXPECT_EQ(sheet->Cell("B7").hAlign, xl::HAlignCenter);
    EXPECT_EQ(sheet->ColumnWidths().at(0), 2.6);
    EXPECT_EQ(sheet->ColumnWidths().at(15), 5.5);
    EXPECT_EQ(Text("C8"), "L63x5_Q345");
    EXPECT_EQ(Number("D8"), 2346); // 2345.6 mm is 2346 in every document, not cut to 2345
    EXPECT_TRUE(sheet->Cell("D8").integer);
    // This layout keeps the multiplier in P3, not in O2 as the first one does, so its formulas
    // must point there.
    EXPECT_EQ(sheet->Cell("G8").text, "=F8*P3");
    EXPECT_EQ(Text("N8"), "*");
    EXPECT_EQ(sheet->Cell("O8").kind, CellData::Kind::empty);
    EXPECT_EQ(Text("P8"), "压扁");
    EXPECT_EQ(Text("C9"), "-8_Q235");
    // A plate is split over two columns, thickness with material in C and width by length in D,
    // whereas an angle has its length in D.
    EXPECT_EQ(Text("D9"), "200x340");
    EXPECT_EQ(Text("C10"), "M24_Q235");
    EXPECT_EQ(sheet->Cell("D10").kind, CellData::Kind::empty);
    EXPECT_EQ(sheet->Cell("P10").border[2].lineStyle, xl::LineContinuous);
    EXPECT_EQ(sheet->Cell("A11").border[0].lineStyle, 0);
}

TEST_F(ExcelTablesTest, SecondLayoutOfNoRowsFramesTheHeadings)
{
    Built();
    // With no parts the frame closes around the headings, which reach down to row 7 here against
    // row 3 in the first layout.
    WriteExcelStyle2Tables(summary, *sheet, 0);
    EXPECT_EQ(sheet->Name(), "铁塔部件明细表");
    EXPECT_EQ(Text("A2"), "铁塔零部件明细表");
    EXPECT_EQ(sheet->Cell("P7").border[3].lineStyle, xl::LineContinuous);
    EXPECT_EQ(sheet->Cell("A4").border[1].lineStyle, xl::LineContinuous);
    EXPECT_EQ(sheet->Cell("A8").border[0].lineStyle, 0);
}

TEST_F(ExcelTablesTest, BoltSummaryGroupsModules)
{
    AddModule(2, "呼高2", 2);
    CJgPart* one = AddJg("1", 1, 63, 5, 2000, 1);
    // The last argument places this angle in module 2, so its M16 bolt is listed under that module
    // and not with the M20 bolts.
    CJgPart* two = AddJg("2", 1, 63, 5, 2000, 2);
    CLsPart* w = AddBolt(20, 55);
    w->gasket.thick = 4;
    w->gasket.count = 2;
    w->doubleNut = 0;
    Ref(one, w);
    CLsPart* dn = AddBolt(20, 80);
    dn->doubleNut = 1;
    Ref(one, dn);
    Ref(two, AddBolt(16, 50));
    Built();
    WriteExcelLsTables(summary, *sheet, 0);
    EXPECT_EQ(sheet->Name(), "螺栓汇总表");
    EXPECT_EQ(Text("A1"), "XXX公司铁塔螺栓汇总表");
    // The special bolts' heading spans the step bolts' column J too (step bolts had no column).
    EXPECT_TRUE(Merged("G2", "J2"));
    // Module 1: the washer row first, then M20X55, M20X80; module 2 on the last line alone.
    EXPECT_EQ(Text("C4"), "-4X20");
    EXPECT_EQ(sheet->Cell("D4").kind, CellData::Kind::empty);
    EXPECT_EQ(sheet->Cell("G4").kind, CellData::Kind::empty);
    // One bolt carrying two washers gives 2: the row counts washers, not bolts.
    EXPECT_EQ(Number("F4"), 2);
    EXPECT_EQ(Text("C5"), "6.8M20X55");
    EXPECT_EQ(Text("D5"), "31~40");
    EXPECT_EQ(Text("C6"), "6.8M20X80");
    // The double-nut bolt is counted in G, the first of the special bolts' columns G to J.
    EXPECT_EQ(Number("G6"), 1);
    EXPECT_TRUE(Merged("A4", "A6"));
    EXPECT_EQ(Text("A4"), "呼高1");
    EXPECT_TRUE(Merged("B4", "B6"));
    EXPECT_EQ(Text("B4"), "1");
    EXPECT_EQ(Text("A7"), "呼高2");
    EXPECT_EQ(Text("B7"), "1");
    EXPECT_EQ(sheet->Cell("E7").numberFormat, "0.0");
    EXPECT_EQ(sheet->Cell("J7").border[2].lineStyle, xl::LineContinuous);
}

TEST_F(ExcelTablesTest, EmptyBoltSheets)
{
    Built();
    WriteExcelLsTables(summary, *sheet, 0);
    // The frame reaches over the step bolts' column J.
    EXPECT_EQ(sheet->Cell("J3").border[3].lineStyle, xl::LineContinuous);
    // Row and column count from 0 here, so 2 and 9 mean cell J3. The summary keeps its headings
    // without bolts, while the statistics sheet below gets only its name.
    EXPECT_EQ(sheet->LastUsed(), (CellRef { 2, 9 }));
    CWorkbook other(1);
    WriteExcelLsTables(summary, other.Worksheet(1), 1);
    EXPECT_EQ(other.Worksheet(1).Name(), "螺栓汇总表");
    EXPECT_TRUE(other.Worksheet(1).Cells().empty());
}

TEST_F(ExcelTablesTest, FastenerStatisticsSectionsAndFormulas)
{
    // The sheet prints the current date, so the clock is fixed. At this hour the date is the 14th
    // in time zones from UTC-10 to UTC+13.
    SetClock([] { return std::time_t(1699956800); }); // 2023-11-14, 10:13 UTC
    AddModule(2, "呼高2", 2);
    CJgPart* one = AddJg("1", 1, 63, 5, 2000, 1);
    CJgPart* two = AddJg("2", 1, 63, 5, 2000, 2);
    Ref(one, AddBolt(20, 55));
    Ref(one, AddBolt(20, 55));
    CLsPart* theft = AddBolt(20, 55);
    theft->antiTheft = 1;
    Ref(one, theft);
    Ref(two, AddBolt(20, 55));
    Built();
    WriteExcelLsTables(summary, *sheet, 1);
    // The clock is shared beyond this test, so it is released as soon as the sheet is written;
    // otherwise later tests would still see the fixed date.
    SetClock(nullptr);
    // Module 1 from row 1.
    EXPECT_TRUE(Merged("C1", "M2"));
    EXPECT_EQ(Text("C1"), "紧固件统计表");
    EXPECT_EQ(Text("O2"), "呼高1");
    EXPECT_EQ(Number("O3"), 1);
    EXPECT_EQ(Text("C3"), "2023年 11月 14日");
    EXPECT_EQ(Number("K4"), 0.03);
    EXPECT_EQ(sheet->Cell("K4").numberFormat, "0%");
    EXPECT_EQ(Text("D6"), "单基");
    EXPECT_EQ(Text("O6"), "总计");
    // One row of three pieces, one of them anti-theft: a line in each of two sections, the weight
    // shared so that the subtotals hold every piece once.
    EXPECT_EQ(Text("A7"), "普通螺栓");
    EXPECT_EQ(Text("B7"), "6.8M20X55");
    EXPECT_EQ(Text("C7"), "31~40");
    EXPECT_EQ(Number("D7"), 2);
    // Three bolts weigh 0.6 together; the two ordinary ones take 0.4 and the anti-theft one the
    // 0.2 in F9.
    EXPECT_NEAR(Number("F7"), 0.4, 1e-12);
    EXPECT_EQ(sheet->Cell("E7").text, "=D7*O3");
    EXPECT_EQ(sheet->Cell("H7").text, "=D7*K4");
    EXPECT_EQ(sheet->Cell("O7").text, "=G7+K7");
    // With one tower the ordinary bolts weigh 0.4, and the 3% from K4 adds 0.012, giving 0.412.
    EXPECT_NEAR(sheet->Cell("O7").number, 0.4 * 1.03, 1e-12);
    EXPECT_EQ(Text("A8"), "小计");
    EXPECT_EQ(sheet->Cell("F8").text, "=SUM(F7:F7)");
    // A subtotal line sums the weight but leaves the piece column blank.
    EXPECT_EQ(sheet->Cell("D8").kind, CellData::Kind::empty);
    EXPECT_EQ(Text("A9"), "防盗螺栓");
    EXPECT_EQ(Number("D9"), 1);
    EXPECT_NEAR(Number("F9"), 0.2, 1e-12);
    EXPECT_EQ(Text("A10"), "小计");
    // Module 2 starts right below.
    EXPECT_EQ(Text("C11"), "紧固件统计表");
    EXPECT_EQ(Text("O12"), "呼高2");
    EXPECT_EQ(Text("A17"), "普通螺栓");
    // Formulas must follow their own module block. Module 1 takes ten rows, so the multiplier
    // moves from O3 to O13 and the first line from row 7 to row 17.
    EXPECT_EQ(sheet->Cell("E17").text, "=D17*O13");
    EXPECT_EQ(Text("A18"), "小计");
    EXPECT_EQ(sheet->LastUsed().row, 17);
    EXPECT_EQ(sheet->RowHeights().at(13), 20);
}

TEST_F(ExcelTablesTest, WasherLinesOnlyInTheirSection)
{
    CJgPart* one = AddJg("1", 1);
    CLsPart* w = AddBolt(20, 55);
    w->gasket.thick = 4;
    w->gasket.count = 3;
    CLsPart* nail = AddBolt(16, 50);
    nail->footNail = 1;
    Ref(one, w);
    Ref(one, nail);
    Built();
    WriteExcelLsTables(summary, *sheet, 1);
    // Sections in order: ordinary bolts (M20), ordinary nails (M16, no grip), washers.
    EXPECT_EQ(Text("A7"), "普通螺栓");
    EXPECT_EQ(Text("A9"), "普通脚钉");
    EXPECT_EQ(Text("B9"), "6.8M16X50");
    EXPECT_EQ(sheet->Cell("C9").kind, CellData::Kind::empty);
    EXPECT_EQ(Text("A11"), "垫片");
    // Sections without pieces are left out: no anti-theft heading stands between the bolts in rows
    // 7 and 8, the nails from row 9 and the washers from row 11.
    EXPECT_EQ(Text("B11"), "-4X20");
    EXPECT_EQ(Number("D11"), 3);
    EXPECT_NEAR(Number("F11"), 3 * CalLsPadWeight(4, 20), 1e-12);
    EXPECT_EQ(sheet->Cell("C11").kind, CellData::Kind::empty);
}

TEST_F(ExcelTablesTest, WeldAssemblySheet)
{
    std::strcpy(tower.m_sTaType, "ZM1");
    CJgPart* jg = AddJg("W1", 1, 63, 5, 1000);
    Ref(jg, AddBolt(20, 55));
    CPlankPart* p = AddPlate("W2", 200, 300, 10);
    p->material = 'H';
    CWeldPart* weld = tower.WeldPart.Add(true);
    std::strcpy(weld->assemblyNo, "H-1");
    std::strcpy(weld->assemblyName, "塔脚");
    // The last name matches no part in the tower, to show what the sheet does with an item it
    // cannot look up.
    for (auto [no, count] : { std::pair<const char*, int> { "W1", 1 }, { "W2", 2 }, { "nothing", 1 } }) {
        CWeldPartItem* item = weld->itemList.AppendNode();
        std::strcpy(item->partNo, no);
        item->count = count;
    }
    CWeldPart* empty = tower.WeldPart.Add(true);
    std::strcpy(empty->assemblyNo, "H-2");
    WriteExcelWeldSheet(tower, *sheet);
    EXPECT_EQ(sheet->Name(), "焊件组合明细表");
    EXPECT_TRUE(Merged("A1", "L1"));
    EXPECT_EQ(Text("B2"), "ZM1");
    EXPECT_EQ(Number("L2"), 1);
    EXPECT_TRUE(Merged("J3", "L3"));
    EXPECT_EQ(Text("A4"), "H-1");
    EXPECT_TRUE(Merged("A4", "A6"));
    EXPECT_TRUE(Merged("J4", "L6"));
    EXPECT_EQ(Text("J4"), "塔脚");
    // The unit weight is per metre and the angle is 1000 mm long, hence the factor 1.0.
    const double jgWeight = QueryJgUnitWeight(63, 5) * 1.0;
    EXPECT_EQ(Text("C4"), "Q235");
    EXPECT_EQ(Text("E4"), "L63X5");
    EXPECT_EQ(Number("D4"), 1);
    EXPECT_NEAR(Number("H4"), jgWeight, 1e-12);
    EXPECT_EQ(sheet->Cell("I4").text, "=G4*H4");
    // Volume in cubic millimetres times steel's 7.85e-6 kg: 600000 gives 4.71 kg a piece, and 9.42
    // kg for the two pieces in I5.
    const double plate = 200 * 300 * 10 * 7.85e-6;
    EXPECT_EQ(Text("C5"), "Q345");
    EXPECT_EQ(Text("E5"), "-10X200");
    EXPECT_EQ(Number("F5"), 300);
    EXPECT_NEAR(Number("H5"), plate, 1e-12);
    EXPECT_NEAR(sheet->Cell("I5").number, 2 * plate, 1e-12);
    EXPECT_EQ(Text("B6"), "nothing");
    EXPECT_EQ(sheet->Cell("C6").kind, CellData::Kind::empty);
    EXPECT_EQ(Text("A7"), "小计");
    EXPECT_TRUE(Merged("B7", "L7"));
    // The unmatched item still counts as one card and one piece, so there are 3 cards and 1 + 2 +
    // 1 = 4 pieces, but it adds no weight.
    EXPECT_EQ(Text("B7"), FormatText("卡片数：3    总件数：4    总重量：%.2fkg", jgWeight + 2 * plate).Str());
    // An assembly without items keeps a row of its own.
    EXPECT_EQ(Text("A8"), "H-2");
    EXPECT_EQ(Text("A9"), "小计");
    EXPECT_EQ(Text("B9"), "卡片数：0    总件数：0    总重量：0.00kg");
    EXPECT_EQ(sheet->Cell("L9").border[2].lineStyle, xl::LineContinuous);
}

// A welded angle without a material letter is Q345 on the weld sheet, as on the other sheets.
TEST_F(ExcelTablesTest, AWeldedAngleWithoutMaterialIsQ345)
{
    AddJg("W1", 1, 63, 5, 1000)->material = 0;
    // This angle keeps the default material and must stay Q235, which shows that the Q345 rule
    // applies only to a missing letter.
    AddJg("W2", 1, 63, 5, 1000);
    CWeldPart* weld = tower.WeldPart.Add(true);
    std::strcpy(weld->assemblyNo, "H-1");
    for (const char* no : { "W1", "W2" }) {
        CWeldPartItem* item = weld->itemList.AppendNode();
        std::strcpy(item->partNo, no);
        item->count = 1;
    }
    WriteExcelWeldSheet(tower, *sheet);
    EXPECT_EQ(Text("C4"), "Q345");
    EXPECT_EQ(Text("C5"), "Q235");
}

TEST_F(ExcelTablesTest, WeldSheetOfNoAssemblies)
{
    WriteExcelWeldSheet(tower, *sheet);
    EXPECT_EQ(sheet->Cell("L3").border[2].lineStyle, xl::LineContinuous);
    // Rows count from 0 here, so the headings end at row 3 and no subtotal line follows.
    EXPECT_EQ(sheet->LastUsed().row, 2);
}

} // namespace
