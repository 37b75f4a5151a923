// The raw material table and the part detail table in the first layout: from the template file
// "parttbl.txt", or the built-in fifteen-column layout when there is none.
#include "model/tower/tower.h"
#include "output/excel_tables.h"
#include "output/excel_template.h"
#include "output/mat_summary.h"
#include "platform/workbook.h"

#include <cctype>

namespace {

// Written for a nonzero process flag; a zero flag leaves its cell untouched.
const char* const kTick = "√";

// One data cell of a template column: what its keyword asks for; other keywords leave it empty.
void WriteKeywordCell(CRange cell, const CString& keyword, const CPartSumRec& row)
{
    auto is = [&](const char* k) { return keyword.CompareNoCase(k) == 0; };
    if (is("PART_NO")) {
        cell.SetValue(row.partNo);
        cell.SetHorizontalAlignment(xl::HAlignRight);
    } else if (is("MAT_TYPE")) {
        cell.SetValue(MaterialName(row.material));
    } else if (is("PART_GUIGE")) {
        cell.SetValue(row.sizeText);
    } else if (is("PART_PARA")) {
        cell.SetValue(row.length);
        cell.SetNumberFormat("0.0");
    } else if (is("PART_NUM")) {
        cell.SetValue(row.count);
    } else if (is("SUM_LS_NUM")) {
        cell.SetValue(row.SumLsCount());
    } else if (is("ZHIWAN")) {
        if (row.bent)
            cell.SetValue(kTick);
    } else if (is("CUT_ANGLE")) {
        if (row.cutAngle)
            cell.SetValue(kTick);
    } else if (is("CUT_BER")) {
        if (row.cutBack)
            cell.SetValue(kTick);
    } else if (is("CUT_ROOT")) {
        if (row.clearRoot)
            cell.SetValue(kTick);
    }
}

// Writes the merges first, then the title cells, then one sheet row a part row in the summary's
// order. The names in the merges and title cells passed the reader's cell check, so they are used
// here without another test.
void WriteFromTemplate(const CMatSummary& summary, CWorksheet& sheet, const CExcelTemplate& t)
{
    // Merge gets true when the two names start with different letters, which in Excel's terms
    // merges each row by itself: A1-O1 gives true, A1-A3 gives false and becomes one tall cell.
    // The casts keep toupper within the range it is defined for.
    for (const CTemplateMerge& m : t.m_merges)
        sheet.Range(m.first, m.last).Merge(std::toupper(static_cast<unsigned char>(m.first[0])) !=
                                           std::toupper(static_cast<unsigned char>(m.last[0])));
    for (const CTemplateTitleCell& c : t.m_titleCells) {
        CRange cell = sheet.Range(c.name);
        cell.SetHorizontalAlignment(xl::HAlignCenter);
        cell.SetVerticalAlignment(xl::VAlignCenter);
        cell.SetBorder(xl::EdgeBottom, xl::LineContinuous, xl::WeightThin);
        if (c.kind == TEMPLATE_CELL_STRING)
            cell.SetValue(c.text);
    }
    // "2 0" in the template puts the first part in row 4; -1, the lowest offset the reader lets
    // through, gives row 1.
    int r = t.m_nFirstRowOffset + 2;
    for (const CPartSumRec& row : summary.PartRows()) {
        // When two template lines name the same column letter, both write to the same cell in file
        // order, so a later value replaces the earlier one.
        for (const CTemplateColumn& col : t.m_columns)
            WriteKeywordCell(sheet.Range(FormatText("%c%d", col.letter, r)), col.keyword, row);
        ++r;
    }
}

// The process text of the built-in layout: the marks in a fixed order, then the notes.
CString ProcessText(const CPartSumRec& row)
{
    // The marks are joined without separators: a part with cut angle and bend gives "切角火曲",
    // followed directly by its notes.
    CString text;
    if (row.cutAngle)
        text += "切角";
    if (row.cutBack)
        text += "铲背";
    if (row.clearRoot)
        text += "清根";
    if (row.bent)
        text += "火曲";
    if (row.openClose)
        text += "开合角";
    if (row.flattened)
        text += "压扁";
    return text + row.notes;
}

// Rows 1 to 3 hold the title, the tower data and the headings; parts start at row 4. The formulas
// refer to fixed cells, so moving a column or O2 means changing their texts as well.
void WriteBuiltIn(const CMatSummary& summary, CWorksheet& sheet, int rawTable)
{
    const CTower& tower = summary.Tower();
    CRange title = sheet.Range("A1", "O1");
    SetTitleStyle(title);
    title.SetValue(rawTable == 1 ? "XXX公司铁塔原始材料表" : "XXX公司铁塔部件明细表");

    CRange a2 = sheet.Range("A2");
    a2.SetValue("塔型");
    a2.SetHorizontalAlignment(xl::HAlignLeft);
    a2.SetHorizontalAlignment(xl::HAlignRight);
    // Serves ranges of a single row and hands the range back, so that the caller can style it
    // further.
    auto merged = [&](const char* first, const char* last, const CString& text) {
        CRange r = sheet.Range(first, last);
        r.Merge(true);
        r.SetValue(text);
        return r;
    };
    merged("B2", "D2", tower.m_sTaType);
    sheet.Range("E2").SetValue("工程名称");
    merged("F2", "I2", tower.m_sPrjName);
    merged("J2", "M2", "螺栓孔数量");
    sheet.Range("N2").SetValue("基数");
    // Stored as a number because every formula in column G multiplies by this cell.
    sheet.Range("O2").SetValue(static_cast<int32_t>(tower.m_nTaNum));

    const struct {
        const char* cell;
        const char* text;
        double width;
    } headings[] = { { "A3", "段号", 4.0 }, { "B3", "编号", 4.5 }, { "C3", "材质", 4.0 }, { "D3", "规格", 7.5 },
                     { "E3", "长度", 7.0 }, { "F3", "单基数", 5.5 }, { "G3", "总件数", 5.5 }, { "H3", "单根重", 5.0 },
                     { "I3", "总重", 5.5 }, { "J3", "M16", 2.5 }, { "K3", "M20", 2.5 }, { "L3", "M24", 2.5 },
                     { "M3", "M_X", 2.5 } };
    for (const auto& h : headings) {
        CRange cell = sheet.Range(h.cell);
        cell.SetValue(h.text);
        cell.SetColumnWidth(h.width);
    }
    sheet.Range("B3").SetHorizontalAlignment(xl::HAlignRight);
    CRange special = merged("N3", "O3", "特殊工艺");
    special.SetColumnWidth(5.75);
    special.SetHorizontalAlignment(xl::HAlignCenter);

    const std::vector<CPartSumRec>& rows = summary.PartRows();
    int r = 4;
    // First row of the current segment run. Segments 1, 1, 2 merge A4 to A5 after the second part
    // and leave A6 as a run of its own. Only neighbouring rows are compared, so a segment whose
    // rows are scattered gets several separate cells.
    int runStart = 4;
    for (size_t i = 0; i < rows.size(); ++i, ++r) {
        const CPartSumRec& row = rows[i];
        CRange no = sheet.Range(FormatText("B%d", r));
        no.SetValue(row.partNo);
        no.SetHorizontalAlignment(xl::HAlignRight);
        sheet.Range(FormatText("C%d", r)).SetValue(MaterialName(row.material));
        sheet.Range(FormatText("D%d", r)).SetValue(row.sizeText);
        CRange length = sheet.Range(FormatText("E%d", r));
        length.SetValue(row.length);
        length.SetNumberFormat("0.0");
        sheet.Range(FormatText("F%d", r)).SetValue(row.count);
        // Converted to double before multiplying, so a large product cannot overflow an integer.
        // It is the result handed over with the G formula and is used again for column I: 4 pieces
        // and 3 towers give 12.
        const double total = static_cast<double>(row.count) * tower.m_nTaNum;
        sheet.Range(FormatText("G%d", r)).SetFormula(FormatText("=F%d*O2", r), total);
        CRange weight = sheet.Range(FormatText("H%d", r));
        weight.SetValue(row.weight);
        weight.SetNumberFormat("0.0");
        // With 12 pieces in all, a weight of 12.34 counts as 12.3 and gives 147.6, not 148.08.
        CRange sum = sheet.Range(FormatText("I%d", r));
        // The value the spreadsheet works out from the weight as stored.
        sum.SetFormula(FormatText("=H%d*G%d", r, r), RoundedAsShown(row.weight, "0.0") * total);
        sum.SetNumberFormat("0.0");
        // These coordinates count from zero, unlike the cell names: column 9 is J, so k from 0 to
        // 3 fills J to M under M16, M20, M24 and M_X, and r - 1 is the same sheet row as "B%d"
        // with r.
        for (int k = 0; k < 4; ++k)
            sheet.Range({ r - 1, 9 + k }, { r - 1, 9 + k }).SetValue(row.lsCount[k]);
        merged(FormatText("N%d", r), FormatText("O%d", r), ProcessText(row));
        // A run of one segment ends here: its segment cells are merged into one.
        if (i + 1 == rows.size() || rows[i + 1].segNo != row.segNo) {
            CRange seg = sheet.Range(FormatText("A%d", runStart), FormatText("A%d", r));
            seg.Merge(false);
            seg.SetHorizontalAlignment(xl::HAlignCenter);
            seg.SetVerticalAlignment(xl::VAlignCenter);
            seg.SetValue(row.segNo);
            // The next part, if there is one, opens a new run in the row below.
            runStart = r + 1;
        }
    }
    // After the loop r is one past the last part row; without parts the frame closes at the
    // heading row 3. The text behind GetString lives until the whole call is done, so the pointer
    // stays valid for Range.
    SetFrameStyle(sheet.Range("A2", rows.empty() ? "O3" : FormatText("O%d", r - 1).GetString()));
}

} // namespace

void WriteExcelTemplateTables(CMatSummary& summary, CWorksheet& sheet, int rawTable,
                              const std::filesystem::path& templatePath)
{
    CExcelTemplate t;
    // A template counts as present once it has a first line, even when no title or data line in it
    // is valid; the built-in layout is then not used.
    const bool haveTemplate = t.ReadTemplateFile(templatePath) == 1;
    // Takes the summary as non-const and runs before either writer reads the part rows, so keep it
    // ahead of them.
    SelectMaterialSheet(summary, sheet, rawTable);
    // rawTable does not reach the template writer: its titles come from the file alone.
    if (haveTemplate)
        WriteFromTemplate(summary, sheet, t);
    else
        WriteBuiltIn(summary, sheet, rawTable);
}
