// The weld assembly sheet "焊件组合明细表": one block of rows a welded assembly, its parts looked up
// by part number, closed by a subtotal line.
#include "model/tower/part_size.h"
#include "model/tower/steel_grade.h"
#include "model/tower/tower.h"
#include "output/excel_tables.h"
#include "output/mat_summary.h"
#include "platform/workbook.h"

#include <algorithm>

namespace {

// The weld sheet names each part's grade as the other sheets do.
const char* WeldMaterial(char letter) { return SteelGradeOf(letter).name; }

// A part without a bolt list counts as having no holes.
int RefCount(CLsRefList* refs) { return refs ? refs->GetNodeNum() : 0; }

void Centre(CRange range)
{
    range.SetHorizontalAlignment(xl::HAlignCenter);
    range.SetVerticalAlignment(xl::VAlignCenter);
}

// The cells of one item row after its part number; the weight of one piece, 0 when none is written.
double WriteItemCells(CTower& tower, CWorksheet& sheet, int r, CPart* part, int32_t count)
{
    auto cell = [&](char col) { return sheet.Range(FormatText("%c%d", col, r)); };
    auto weightCells = [&](double length, double pieceWeight) {
        CRange f = cell('F');
        f.SetValue(length);
        f.SetNumberFormat("0.0");
        CRange h = cell('H');
        h.SetValue(pieceWeight);
        h.SetNumberFormat("0.00");
        CRange i = cell('I');
        i.SetFormula(FormatText("=G%d*H%d", r, r), RoundedAsShown(pieceWeight, "0.00") * count);
        i.SetNumberFormat("0.00");
    };
    // The type tag decides the cast, so each branch may touch only the fields of its own part
    // type.
    if (part->partType == PART_TYPE_ROD) {
        auto* rod = static_cast<CRodPart*>(part);
        cell('C').SetValue(WeldMaterial(rod->material));
        cell('E').SetValue(FormatText("L%.0fX%.0f", rod->wingWide, rod->wingThick));
        cell('G').SetValue(count);
        // The handle lookup must return this very object, not merely find something, before the
        // part is measured as a bent angle.
        if (CHuoQuJgPart* bent = tower.HuoQuJg.FromHandle(rod->handle); bent == part) {
            const CPartSize size = BentAngleSize(*bent);
            cell('D').SetValue(bent->GetLsCount(0));
            weightCells(size.length, size.weight);
            return size.weight;
        }
        // Only a rod with neither flag is treated as a plain angle. A group or bent one not
        // matched above keeps its material, size and count, but gets no holes, length or weight.
        if (!(rod->classFlags & (JG_CLASS_GROUP | JG_CLASS_BENT))) {
            auto* jg = static_cast<CJgPart*>(rod);
            const CPartSize size = AngleSize(*jg);
            cell('D').SetValue(RefCount(jg->lsRefList));
            weightCells(size.length, size.weight);
            return size.weight;
        }
        // Zero keeps such a rod out of the subtotal's weight, in line with its empty weight cells.
        return 0;
    }
    if (part->partType == PART_TYPE_PLATE) {
        auto* plate = static_cast<CPlankPart*>(part);
        // The enclosing rectangle's shorter side is its width, as in the material tables.
        const CPartSize size = PlateSize(*plate);
        cell('C').SetValue(WeldMaterial(plate->material));
        cell('D').SetValue(RefCount(plate->lsRefList));
        // A plate 8 thick and 200 wide reads "-8X200"; the longer side goes to column F as the
        // length.
        cell('E').SetValue(FormatText("-%dX%.0f", plate->GetThick(), size.width));
        cell('G').SetValue(count);
        weightCells(size.length, size.weight);
        return size.weight;
    }
    // Other part types get nothing beyond the part number the caller has written.
    return 0;
}

} // namespace

void WriteExcelWeldSheet(CTower& tower, CWorksheet& sheet)
{
    sheet.Select();
    sheet.SetName("焊件组合明细表");
    CRange title = sheet.Range("A1", "L1");
    SetTitleStyle(title);
    title.SetValue("焊件组合明细表");
    CRange a2 = sheet.Range("A2");
    a2.SetValue("塔型");
    Centre(a2);
    CRange type = sheet.Range("B2", "C2");
    type.Merge(true);
    type.SetValue(tower.m_sTaType);
    sheet.Range("D2").SetValue("工程名称");
    CRange project = sheet.Range("E2", "H2");
    project.Merge(true);
    project.SetValue(tower.m_sPrjName);
    const struct {
        const char* cell;
        const char* text;
        double width;
    } row2[] = { { "I2", "呼高", 5.0 }, { "J2", nullptr, 5.0 }, { "K2", "基数", 5.0 } };
    for (const auto& c : row2) {
        CRange cell = sheet.Range(c.cell);
        // J2 has no text of its own; its entry is there for the column width.
        if (c.text)
            cell.SetValue(c.text);
        cell.SetColumnWidth(c.width);
    }
    CRange l2 = sheet.Range("L2");
    l2.SetValue(int32_t(1));
    l2.SetColumnWidth(7.5);
    const struct {
        const char* cell;
        const char* text;
        double width;
    } headings[] = { { "A3", "组合编号", 7.5 }, { "B3", "件号", 5.0 }, { "C3", "材质", 5.0 },
                     { "D3", "单件孔数", 7.5 }, { "E3", "规格", 7.5 }, { "F3", "料长", 6.5 },
                     { "G3", "件数", 4.5 },     { "H3", "单重", 6.0 }, { "I3", "总重", 6.5 } };
    for (const auto& h : headings) {
        CRange cell = sheet.Range(h.cell);
        cell.SetValue(h.text);
        cell.SetColumnWidth(h.width);
    }
    CRange memo = sheet.Range("J3", "L3");
    memo.Merge(true);
    memo.SetValue("备注");
    Centre(memo);

    // r is the next free row throughout; rows 1 to 3 are taken by the title, tower data and
    // headings.
    int r = 4;
    for (CWeldPart& weld : tower.WeldPart) {
        // First row of the block. Three items from row 4 fill rows 4 to 6, the subtotal goes to
        // row 7 and the next assembly starts at 8. Without items the block is row 4, its subtotal
        // row 5 and the next start 6.
        const int f = r;
        int pieces = 0;
        double weight = 0;
        sheet.Range(FormatText("A%d", f)).SetValue(weld.assemblyNo);
        for (const CWeldPartItem& item : weld.itemList) {
            // Pieces are counted before the part is looked up, so a number that finds no part
            // still counts in the subtotal, while its row shows only that number and adds no
            // weight.
            pieces += item.count;
            sheet.Range(FormatText("B%d", r)).SetValue(item.partNo);
            if (CPart* part = tower.FromPartNo(item.partNo))
                // The total of the printed item weights: each piece weight as its cell stores it.
                weight += RoundedAsShown(WriteItemCells(tower, sheet, r, part, item.count), "0.00") * item.count;
            ++r;
        }
        // An assembly without items keeps one row of its own for its number and name.
        const int last = std::max(r - 1, f);
        CRange numbers = sheet.Range(FormatText("A%d", f), FormatText("A%d", last));
        // Merged as one cell over all item rows, unlike the single-row merges in the heading.
        numbers.Merge(false);
        Centre(numbers);
        CRange name = sheet.Range(FormatText("J%d", f), FormatText("L%d", last));
        name.Merge(false);
        name.SetValue(weld.assemblyName);
        Centre(name);
        const int s = last + 1;
        sheet.Range(FormatText("A%d", s)).SetValue("小计");
        CRange total = sheet.Range(FormatText("B%d", s), FormatText("L%d", s));
        total.Merge(false);
        // The first figure counts item lines, the second their pieces: two items of 2 and 5 pieces
        // give 2 and 7.
        total.SetValue(FormatText("卡片数：%d    总件数：%d    总重量：%.2fkg", weld.itemList.GetNodeNum(), pieces, weight));
        Centre(total);
        r = s + 1;
    }
    // r is one past the last subtotal here; with no assemblies the frame ends at the heading row.
    SetFrameStyle(sheet.Range("A2", FormatText("L%d", r == 4 ? 3 : r - 1)));
}
