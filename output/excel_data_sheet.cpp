// The cell-writing conventions shared by the sheet writers, and the data sheet "数据接口".
#include "output/excel_tables.h"
#include "output/mat_summary.h"
#include "platform/workbook.h"

void SetTitleStyle(CRange range, bool bottomEdge)
{
    range.Merge(true);
    range.SetHorizontalAlignment(xl::HAlignCenter);
    range.SetVerticalAlignment(xl::VAlignCenter);
    range.SetRowHeight(20.0);
    if (bottomEdge)
        range.SetBorder(xl::EdgeBottom, xl::LineDouble, xl::WeightThick);
    range.SetFontBold(true);
    range.SetFontSize(14.0);
}

// This sets the type size as well as the borders, so it must not cover title rows: their 14-point
// type would drop to 10.5. The callers in the bolt and second-layout sheets start their frame
// below the title.
void SetFrameStyle(CRange range)
{
    range.SetBorders(xl::LineContinuous, xl::WeightThin);
    range.SetFontSize(10.5);
}

void SelectMaterialSheet(CMatSummary& summary, CWorksheet& sheet, int rawTable)
{
    sheet.Select();
    if (rawTable == 1) {
        sheet.SetName("放样原始材料表");
    } else {
        // This reorders the summary itself, not a copy, and the order remains after the sheet is
        // done. Callers must therefore call this function before they walk the part rows.
        summary.SortPartRows(1, true);
        sheet.SetName("铁塔部件明细表");
    }
}

void WriteExcelDataSheet(const CMatSummary& summary, CWorksheet& sheet)
{
    sheet.Select();
    sheet.SetName("数据接口");
    const char* headings[] = { "构件编号", "材料名称", "规格", "材质", "单基件数", "长度" };
    // The pairs count rows and columns from 0, so these are A1 to F1. The text addresses below
    // count rows from 1, which is why the data starts at 2.
    for (int c = 0; c < 6; ++c)
        sheet.Range({ 0, c }, { 0, c }).SetValue(headings[c]);
    int r = 2;
    for (const CPartSumRec& row : summary.PartRows()) {
        CRange no = sheet.Range(FormatText("A%d", r));
        no.SetValue(row.partNo);
        no.SetHorizontalAlignment(xl::HAlignRight);
        // A row that is neither angle nor plate gets no mark, and its B cell stays empty.
        if (row.kind == SUM_KIND_ANGLE)
            sheet.Range(FormatText("B%d", r)).SetValue("L");
        else if (row.kind == SUM_KIND_PLATE)
            sheet.Range(FormatText("B%d", r)).SetValue("-");
        sheet.Range(FormatText("C%d", r)).SetValue(row.sizeText);
        sheet.Range(FormatText("D%d", r)).SetValue(row.material == 'S' ? "S" : "H");
        sheet.Range(FormatText("E%d", r)).SetValue(row.count);
        sheet.Range(FormatText("F%d", r)).SetValue(row.length);
        ++r;
    }
}
