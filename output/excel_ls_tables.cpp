// The bolt sheet "螺栓汇总表": the bolt summary (style 0) and the fastener statistics by module with
// their formulas (style 1).
#include "model/tower/part_size.h"
#include "model/tower/tower.h"
#include "output/excel_tables.h"
#include "output/mat_summary.h"
#include "platform/clock.h"
#include "platform/workbook.h"

#include <array>
#include <ctime>

namespace {

// Kind 1 is a washer, sized by its own helper. Any other row joins grade, diameter and length:
// grade text 6.8, diameter 20 and length 60 give "6.8M20X60".
CString SizeText(const CLsSumRec& row)
{
    return row.kind == 1 ? CString(WasherSizeText(row.length, row.diameter))
                         : FormatText("%sM%dX%d", row.grade, row.diameter, row.length);
}

CString GripText(const CLsSumRec& row) { return FormatText("%d~%d", row.gripMin, row.gripMax); }

void Centre(CRange range)
{
    range.SetHorizontalAlignment(xl::HAlignCenter);
    range.SetVerticalAlignment(xl::VAlignCenter);
}

// Builds the address from a single column letter, so it reaches columns A to Z only. Rows count
// from 1.
CRange Cell(CWorksheet& sheet, char col, int row) { return sheet.Range(FormatText("%c%d", col, row)); }

// Merges across each row separately, and returns the range so that the caller can fill and align
// it in one go.
CRange MergedByRow(CWorksheet& sheet, const CString& first, const CString& last)
{
    CRange r = sheet.Range(first, last);
    r.Merge(true);
    return r;
}

// The bolt summary has a column of step bolts beside the special bolts: step bolts are rows of
// their own, which the sheet otherwise listed as bolts with nothing to tell them by. Printed, the
// sheet is fitted to one page across, under its title merged over that width.
void WriteLsSummary(const CMatSummary& summary, CWorksheet& sheet)
{
    const CTower& tower = summary.Tower();
    sheet.SetFitToPagesWide(1);
    CRange title = sheet.Range("A1", "J1");
    SetTitleStyle(title);
    title.SetValue("XXX公司铁塔螺栓汇总表");
    CRange a2 = sheet.Range("A2");
    a2.SetValue("塔型");
    Centre(a2);
    MergedByRow(sheet, "B2", "C2").SetValue(tower.m_sTaType);
    sheet.Range("D2").SetValue("工程名称");
    MergedByRow(sheet, "E2", "F2").SetValue(tower.m_sPrjName);
    CRange special = MergedByRow(sheet, "G2", "J2");
    special.SetValue("其中特殊螺栓数量");
    Centre(special);
    const struct {
        const char* cell;
        const char* text;
        double width;
    } headings[] = { { "A3", "标志呼高", 7.5 }, { "B3", "基数", 4.5 },     { "C3", "级别规格", 10 },
                     { "D3", "穿过厚度", 7.5 }, { "E3", "单基重量", 7.5 }, { "F3", "单基数量", 7.5 },
                     { "G3", "双帽螺栓", 7.5 }, { "H3", "防盗螺栓", 7.5 }, { "I3", "弹簧垫", 7.5 },
                     { "J3", "脚钉", 7.5 } };
    for (const auto& h : headings) {
        CRange cell = sheet.Range(h.cell);
        cell.SetValue(h.text);
        cell.SetColumnWidth(h.width);
    }
    sheet.Range("B3").SetHorizontalAlignment(xl::HAlignRight);

    const std::vector<CLsSumRec>& rows = summary.LsRows();
    // Data begins under the three rows of title and headings. The sheet row stays at i + 4, since
    // washers take a row like bolts do.
    int r = 4;
    int groupStart = 4;
    for (size_t i = 0; i < rows.size(); ++i, ++r) {
        const CLsSumRec& row = rows[i];
        Cell(sheet, 'C', r).SetValue(SizeText(row));
        // Only bolts (kind 0) have a grip range. Washer rows leave this column and the
        // special-bolt columns G to J blank.
        if (row.kind == 0)
            Cell(sheet, 'D', r).SetValue(GripText(row));
        CRange weight = Cell(sheet, 'E', r);
        weight.SetValue(row.totalWeight);
        weight.SetNumberFormat("0.0");
        Cell(sheet, 'F', r).SetValue(row.count);
        if (row.kind == 0) {
            Cell(sheet, 'G', r).SetValue(row.doubleNutCount);
            Cell(sheet, 'H', r).SetValue(row.antiTheftCount);
            Cell(sheet, 'I', r).SetValue(row.springWasherCount);
            // A step bolt row repeats its whole count here, and an ordinary bolt row shows 0.
            Cell(sheet, 'J', r).SetValue(row.footNail ? row.count : 0);
        }
        // A module's group closes at the last row or when the next row has another module number.
        // The size test comes first so that rows[i + 1] is never read past the end. Groups are
        // found by comparing neighbours, so the rows must already be sorted with each module
        // together. A first module with three rows merges A4:A6 and B4:B6, and the next group
        // starts at 7.
        if (i + 1 == rows.size() || rows[i + 1].moduleNo != row.moduleNo) {
            CRange name = sheet.Range(FormatText("A%d", groupStart), FormatText("A%d", r));
            // Merge(false) makes one cell of the whole block, where Merge(true) would merge each
            // row by itself and leave a one-column range as it was.
            name.Merge(false);
            Centre(name);
            name.SetValue(row.moduleName);
            CRange count = sheet.Range(FormatText("B%d", groupStart), FormatText("B%d", r));
            count.Merge(false);
            Centre(count);
            count.SetValue("1");
            groupStart = r + 1;
        }
    }
    // After the loop r is one past the last data row. With no rows the frame closes around the
    // headings at J3. It starts at row 2 to keep the title's own type size.
    SetFrameStyle(sheet.Range("A2", rows.empty() ? CString("J3") : FormatText("J%d", r - 1)));
}

// The sections of the fastener statistics, in order, with the pieces a row has in each and their
// weight. A row listed in several sections (some of its bolts anti-theft, some double-nut) weighs
// in each the bolts it counts there, as the summary weighed them, so the subtotals add up to the
// summary's weight.
struct Section {
    const char* name;
    // Plain function pointers: the lambdas in the table capture nothing and so convert to them.
    // The result is the number of pieces the row has in this section, and zero keeps the row out
    // of it.
    int (*pieces)(const CLsSumRec&);
    double (*weight)(const CLsSumRec&);
    bool grip; // the through-thickness column is filled
};
// The order here is the order of printing. The declared size of 6 has to be changed along with the
// entries.
const std::array<Section, 6> kSections = { {
    { "普通螺栓", [](const CLsSumRec& r) { return r.GetOrdinaryLsCount(); },
      [](const CLsSumRec& r) { return r.GetOrdinaryLsWeight(); }, true },
    { "双帽螺栓", [](const CLsSumRec& r) { return r.GetDoubleNutLsCount(); },
      [](const CLsSumRec& r) { return r.GetDoubleNutLsWeight(); }, true },
    { "普通脚钉", [](const CLsSumRec& r) { return r.GetOrdinaryNailCount(); },
      [](const CLsSumRec& r) { return r.GetOrdinaryNailWeight(); }, false },
    { "防盗螺栓", [](const CLsSumRec& r) { return r.GetAntiTheftLsCount(); },
      [](const CLsSumRec& r) { return r.GetAntiTheftLsWeight(); }, true },
    { "防盗脚钉", [](const CLsSumRec& r) { return r.GetAntiTheftNailCount(); },
      [](const CLsSumRec& r) { return r.GetAntiTheftNailWeight(); }, true },
    { "垫片", [](const CLsSumRec& r) { return r.kind == 1 ? r.count : 0; },
      [](const CLsSumRec& r) { return r.kind == 1 ? r.totalWeight : 0.0; }, false },
} };

// Writes one module's block from row r; returns the row after it.
int WriteModuleBlock(const CMatSummary& summary, CWorksheet& sheet, size_t begin, size_t end, int r)
{
    // The block is laid out from r: the title on r and r + 1, the date and tower count on r + 2,
    // three heading rows from r + 3, and the items from r + 6. Rows begin up to but not including
    // end belong to one module, and begin must be a valid row, because its module name is read for
    // the heading.
    const CTower& tower = summary.Tower();
    const std::vector<CLsSumRec>& rows = summary.LsRows();
    CRange title = sheet.Range(FormatText("C%d", r), FormatText("M%d", r + 1));
    title.Merge(false);
    Centre(title);
    title.SetValue("紧固件统计表");
    title.SetFontBold(true);
    title.SetFontSize(14.0);
    CRange a = Cell(sheet, 'A', r + 1);
    a.SetValue("工程名称：");
    Centre(a);
    a.SetFontSize(10.5);
    Cell(sheet, 'B', r + 1).SetValue(tower.m_sPrjName);
    Centre(Cell(sheet, 'N', r + 1));
    Cell(sheet, 'N', r + 1).SetValue("呼高：");
    Centre(Cell(sheet, 'O', r + 1));
    Cell(sheet, 'O', r + 1).SetValue(rows[begin].moduleName);
    CRange type = Cell(sheet, 'A', r + 2);
    type.SetValue("塔    型：");
    Centre(type);
    type.SetFontSize(10.5);
    Cell(sheet, 'B', r + 2).SetValue(tower.m_sTaType);
    for (char col : { 'N', 'O' }) {
        CRange cell = Cell(sheet, col, r + 2);
        Centre(cell);
        cell.SetFontSize(10.5);
    }
    Cell(sheet, 'N', r + 2).SetValue("基数：");
    // Written as a number because the formulas in columns E and G multiply by this cell. The
    // values stored with those formulas assume 1, so changing it here means changing them too.
    Cell(sheet, 'O', r + 2).SetValue(int32_t(1));
    char date[64] = {};
    const std::time_t now = CurrentTime();
    // localtime_r fills this local structure instead of the library's shared one.
    std::tm local {};
    localtime_r(&now, &local);
    std::strftime(date, sizeof(date), "%Y年 %m月 %d日", &local);
    CRange dateCells = MergedByRow(sheet, FormatText("C%d", r + 2), FormatText("M%d", r + 2));
    dateCells.SetValue(date);
    Centre(dateCells);

    const int h = r + 3;
    // Merges, fills and centres one heading cell, and hands back the range so that the caller can
    // also set a width. Pass byRow false for captions running down three rows and true for those
    // running across columns.
    auto caption = [&](const CString& first, const CString& last, const char* text, bool byRow) {
        CRange c = sheet.Range(first, last);
        c.Merge(byRow);
        c.SetValue(text);
        Centre(c);
        return c;
    };
    caption(FormatText("A%d", h), FormatText("A%d", h + 2), "名称", false).SetColumnWidth(8);
    caption(FormatText("B%d", h), FormatText("B%d", h + 2), "级别规格", false).SetColumnWidth(10);
    caption(FormatText("C%d", h), FormatText("C%d", h + 2), "通过厚度", false).SetColumnWidth(8);
    caption(FormatText("D%d", h), FormatText("G%d", h), "设                 计", true);
    caption(FormatText("H%d", h), FormatText("J%d", h), "损          耗（x%）", true);
    CRange rate = Cell(sheet, 'K', h);
    rate.SetValue(0.03); // "3%": the loss rate the formulas refer to
    rate.SetNumberFormat("0%");
    Centre(rate);
    caption(FormatText("L%d", h), FormatText("O%d", h), "设   计   加   损   耗", true);
    // Each pair names the first and last column of a caption. For a block starting at row 1, h is
    // 4 and "DE" becomes D5:E5.
    for (const char* pair : { "DE", "HI", "LM" })
        caption(FormatText("%c%d", pair[0], h + 1), FormatText("%c%d", pair[1], h + 1), "数      量", true);
    for (const char* pair : { "FG", "JK", "NO" })
        caption(FormatText("%c%d", pair[0], h + 1), FormatText("%c%d", pair[1], h + 1), "重      量", true);
    // Columns alternate between one tower and the total, counted from D: D is offset 0 and per
    // tower, E is offset 1 and total, and so on to O.
    for (char col = 'D'; col <= 'O'; ++col) {
        CRange c = Cell(sheet, col, h + 2);
        c.SetValue((col - 'D') % 2 == 0 ? "单基" : "总计");
        Centre(c);
        c.SetColumnWidth(7);
    }

    // Both rows lie in this block's own heading, so each module's formulas refer to the count and
    // rate printed above them.
    const int countRow = r + 2; // O: the tower count
    const int rateRow = h; // K: the loss rate
    // Must equal the rate written to column K above. The formulas read the cell, but the values
    // stored with them are worked out from this constant.
    const double loss = 0.03;
    int line = h + 3;
    for (const Section& section : kSections) {
        const int first = line;
        double weights[4] = {}; // F, G, J, K summed for the subtotal values
        double totals[2] = {}; // N, O
        // The whole module is scanned again for each section, since one row can have pieces in
        // several of them.
        for (size_t i = begin; i < end; ++i) {
            const CLsSumRec& row = rows[i];
            const int pieces = section.pieces(row);
            if (pieces <= 0)
                continue;
            const double weight = section.weight(row);
            Cell(sheet, 'B', line).SetValue(SizeText(row));
            if (section.grip && row.kind == 0)
                Cell(sheet, 'C', line).SetValue(GripText(row));
            Cell(sheet, 'D', line).SetValue(pieces);
            // The formulas' values are worked out from the weight as the workbook stores it.
            const double d = pieces, e = d * 1, f = RoundedAsShown(weight, "0.00"), g = f * 1;
            const struct {
                char col;
                const char* formula;
                char a;
                int aRow;
                char b;
                int bRow;
                double value;
                const char* format;
            } cells[] = {
                { 'E', "=D%d*O%d", 'D', line, 'O', countRow, e, nullptr },
                { 'G', "=F%d*O%d", 'F', line, 'O', countRow, g, "0.00" },
                { 'H', "=D%d*K%d", 'D', line, 'K', rateRow, d * loss, "0" },
                { 'I', "=E%d*K%d", 'E', line, 'K', rateRow, e * loss, "0" },
                { 'J', "=F%d*K%d", 'F', line, 'K', rateRow, f * loss, "0.00" },
                { 'K', "=G%d*K%d", 'G', line, 'K', rateRow, g * loss, "0.00" },
                { 'L', "=D%d+H%d", 'D', line, 'H', line, d + d * loss, "0" },
                { 'M', "=E%d+I%d", 'E', line, 'I', line, e + e * loss, "0" },
                { 'N', "=F%d+J%d", 'F', line, 'J', line, f + f * loss, "0.00" },
                { 'O', "=G%d+K%d", 'G', line, 'K', line, g + g * loss, "0.00" },
            };
            CRange fCell = Cell(sheet, 'F', line);
            fCell.SetValue(weight);
            fCell.SetNumberFormat("0.00");
            for (const auto& c : cells) {
                CRange cell = Cell(sheet, c.col, line);
                cell.SetFormula(FormatText(c.formula, c.aRow, c.bRow), c.value);
                if (c.format)
                    cell.SetNumberFormat(c.format);
            }
            // Summed from the same rounded weight as the stored cell values, so each subtotal's
            // stored value matches what its SUM formula adds up.
            weights[0] += f;
            weights[1] += g;
            weights[2] += f * loss;
            weights[3] += g * loss;
            totals[0] += f + f * loss;
            totals[1] += g + g * loss;
            ++line;
        }
        // No row had pieces here, so line has not moved. The section gets neither name nor
        // subtotal, and the next one starts on the same line.
        if (line == first)
            continue;
        // At this point line is the free row after the items, and it becomes the subtotal row.
        const int last = line - 1;
        CRange name = sheet.Range(FormatText("A%d", first), FormatText("A%d", last));
        if (last > first)
            name.Merge(false);
        name.SetValue(section.name);
        Centre(name);
        CRange sub = Cell(sheet, 'A', line);
        sub.SetValue("小计");
        Centre(sub);
        const struct {
            char col;
            double value;
        } sums[] = { { 'F', weights[0] }, { 'G', weights[1] }, { 'J', weights[2] },
                     { 'K', weights[3] }, { 'N', totals[0] },  { 'O', totals[1] } };
        for (const auto& s : sums) {
            CRange cell = Cell(sheet, s.col, line);
            // The range ends at the last item and so leaves out the subtotal itself. Items on rows
            // 7 to 9 put "=SUM(F7:F9)" in F10. Only weights are totalled; the quantity columns
            // stay empty in this row.
            cell.SetFormula(FormatText("=SUM(%c%d:%c%d)", s.col, first, s.col, last), s.value);
            cell.SetNumberFormat("0.00");
        }
        ++line;
    }
    // Runs from the headings to the last subtotal. As line starts at h + 3, the three heading rows
    // are framed even if every section is empty. The title rows lie above the range and keep their
    // larger type.
    CRange block = sheet.Range(FormatText("A%d", h), FormatText("O%d", line - 1));
    block.SetRowHeight(20);
    SetFrameStyle(block);
    return line;
}

// Printed, the blocks are fitted to one page across, lying: at their own widths they ran over two
// pages and split the 紧固件统计表 title, which stands centred over the whole width (C to M between
// the two columns of names on either side).
void WriteFastenerStatistics(const CMatSummary& summary, CWorksheet& sheet)
{
    sheet.SetFitToPagesWide(1);
    sheet.SetLandscape(true);
    const std::vector<CLsSumRec>& rows = summary.LsRows();
    int r = 1;
    // The loop has no step of its own: begin jumps to end, the first row of the next module.
    // Module numbers 1, 1, 2 give the ranges 0 to 2 and 2 to 3, ends excluded. With no rows
    // nothing is written. Each block starts on the row returned by the one before, directly
    // beneath it.
    for (size_t begin = 0; begin < rows.size();) {
        size_t end = begin + 1;
        // The bound is tested before the row is read, which stops the scan at the last module.
        while (end < rows.size() && rows[end].moduleNo == rows[begin].moduleNo)
            ++end;
        r = WriteModuleBlock(summary, sheet, begin, end, r);
        begin = end;
    }
}

} // namespace

void WriteExcelLsTables(CMatSummary& summary, CWorksheet& sheet, int style)
{
    sheet.Select();
    sheet.SetName("螺栓汇总表");
    // Sorting has to come before either writer, because both recognise a module by its rows lying
    // next to each other. It reorders the rows inside the summary.
    summary.SortLsRows();
    // Any style other than 1 falls back to the bolt summary.
    if (style == 1)
        WriteFastenerStatistics(summary, sheet);
    else
        WriteLsSummary(summary, sheet);
}
