// SumTaMat: the tower's material summary written into the table "材料汇总表" and drawn.
#include "cadplugin/tables/ta_mat_summary.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/draw_table.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <cstring>
#include <tuple>

namespace {

// Writes the rows of the summary's groups, keeping the sums of each closed stretch.
class SummaryWriter {
public:
    // The weight columns are the segments followed by the used modules, so both sum vectors take
    // their size from a summary that has already been built. m_columns is declared before them
    // because members are initialised in declaration order.
    SummaryWriter(const CTaMatSummary& sum, CFormatTable& table)
        : m_sum(sum)
        , m_table(table)
        , m_columns(sum.SegCount() + static_cast<int>(sum.ModuleNumbers().size()))
        , m_subtotal(size_t(m_columns), 0.0)
        , m_total(size_t(m_columns), 0.0)
    {
    }

    // The next row to be written. Callers read it before and after a stretch to get the stretch's
    // first row and its exclusive end.
    int Row() const { return m_row; }

    // The rows of one group's sizes (of kBoltsOther: of the one grade given); returns the first row
    // written (-1 when none).
    int SizeRows(int group, const std::string* grade = nullptr)
    {
        int first = -1;
        for (int i = 0; i < m_sum.SizeCount(group); ++i) {
            // Sizes of another grade are passed over without advancing m_row, so the rows written
            // stay contiguous.
            if (grade && m_sum.Tally(group, i).Grade() != *grade)
                continue;
            if (first < 0)
                first = m_row;
            const CMatTally& tally = m_sum.Tally(group, i);
            m_table.SetText(m_row, 2, tally.Size(), 1);
            for (int c = 0; c < m_columns; ++c) {
                const double w = Weight(tally, c);
                // The sums take the unrounded weight, so a printed subtotal can differ from the
                // sum of the printed cells: two sizes of 0.04 kg show 0.0 each, while their
                // subtotal of 0.08 shows 0.1.
                m_subtotal[size_t(c)] += w;
                m_total[size_t(c)] += w;
                // A zero weight leaves the cell empty here and in the subtotal row; only the total
                // row prints 0.0.
                if (w > 0)
                    m_table.SetText(m_row, 3 + c, FormatText("%.1f", w));
            }
            ++m_row;
        }
        return first;
    }

    // The subtotal row of the sizes written since the last one.
    int SubtotalRow()
    {
        m_table.SetText(m_row, 2, "小  计", 1);
        for (int c = 0; c < m_columns; ++c) {
            if (m_subtotal[size_t(c)] > 0)
                m_table.SetText(m_row, 3 + c, FormatText("%.1f", m_subtotal[size_t(c)]));
            // The next section starts from zero, while m_total keeps running until TotalRow.
            m_subtotal[size_t(c)] = 0.0;
        }
        // Returns the subtotal's own row and leaves m_row one past it. GradeSection uses the
        // returned row as the end of the last grade's label.
        return m_row++;
    }

    // Has to come after all the sections, since it prints the running totals as they stand, and it
    // does not advance m_row.
    void TotalRow()
    {
        m_table.SetText(m_row, 0, "合     计(kg)", 1);
        m_table.CoverLeft(m_row, 1);
        m_table.CoverLeft(m_row, 2);
        for (int c = 0; c < m_columns; ++c)
            m_table.SetText(m_row, 3 + c, FormatText("%.1f", m_total[size_t(c)]));
    }

    // A label on the first row of a stretch, the further rows (up to before `end`) covered.
    void Label(int column, int first, int end, const char* text)
    {
        // Covers both forms of an empty stretch: -1 from SizeRows, and a first row equal to the
        // end when nothing was written in between.
        if (first < 0 || first >= end)
            return;
        m_table.SetText(first, column, text, 1);
        for (int r = first + 1; r < end; ++r)
            m_table.CoverUp(r, column);
    }

private:
    double Weight(const CMatTally& tally, int column) const
    {
        const int s = m_sum.SegCount();
        // Segments are read by 0-based index but modules by 1-based position. With 3 segments,
        // column 2 reads segment index 2, column 3 reads module position 1 and column 4 position
        // 2.
        return column < s ? tally.GetSegWeight(column) : tally.GetModuleWeight(column - s + 1);
    }

    const CTaMatSummary& m_sum;
    CFormatTable& m_table;
    int m_columns;
    std::vector<double> m_subtotal;
    std::vector<double> m_total;
    // Rows 0 to 2 hold the title and the two header rows filled by WriteHeader.
    int m_row = 3;
};

bool Has(const CTaMatSummary& sum, int group) { return sum.SizeCount(group) > 0; }

// The grades of the bolts of kBoltsOther, in the order of their rows.
std::vector<std::string> OtherBoltGrades(const CTaMatSummary& sum)
{
    std::vector<std::string> grades;
    // Comparing with the last grade alone is enough, because MakeTallies sorts this group by grade
    // and equal grades are therefore adjacent.
    for (int i = 0; i < sum.SizeCount(kBoltsOther); ++i)
        if (grades.empty() || grades.back() != sum.Tally(kBoltsOther, i).Grade())
            grades.push_back(sum.Tally(kBoltsOther, i).Grade());
    return grades;
}

// Has to agree with the rows FillSummaryTable writes, because the table is created with this
// count. The 4 stands for three head rows and the total row. Two Q345 angle sizes and one 8.8 bolt
// size give 4 + 3 sizes + 2 subtotals = 9.
int SummaryRows(const CTaMatSummary& sum)
{
    int rows = 4;
    for (int g = 0; g < kMatGroupCount; ++g)
        rows += sum.SizeCount(g);
    for (int g : { kQ390Angles, kQ345Angles, kQ235Angles, kBolts48, kBolts58, kBolts68, kBolts88, kStepBolts, kWashers })
        rows += Has(sum, g) ? 1 : 0;
    // The three grades of plates share one subtotal row, and so do those of the other parts,
    // whereas angles and bolts get one for each grade.
    rows += Has(sum, kQ390Plates) || Has(sum, kQ345Plates) || Has(sum, kQ235Plates) ? 1 : 0;
    rows += Has(sum, kQ390Others) || Has(sum, kQ345Others) || Has(sum, kQ235Others) ? 1 : 0;
    rows += static_cast<int>(OtherBoltGrades(sum).size());
    return rows;
}

const char* ModuleName(CTower& tower, int32_t number)
{
    for (CTowerModule& module : tower.Module)
        if (module.number == number)
            return module.name;
    return "";
}

void WriteHeader(CFormatTable& table, CTower& tower, const CTaMatSummary& sum)
{
    const int s = sum.SegCount(), m = static_cast<int>(sum.ModuleNumbers().size());
    table.SetText(0, 0, "材料汇总表", 1);
    for (int k = 1; k < table.GetColumnsNum(); ++k)
        table.CoverLeft(0, k);
    const char* heads[] = { "材料\\P名称", "材质", "规  格" };
    for (int k = 0; k < 3; ++k) {
        table.SetText(1, k, heads[k], 1);
        table.CoverUp(2, k);
    }
    table.SetText(1, 3, "段    别", 1);
    // The segment heading spans columns 3 to s + 2 and the module heading s + 3 to s + m + 2. With
    // 2 segments and 2 modules that is columns 3 to 4 and 5 to 6, so each loop covers one cell.
    for (int k = 4; k <= s + 2; ++k)
        table.CoverLeft(1, k);
    for (int i = 0; i < s; ++i)
        table.SetText(2, 3 + i, FormatText("%d", i + 1), 1);
    table.SetText(1, s + 3, "呼 称 高", 1);
    for (int k = s + 4; k <= s + m + 2; ++k)
        table.CoverLeft(1, k);
    for (int j = 0; j < m; ++j)
        table.SetText(2, s + 3 + j, ModuleName(tower, sum.ModuleNumbers()[size_t(j)]), 1);
}

// The grades of one kind with one subtotal (plates, other parts): Q390, Q345, Q235.
void GradeSection(SummaryWriter& w, const CTaMatSummary& sum, int q390, int q345, int q235, const char* label)
{
    if (!Has(sum, q390) && !Has(sum, q345) && !Has(sum, q235))
        return;
    const int start = w.Row();
    // Only Q390 needs the -1 of SizeRows. For the other grades the row is taken before writing,
    // and an empty grade shows as two equal bounds.
    const int first390 = w.SizeRows(q390);
    const int first345 = w.Row();
    w.SizeRows(q345);
    const int first235 = w.Row();
    w.SizeRows(q235);
    const int subtotal = w.SubtotalRow();
    w.Label(0, start, w.Row(), label);
    w.Label(1, first390, first345, "Q390");
    w.Label(1, first345, first235, "Q345");
    // Ends before the subtotal row, which belongs to all three grades and so carries no grade
    // label.
    w.Label(1, first235, subtotal, "Q235");
}

} // namespace

void FillSummaryTable(const CTaMatSummary& sum, CTower& tower, CFormatTable& table)
{
    const int s = sum.SegCount(), m = static_cast<int>(sum.ModuleNumbers().size());
    // Creating the table comes first, since the heights, widths and texts below address its cells.
    table.Create(SummaryRows(sum), 3 + s + m);
    const int last = table.GetRowsNum() - 1;
    for (int k = 0; k < table.GetColumnsNum(); ++k) {
        table.SetTextHigh(0, k, g_sysSetPara.TblHeaderTextSize);
        table.SetTextHigh(1, k, g_sysSetPara.TblCommonTextSize);
        table.SetTextHigh(2, k, g_sysSetPara.TblCommonTextSize);
    }
    for (int r = 3; r <= last; ++r) {
        table.SetTextHigh(r, 0, g_sysSetPara.TblCommonTextSize);
        table.SetTextHigh(r, 1, g_sysSetPara.TblCommonTextSize);
    }
    for (int r = 0; r <= last; ++r)
        table.SetRowHigh(r, r == 0 ? 16.0 : r <= 2 ? 8.0 : r == last ? 10.0 : 6.0);
    const double widths[3] = { 10, 12, 20 };
    for (int k = 0; k < table.GetColumnsNum(); ++k)
        table.SetColumnWide(k, k < 3 ? widths[k] : 16.0);
    WriteHeader(table, tower, sum);

    SummaryWriter w(sum, table);
    // Angles: each grade with its own subtotal; the label stands in row 3 in any case and is
    // replaced by the next group's when there are no angles.
    table.SetText(3, 0, "角\\P\\P\\P\\P\\P\\P钢", 1);
    for (auto [group, grade] : { std::pair { kQ390Angles, "Q390" }, std::pair { kQ345Angles, "Q345" },
                                 std::pair { kQ235Angles, "Q235" } }) {
        const int first = w.SizeRows(group);
        if (first < 0)
            continue;
        w.SubtotalRow();
        w.Label(1, first, w.Row(), grade);
    }
    w.Label(0, 3, w.Row(), "角\\P\\P\\P\\P\\P\\P钢");
    GradeSection(w, sum, kQ390Plates, kQ345Plates, kQ235Plates, "钢\\P板");
    GradeSection(w, sum, kQ390Others, kQ345Others, kQ235Others, "其\\P它");
    const int boltStart = w.Row();
    const char* grades[] = { "4.8级", "5.8级", "6.8级", "8.8级" };
    // Relies on kBolts48 to kBolts88 being consecutive enumerators in the order of the grades
    // array: kBolts88 picks index 3.
    for (int group = kBolts48; group <= kBolts88; ++group) {
        const int first = w.SizeRows(group);
        if (first < 0)
            continue;
        w.SubtotalRow();
        w.Label(1, first, w.Row(), grades[group - kBolts48]);
    }
    // Every other grade its own rows ("10.9级"), never filed under another.
    for (const std::string& grade : OtherBoltGrades(sum)) {
        // There is no check for -1: each grade in this list was read from a tally, so at least one
        // row matches.
        const int first = w.SizeRows(kBoltsOther, &grade);
        w.SubtotalRow();
        const CString label = grade.empty() ? CString("未注级别") : CString(grade) + "级";
        w.Label(1, first, w.Row(), label.GetString());
    }
    w.Label(0, boltStart, w.Row(), "螺\\P\\P栓");
    for (auto [group, label, grade] : { std::tuple { kStepBolts, "脚\\P钉", "4.8级或\\P6.8级" },
                                        std::tuple { kWashers, "垫\\P圈", "Q235" } }) {
        const int first = w.SizeRows(group);
        if (first < 0)
            continue;
        w.SubtotalRow();
        w.Label(0, first, w.Row(), label);
        w.Label(1, first, w.Row(), grade);
    }
    w.TotalRow();
}

void SumTaMat()
{
    CTower& tower = PluginTower();
    CTaMatSummary sum(tower);
    if (!sum.Build()) {
        ShowMessage("缺少分段及模型信息或其它意外导致统材失败！");
        return;
    }
    CFormatTable table;
    FillSummaryTable(sum, tower, table);
    // Must be constructed before DrawTable, and it lives until the function returns.
    const CCurrentLayerScope layer(kTableLayer);
    const cad::Handle space = GetModelSpaceRecord();
    DrawTable(space, table, true, 1.0);
    // Told after drawing, because the table is still complete in its rows and these bolts merely
    // add nothing to the weights.
    if (!sum.UnweighedBolts().empty()) {
        CString text = "螺栓库中没有以下螺栓的重量,材料汇总表中按0kg计:\n";
        for (const CString& size : sum.UnweighedBolts())
            text += size + "\n";
        text += "请在螺栓库中补上它们的重量";
        ShowMessage(text);
    }
}
