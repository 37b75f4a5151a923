// The raw material table and the part detail table in the second layout: sixteen columns, a
// three-row heading with the per-piece workload block, size and material in one cell.
#include "model/tower/tower.h"
#include "output/excel_tables.h"
#include "output/mat_summary.h"
#include "platform/workbook.h"

namespace {

CString MaterialSuffix(char letter) { return CString("_") + MaterialName(letter); }

void WriteHeadings(CWorksheet& sheet)
{
    // Each column's heading is split over rows 5 to 7, and a null leaves that cell untouched. H to
    // O have nothing in row 5, since the merged workload caption goes there.
    const struct {
        char col;
        const char* row5;
        const char* row6;
        const char* row7;
        double width;
    } columns[] = {
        { 'A', "序", nullptr, "号", 2.6 },      { 'B', "零部", nullptr, "件号", 5.0 },
        { 'C', "设计", nullptr, "规格", 10.5 }, { 'D', "长度", nullptr, "(mm)", 10.5 },
        { 'E', "代用", nullptr, "规格", 10.0 }, { 'F', "单基", nullptr, "数量", 4.5 },
        { 'G', "合计", nullptr, "数量", 4.5 },  { 'H', nullptr, "电", "焊", 2.5 },
        { 'I', nullptr, "孔", "数", 2.5 },      { 'J', nullptr, "弯", "曲", 2.5 },
        { 'K', nullptr, "切", "角", 2.5 },      { 'L', nullptr, "铲", "背", 2.5 },
        { 'M', nullptr, "清", "根", 2.5 },      { 'N', nullptr, "合", "角", 2.5 },
        { 'O', nullptr, "开", "角", 2.5 },      { 'P', nullptr, "备注", nullptr, 5.5 },
    };
    for (const auto& c : columns) {
        if (c.row5)
            sheet.Range(FormatText("%c5", c.col)).SetValue(c.row5);
        if (c.row6)
            sheet.Range(FormatText("%c6", c.col)).SetValue(c.row6);
        if (c.row7)
            sheet.Range(FormatText("%c7", c.col)).SetValue(c.row7);
        // Widths through row 5 for A to G, through row 6 for H to P.
        sheet.Range(FormatText(c.col <= 'G' ? "%c5" : "%c6", c.col)).SetColumnWidth(c.width);
    }
    CRange work = sheet.Range("H5", "O5");
    work.Merge(true);
    work.SetValue("工作量(单件)");
    work.SetHorizontalAlignment(xl::HAlignCenter);
    sheet.Range("B5").SetHorizontalAlignment(xl::HAlignRight);
    sheet.Range("B7").SetHorizontalAlignment(xl::HAlignRight);
    sheet.Range("B7").SetHorizontalAlignment(xl::HAlignCenter);
    for (const char* cell : { "C5", "C7", "D5", "D7", "E5", "E7" })
        sheet.Range(cell).SetHorizontalAlignment(xl::HAlignCenter);
}

} // namespace

void WriteExcelStyle2Tables(CMatSummary& summary, CWorksheet& sheet, int rawTable)
{
    const CTower& tower = summary.Tower();
    // Must run before the row loop: for the detail table it sorts the part rows again, and the
    // loop below relies on that order.
    SelectMaterialSheet(summary, sheet, rawTable);
    CRange works = sheet.Range("A1", "P1");
    SetTitleStyle(works, false);
    works.SetValue("Brelmor送变电铁塔有限公司");
    CRange title = sheet.Range("A2", "P2");
    SetTitleStyle(title, false);
    title.SetValue(rawTable == 1 ? "铁塔原始材料表" : "铁塔零部件明细表");
    CRange count = sheet.Range("N3", "O3");
    count.Merge(true);
    count.SetValue("基数:");
    count.SetFontSize(10.5);
    // The tower count. Each formula in column G refers to P3 by address, so moving this cell means
    // changing those formulas.
    CRange p3 = sheet.Range("P3");
    p3.SetValue("1");
    p3.SetFontSize(10.5);
    CRange project = sheet.Range("A4", "P4");
    project.Merge(true);
    project.SetValue(FormatText("工程名称：%s  塔型：%s  钢印代号：%s  任务单编号：", tower.m_sPrjName, tower.m_sTaType,
                                tower.m_sTaStampNo));
    project.SetFontSize(10.5);
    WriteHeadings(sheet);

    // Rows 5 to 7 hold the headings, so the parts start at 8. The frame at the end tests for this
    // same number to tell that no part was written.
    int r = 8;
    for (const CPartSumRec& row : summary.PartRows()) {
        CRange no = sheet.Range(FormatText("B%d", r));
        no.SetValue(row.partNo);
        no.SetHorizontalAlignment(xl::HAlignRight);
        // The size is built from the numbers for plates and angles: thickness 8 gives "-8", and
        // width 100 with thickness 8 gives "L100x8". %.0f rounds to whole numbers. Other kinds use
        // their ready-made text. The material is then appended after an underscore.
        CString size;
        if (row.kind == SUM_KIND_PLATE)
            size.Format("-%.0f", row.thick);
        else if (row.kind == SUM_KIND_ANGLE)
            size.Format("L%.0fx%.0f", row.width, row.thick);
        else
            size = row.sizeText;
        size += MaterialSuffix(row.material);
        CRange sizeCell = sheet.Range(FormatText("C%d", r));
        sizeCell.SetValue(size);
        sizeCell.SetHorizontalAlignment(xl::HAlignRight);
        CRange length = sheet.Range(FormatText("D%d", r));
        // An angle's length goes in as a whole number, the cast dropping any fraction. A plate
        // shows width by length as text, such as "200x350". Other kinds leave the cell empty.
        if (row.kind == SUM_KIND_ANGLE)
            length.SetValue(static_cast<int32_t>(row.length));
        else if (row.kind == SUM_KIND_PLATE)
            length.SetValue(FormatText("%.0fx%.0f", row.width, row.length));
        length.SetHorizontalAlignment(xl::HAlignRight);
        sheet.Range(FormatText("F%d", r)).SetValue(row.count);
        // The stored value is the plain count because P3 holds 1. A different number there would
        // need the value multiplied to match the formula.
        sheet.Range(FormatText("G%d", r)).SetFormula(FormatText("=F%d*P3", r), static_cast<double>(row.count));
        sheet.Range(FormatText("I%d", r)).SetValue(row.SumLsCount());
        // Each true condition puts a star in its column. N and O apply to angles only and allow
        // two degrees either side of a right angle: 87 marks N, 93 marks O, and 88 to 92 mark
        // neither.
        const struct {
            char col;
            bool on;
        } marks[] = { { 'J', row.bent != 0 },
                      { 'K', row.cutAngle != 0 },
                      { 'L', row.cutBack != 0 },
                      { 'M', row.clearRoot != 0 },
                      { 'N', row.kind == SUM_KIND_ANGLE && 90 - row.wingAngle > 2 },
                      { 'O', row.kind == SUM_KIND_ANGLE && row.wingAngle - 90 > 2 } };
        for (const auto& m : marks) {
            if (m.on)
                sheet.Range(FormatText("%c%d", m.col, r)).SetValue("*");
        }
        // The flattening remark goes in front of the row's own notes with no separator. When both
        // are empty the cell is not written.
        const CString notes = (row.flattened ? CString("压扁") : CString()) + row.notes;
        if (!notes.IsEmpty())
            sheet.Range(FormatText("P%d", r)).SetValue(notes);
        ++r;
    }
    // Starts at row 4 so that the 10.5-point type does not reach the two titles. With no parts the
    // frame ends at the last heading row, 7.
    SetFrameStyle(sheet.Range("A4", FormatText("P%d", r == 8 ? 7 : r - 1)));
}
