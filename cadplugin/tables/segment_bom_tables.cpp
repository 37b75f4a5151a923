// PartBOM and BoltPadBOM: the segment's bills of material written into tables and drawn.
#include "cadplugin/tables/segment_bom.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/model/plugin_queries.h"
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/draw_table.h"
#include "model/tower/part_no_clash.h"
#include "model/tower/part_size.h"

#include <cstring>
#include <string>
#include <unordered_set>

namespace {

void FillRowText(CFormatTable& table, int row, double height)
{
    for (int k = 0; k < table.GetColumnsNum(); ++k)
        table.SetTextHigh(row, k, height);
}

// Row 0: the title across the table.
void TitleRow(CFormatTable& table, const char* title)
{
    table.SetText(0, 0, title, 1);
    for (int k = 1; k < table.GetColumnsNum(); ++k)
        table.CoverLeft(0, k);
}

// The last row: the label over columns 0 and 1, the sum in kilograms over the rest.
void TotalRow(CFormatTable& table, const char* label, double sum)
{
    const int last = table.GetRowsNum() - 1;
    table.SetText(last, 0, label, 1);
    table.CoverLeft(last, 1);
    table.SetText(last, 2, FormatText("%.1fkg", sum), 1);
    for (int k = 3; k < table.GetColumnsNum(); ++k)
        table.CoverLeft(last, k);
}

void Draw(CFormatTable& table)
{
    const CCurrentLayerScope layer(kTableLayer);
    const cad::Handle space = GetModelSpaceRecord();
    DrawTable(space, table, true, 1.0);
}

} // namespace

// Letters, digits, '_' and '-' only: the name is also the file name the block is read from.
CString SafeBlockName(const char* text)
{
    std::string name(text ? text : "");
    for (char& c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!keep)
            c = '_';
    }
    return CString(name);
}

void PartBOM()
{
    CSegmentBom bom(PluginTower());
    if (!bom.Build(CurSegI))
        return;
    const int parts = bom.GetPartCount();
    if (parts == 0) {
        // An empty table would say nothing: the user is told why the segment is empty.
        ShowMessage(EmptySegmentMessage(PluginTower(), CurSegI));
        return;
    }
    // A number of the segment held by parts of different size would be one row of the first one's
    // size: the list is refused and the numbers named, as the program's tables refuse them.
    std::unordered_set<std::string> numbers;
    for (int i = 0; i < parts; ++i)
        numbers.insert(CPartNoClashes::Key(bom.GetPart(i)->partNo));
    const CString clash = CPartNoClashes(PluginTower()).Text("以下构件编号下有尺寸不同的构件,一个编号只能列出一种构件,没有绘制构件明细表:", &numbers);
    if (!clash.IsEmpty()) {
        ShowMessage(clash);
        return;
    }
    CFormatTable table;
    table.Create(parts + 6, 7);
    const int last = parts + 5;
    FillRowText(table, 0, g_sysSetPara.TblHeaderTextSize);
    FillRowText(table, 1, g_sysSetPara.TblCommonTextSize);
    FillRowText(table, 2, g_sysSetPara.TblCommonTextSize);
    for (int r = 0; r <= last; ++r)
        table.SetRowHigh(r, r == 0 ? 15.0 : r <= 2 ? 8.0 : r == last ? 10.0 : 6.0);
    const double widths[7] = { 13, 27, 15, 10, 15, 15, 30 };
    for (int k = 0; k < 7; ++k)
        table.SetColumnWide(k, widths[k]);

    TitleRow(table, "构 件 明 细 表");
    const char* headers[] = { "编\\P号", "规    格", "长  度\\P(mm)", "数\\P量" };
    for (int k = 0; k < 4; ++k) {
        table.SetText(1, k, headers[k], 1);
        table.CoverUp(2, k);
    }
    table.SetText(1, 4, "重    量(kg)", 1);
    table.CoverLeft(1, 5);
    table.SetText(2, 4, "一 件", 1);
    table.SetText(2, 5, "小 计", 1);
    table.SetText(1, 6, "备    注", 1);
    table.CoverUp(2, 6);

    double sum = 0.0;
    for (int i = 0; i < parts; ++i) {
        const CPartBomRecord& part = *bom.GetPart(i);
        const int r = i + 3;
        table.SetText(r, 0, part.partNo);
        table.SetText(r, 1, part.size);
        table.SetText(r, 2, FormatText("%.0f", part.length));
        table.SetText(r, 3, FormatText("%d", part.count));
        const CStatedWeights weights = StatedWeights(part.unitWeight, part.count);
        table.SetText(r, 4, FormatText("%.1f", weights.unit));
        table.SetText(r, 5, FormatText("%.1f", weights.total));
        table.SetText(r, 6, part.notes);
        sum += weights.total;
    }
    TotalRow(table, "合      计", sum);
    Draw(table);
    // A part the libraries cannot weigh (an angle size the angle library lacks) is listed at 0 kg:
    // the list says which.
    CString unweighed;
    for (int i = 0; i < parts; ++i)
        if (const CPartBomRecord& part = *bom.GetPart(i); part.count > 0 && !(part.unitWeight > 0))
            unweighed.AppendFormat("%s(%s)\n", part.partNo, part.size);
    if (!unweighed.IsEmpty())
        ShowMessage("以下构件在规格库中没有重量,构件明细表中按0kg计:\n" + unweighed + "请在角钢规格库中补上这些规格");
}

namespace {

// Blank rows a short step-bolt or washer section is padded with to three rows.
int BlankRows(int n) { return n == 1 || n == 2 ? 3 - n : 0; }

// The rows of one fastener section after the first: the label columns are covered.
void CoverSection(CFormatTable& table, int first, int rows, std::initializer_list<int> columns)
{
    for (int r = first + 1; r < first + rows; ++r)
        for (int k : columns)
            table.CoverUp(r, k);
}

// A row's weight as printed, to 0.1 kg: the total row adds up what the rows print.
double ShownRowWeight(const CFastenerBomRecord& record) { return ShownBoltsWeight(record.totalWeight); }

void FastenerRow(CFormatTable& table, int r, const CFastenerBomRecord& record)
{
    table.SetText(r, 2, record.size);
    table.SetText(r, 4, FormatText("%d", record.count));
    table.SetText(r, 5, FormatText("%.1f", ShownRowWeight(record)));
    table.SetText(r, 6, record.notes);
}

void SetBlock(CFormatTable& table, int r, int k, const CString& name)
{
    table.SetText(r, k, name);
    if (TBL_CELL_STRU* cell = table.GetGridAt(r, k))
        cell->ContentKind = kCellBlock;
}

} // namespace

void BoltPadBOM()
{
    CSegmentBom bom(PluginTower());
    const int built = bom.Build(CurSegI); // drawn from whatever the size lists hold
    const int b = bom.GetBoltCount(), n = bom.GetNailCount(), w = bom.GetPadCount();
    if (built && b + n + w == 0 && bom.GetPartCount() == 0) {
        // A segment without parts: the user is told why, as the part list tells it, rather than
        // handed an empty table that totals 0.0kg.
        ShowMessage(EmptySegmentMessage(PluginTower(), CurSegI));
        return;
    }
    const int nailRows = n > 0 ? n + BlankRows(n) : 0;
    const int padRows = w > 0 ? w + BlankRows(w) : 0;
    const int rows = b + n + w + BlankRows(n) + BlankRows(w) + 5;
    CFormatTable table;
    table.Create(rows, 7);
    const int last = rows - 1;
    FillRowText(table, 0, g_sysSetPara.TblHeaderTextSize);
    FillRowText(table, 1, g_sysSetPara.TblCommonTextSize);
    for (int r = 2; r <= last; ++r) {
        table.SetTextHigh(r, 0, g_sysSetPara.TblCommonTextSize);
        table.SetTextHigh(r, 1, g_sysSetPara.TblCommonTextSize);
    }
    for (int r = 0; r <= last; ++r)
        table.SetRowHigh(r, r == 0 ? 15.0 : r == 1 || r == last ? 10.0 : 6.0);
    const double widths[7] = { 10, 15, 25, 15, 10, 20, 30 };
    for (int k = 0; k < 7; ++k)
        table.SetColumnWide(k, widths[k]);

    TitleRow(table, "螺栓、脚钉、垫圈明细表");
    const char* headers[] = { "名称", "级别", "规格", "符号", "数量", "重量(kg)", "备注" };
    for (int k = 0; k < 7; ++k)
        table.SetText(1, k, headers[k], 1);

    if (b > 0) {
        table.SetText(2, 0, "螺\\P\\P栓", 1);
        table.SetText(2, 1, "4.8级\\P到\\P8.8级", 1);
        CoverSection(table, 2, b + 2, { 0, 1 });
        for (int i = 0; i < b; ++i) {
            const CFastenerBomRecord& bolt = *bom.GetBolt(i);
            FastenerRow(table, 2 + i, bolt);
            const char* m = std::strchr(bolt.size, 'M');
            SetBlock(table, 2 + i, 3, SafeBlockName(m ? m : bolt.size));
        }
    }
    const int s = b + 4;
    if (n > 0) {
        table.SetText(s, 0, "脚\\P\\P钉", 1);
        table.SetText(s, 1, "4.8级\\P或\\P6.8级", 1);
        SetBlock(table, s, 3, "NAIL");
        CoverSection(table, s, nailRows, { 0, 1, 3 });
        for (int i = 0; i < n; ++i)
            FastenerRow(table, s + i, *bom.GetNail(i));
    }
    const int wRow = s + nailRows;
    if (w > 0) {
        table.SetText(wRow, 0, "垫\\P圈", 1);
        table.SetText(wRow, 1, "Q235", 1);
        SetBlock(table, wRow, 3, "PAD");
        CoverSection(table, wRow, padRows, { 0, 1, 3 });
        for (int i = 0; i < w; ++i)
            FastenerRow(table, wRow + i, *bom.GetPad(i));
    }
    double sum = 0.0;
    for (int i = 0; i < b; ++i)
        sum += ShownRowWeight(*bom.GetBolt(i));
    for (int i = 0; i < n; ++i)
        sum += ShownRowWeight(*bom.GetNail(i));
    for (int i = 0; i < w; ++i)
        sum += ShownRowWeight(*bom.GetPad(i));
    TotalRow(table, "合    计", sum);
    Draw(table);
    // Bolts the bolt library cannot weigh (a size it lacks, a double-nut bolt without its weight)
    // are listed at 0 kg: the list says which.
    CString unweighed;
    for (int i = 0; i < b; ++i)
        if (const CFastenerBomRecord& bolt = *bom.GetBolt(i); bolt.count > 0 && !(bolt.totalWeight > 0))
            unweighed.AppendFormat("%s\n", bolt.size);
    for (int i = 0; i < n; ++i)
        if (const CFastenerBomRecord& nail = *bom.GetNail(i); nail.count > 0 && !(nail.totalWeight > 0))
            unweighed.AppendFormat("%s\n", nail.size);
    if (!unweighed.IsEmpty())
        ShowMessage("螺栓库中没有以下螺栓的重量,螺栓明细表中按0kg计:\n" + unweighed + "请在螺栓库中补上它们");
}
