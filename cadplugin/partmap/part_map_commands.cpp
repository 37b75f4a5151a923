// The part-drawing commands: one part by its number, placed by the user; the groups of angles and
// of plates: numbers collected from the current segment, sorted as texts, drawn one after the
// other into the grid of cells, where a part that cannot be drawn is reported and the others are
// still drawn.
#include "cadplugin/partmap/part_map_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/model/plugin_queries.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/cad/text_boxes.h"
#include "cadplugin/partmap/input_part_no_dlg.h"
#include "cadplugin/partmap/jg_part_map_output.h"
#include "cadplugin/partmap/part_map_grid.h"
#include "cadplugin/partmap/plank_part_map_output.h"
#include "cadplugin/partmap/process_card.h"
#include "cadplugin/settings/sys_set_para.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_no_clash.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <exception>

namespace {

// The part-number dialog keeps the number entered last while the plug-in is loaded.
CInputPartNoDlgRecord g_inputPartNoDlg;

// A straight or bent angle's drawing; any other part is refused with the command's message.
void DrawAnglePartMap(CPart* part, int index, int count)
{
    if (part->partType != PART_TYPE_ROD)
        throw CString("发现了不合理的构件类型,此构件不能绘制构件图");
    if (static_cast<CRodPart*>(part)->classFlags == JG_CLASS_BENT)
        DrawHuoQuJgPartMap(static_cast<CHuoQuJgPart*>(part), index, count);
    else
        DrawJgPartMap(static_cast<CJgPart*>(part), index, count);
}

bool InCurrentSegment(int32_t segNo) { return uint16_t(segNo) == uint16_t(CurSegI); }

void AddOnce(std::vector<std::string>& numbers, const char* partNo)
{
    if (!partNo || !*partNo)
        return;
    for (const std::string& known : numbers)
        if (ComparePartNo(known.c_str(), partNo) == 0)
            return;
    numbers.emplace_back(partNo);
}

void SortPartNos(std::vector<std::string>& numbers)
{
    std::stable_sort(numbers.begin(), numbers.end(),
                     [](const std::string& a, const std::string& b) { return ComparePartNo(a.c_str(), b.c_str()) < 0; });
}

// Runs one part's drawing; what it throws is named on the command line and counted.
template <class F> void DrawReportingErrors(const std::string& partNo, int& failed, F&& draw)
{
    try {
        draw();
    } catch (...) {
        ++failed;
        CString text;
        try {
            throw;
        } catch (const CString& error) {
            text = error;
        } catch (const std::exception& error) {
            text = error.what();
        }
        cad::Ed().Print(std::string("构件") + partNo + ": " + text.GetString() + "\n");
    }
}

// The box of what the selection set gained since it had `from` items of that generation.
cad::Extents NewlyDrawnBox(uint64_t generation, size_t from)
{
    const std::vector<cad::Handle>& items = g_entSelSet.Set().Items();
    const size_t start = g_entSelSet.Generation() == generation ? std::min(from, items.size()) : 0;
    cad::Database& db = GetCurDatabase();
    cad::Extents box;
    for (size_t i = start; i < items.size(); ++i)
        if (const auto* entity = db.GetAs<cad::Entity>(items[i]))
            box.AddBox(db.EntityExtents(*entity));
    return box;
}

// A part drawing without a card that reaches out of its grid cell, into the next cell's drawing
// and out of the window BatchPlotPartMap plots for it, is named with how far it reaches out. The
// cell lies about its origin: an angle's from a twenty-fifth of the column width left of it, a
// plate's centred, half the row height above and below.
void TellPartOverCell(const std::string& partNo, int index, bool plate, uint64_t generation, size_t from)
{
    if (g_sysSetPara.CreatePartCard || index < 0)
        return;
    const cad::Extents box = NewlyDrawnBox(generation, from);
    if (box.IsEmpty())
        return;
    const f3dPoint o = GetPartMapCellOrigin(index);
    const double w = g_sysSetPara.nColumnWidth, h = g_sysSetPara.RowHigh;
    const double left = plate ? o.x - w / 2 : o.x - w / 25, right = left + w;
    const double over = std::max({ left - box.min.x, box.max.x - right, o.y - h / 2 - box.min.y, box.max.y - (o.y + h / 2) });
    if (over <= 0.5)
        return;
    cad::Ed().Print(FormatText("构件%s的构件图宽%.0f、高%.0f,超出构件图单元(列宽%d、行高%d)%.0f,画进了相邻的单元:"
                               "请在绘图设置中加大构件图列宽或行高\n",
                               partNo.c_str(), box.max.x - box.min.x, box.max.y - box.min.y, int(w), int(h), std::ceil(over))
                        .GetString());
}

// The texts the drawing just made is drawn with (its card's, its labels', its dimensions').
std::vector<TEXT_RECT> NewlyDrawnTexts(uint64_t generation, size_t from)
{
    const std::vector<cad::Handle>& items = g_entSelSet.Set().Items();
    const size_t start = g_entSelSet.Generation() == generation ? std::min(from, items.size()) : 0;
    cad::Database& db = GetCurDatabase();
    std::vector<TEXT_RECT> rects;
    for (size_t i = start; i < items.size(); ++i) {
        if (const auto* text = db.GetAs<cad::Text>(items[i])) {
            if (!text->text.empty())
                rects.push_back(TextRectOf(*text));
        } else if (const auto* mtext = db.GetAs<cad::MText>(items[i])) {
            if (!mtext->contents.empty())
                rects.push_back(MTextRectOf(*mtext));
        } else if (const auto* dim = db.GetAs<cad::Dimension>(items[i])) {
            for (const TEXT_RECT& rect : DimensionTextRects(db, *dim))
                rects.push_back(rect);
        }
    }
    return rects;
}

// Texts that still stand over each other once the drawing's texts were spread apart (texts too
// large for the card's cells and tables, or a drawing too small for its labels at the part
// drawing scale) are not printed silently: the part is named with how many, and what to change.
void TellOverprintedTexts(const std::string& partNo, uint64_t generation, size_t from)
{
    const std::vector<TEXT_RECT> rects = NewlyDrawnTexts(generation, from);
    int overlaps = 0;
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            overlaps += QuadsOverlap(rects[i], rects[j]);
    if (overlaps == 0)
        return;
    cad::Ed().Print(FormatText("构件%s的构件图中有%d处文字相互重叠:文字对%s过大,请在绘图设置中减小文字高度"
                               "(尺寸%.1f、编号%.1f、规格%.1f)或构件图比例(1:%d)\n",
                               partNo.c_str(), overlaps, g_sysSetPara.CreatePartCard ? "工艺卡或构件图" : "构件图",
                               g_sysSetPara.DimTextSize, g_sysSetPara.PartNoTextSize, g_sysSetPara.PartGuigeTextSize,
                               int(g_sysSetPara.PartMapScale))
                        .GetString());
}

} // namespace

int ComparePartNo(const char* a, const char* b)
{
    const auto* p = reinterpret_cast<const unsigned char*>(a);
    const auto* q = reinterpret_cast<const unsigned char*>(b);
    while (*p && *q) {
        if (*p >= 0x81 && *q >= 0x81 && p[1] && q[1]) {
            // Both start a two-byte character: compare it whole and as it stands.
            if (p[0] != q[0])
                return p[0] < q[0] ? -1 : 1;
            if (p[1] != q[1])
                return p[1] < q[1] ? -1 : 1;
            p += 2;
            q += 2;
            continue;
        }
        const int x = *p < 0x80 ? std::tolower(*p) : *p, y = *q < 0x80 ? std::tolower(*q) : *q;
        if (x != y)
            return x < y ? -1 : 1;
        ++p;
        ++q;
    }
    return (*p != 0) - (*q != 0);
}

std::vector<std::string> CollectSegmentJgPartNos()
{
    CTower& tower = PluginTower();
    std::vector<std::string> numbers;
    for (CJgPart& jg : tower.Jg) {
        if (InCurrentSegment(jg.segNo))
            AddOnce(numbers, AngleNumber(jg));
    }
    for (CHuoQuJgPart& bent : tower.HuoQuJg) {
        CJgPart** first = bent.segList.GetFirst();
        if (first && *first && InCurrentSegment((*first)->segNo))
            AddOnce(numbers, bent.partNo);
    }
    SortPartNos(numbers);
    return numbers;
}

std::vector<std::string> CollectSegmentPlankPartNos()
{
    std::vector<std::string> numbers;
    for (CPlankPart& plate : PluginTower().Plank)
        if (InCurrentSegment(plate.segNo))
            AddOnce(numbers, plate.partNo);
    SortPartNos(numbers);
    return numbers;
}

namespace {

// A card template taller than the grid's row or wider than its column would cover the card of
// the next cell: the user is told which setting to raise, and the run goes on.
void TellCardOverGrid(const CString& templatePath)
{
    double width = 0, height = 0;
    if (!g_sysSetPara.CreatePartCard || !CardTemplateSize(templatePath, width, height))
        return;
    if (height <= g_sysSetPara.RowHigh + 0.01 && width <= g_sysSetPara.nColumnWidth + 0.01)
        return;
    cad::Ed().Print(FormatText("工艺卡模板%s高%.0f、宽%.0f,大于构件图行高%d或列宽%d,相邻的工艺卡会重叠:"
                               "请在绘图设置中把构件图行高设为不小于%.0f、列宽不小于%.0f\n",
                               templatePath.GetString(), height, width, int(g_sysSetPara.RowHigh),
                               int(g_sysSetPara.nColumnWidth), std::ceil(height), std::ceil(width))
                        .GetString());
}

} // namespace

namespace {

// The drawings of a number held by parts of different size would show one of them under the number
// of both: such numbers are left out of a run and named at its end.
constexpr const char* kClashLead = "以下构件编号下有尺寸不同的构件,没有绘制构件图:";

void TellClashesLeftOut(const CPartNoClashes& clashes, const std::unordered_set<std::string>& keys)
{
    if (!keys.empty())
        cad::Ed().Print(clashes.Text(kClashLead, &keys).Str() + "\n");
}

} // namespace

void PartMapGroupJg()
{
    CPluginResourceScope resources;
    CCardTemplateRun cards;
    InitDrawingLayers();
    CTower& tower = PluginTower();
    const std::vector<std::string> numbers = CollectSegmentJgPartNos();
    if (numbers.empty())
        cad::Ed().Print(NoAngleMapsMessage(tower, CurSegI).Str() + "\n");
    else
        TellCardOverGrid(g_sysSetPara.JgCard);
    const CPartNoIndex parts(tower);
    const CPartNoClashes clashes(tower);
    std::unordered_set<std::string> leftOut;
    int failed = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (clashes.Has(numbers[i].c_str())) {
            leftOut.insert(CPartNoClashes::Key(numbers[i].c_str()));
            continue;
        }
        int count = 0;
        CPart* part = parts.Find(numbers[i].c_str(), &count);
        if (!part)
            continue;
        ShowMessageWindow(FormatText("正在生成第%d个角钢类构件", int(i + 1)));
        const uint64_t generation = g_entSelSet.Generation();
        const size_t drawnBefore = size_t(g_entSelSet.Set().Length());
        DrawReportingErrors(numbers[i], failed, [&] { DrawAnglePartMap(part, int(i), count); });
        TellPartOverCell(numbers[i], int(i), false, generation, drawnBefore);
        TellOverprintedTexts(numbers[i], generation, drawnBefore);
    }
    cad::Ed().Command({ std::string("zoom"), std::string("e") });
    ShowMessageWindow(CString());
    if (failed)
        cad::Ed().Print(FormatText("%d个构件未能绘制构件图\n", failed).GetString());
    TellClashesLeftOut(clashes, leftOut);
}

void PartMapGroupPlank()
{
    CCardTemplateRun cards;
    g_entSelSet.Reset();
    CTower& tower = PluginTower();
    const std::vector<std::string> numbers = CollectSegmentPlankPartNos();
    InitDrawingLayers();
    if (numbers.empty()) {
        // Nothing to draw: no options to ask, the user is told why.
        cad::Ed().Print(NoPlatesMessage(tower, CurSegI).Str() + "\n");
        cad::Ed().Command({ std::string("zoom"), std::string("e") });
        return;
    }
    TellCardOverGrid(g_sysSetPara.PlankCard);
    // One choice of title items serves every plate of the run.
    PLANK_MAP_OPT_STRU options;
    if (!g_sysSetPara.CreatePartCard && !g_sysSetPara.PartMapStyle) {
        const std::optional<PLANK_MAP_OPT_STRU> chosen = PlankMapOptionsFromDialog();
        if (!chosen)
            return; // cancelled: nothing is drawn
        options = *chosen;
    }
    const CPartNoIndex parts(tower);
    const CPartNoClashes clashes(tower);
    std::unordered_set<std::string> leftOut;
    int failed = 0;
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (clashes.Has(numbers[i].c_str())) {
            leftOut.insert(CPartNoClashes::Key(numbers[i].c_str()));
            continue;
        }
        int count = 0;
        CPart* part = parts.Find(numbers[i].c_str(), &count);
        // The lookup asks angles first: a plate sharing its number with an angle is not drawn.
        if (!part || part->partType != PART_TYPE_PLATE)
            continue;
        ShowMessageWindow(FormatText("第%d个板类构件生成完毕", int(i + 1)));
        const uint64_t generation = g_entSelSet.Generation();
        const size_t drawnBefore = size_t(g_entSelSet.Set().Length());
        DrawReportingErrors(numbers[i], failed,
                            [&] { DrawPlankPartMap(static_cast<CPlankPart*>(part), int(i), count, &options); });
        TellPartOverCell(numbers[i], int(i), true, generation, drawnBefore);
        TellOverprintedTexts(numbers[i], generation, drawnBefore);
    }
    cad::Ed().Command({ std::string("zoom"), std::string("e") });
    ShowMessageWindow(CString());
    if (failed)
        cad::Ed().Print(FormatText("%d个构件未能绘制构件图\n", failed).GetString());
    TellClashesLeftOut(clashes, leftOut);
}

void PartMapOneByOne()
{
    InitDrawingLayers();
    {
        CPluginResourceScope resources;
        if (RunDialog(g_inputPartNoDlg) != IDOK)
            return;
    }
    int count = 0;
    // A text longer than a part number finds nothing.
    CPart* part = FindPartByNo(PluginTower(), g_inputPartNoDlg.partNo.GetString(), &count);
    if (!part)
        throw CString("没有找到指定编号的构件");
    if (const CPartNoClashes clashes(PluginTower()); clashes.Has(g_inputPartNoDlg.partNo.GetString())) {
        const std::unordered_set<std::string> key { CPartNoClashes::Key(g_inputPartNoDlg.partNo.GetString()) };
        throw clashes.Text(kClashLead, &key);
    }
    g_entSelSet.Reset();
    const uint64_t generation = g_entSelSet.Generation();
    if (part->partType == PART_TYPE_PLATE) {
        // A card chooses the plate's titles itself.
        PLANK_MAP_OPT_STRU options;
        if (!g_sysSetPara.CreatePartCard) {
            const std::optional<PLANK_MAP_OPT_STRU> chosen = PlankMapOptionsFromDialog();
            if (!chosen)
                return; // cancelled: nothing is drawn
            options = *chosen;
        }
        DrawPlankPartMap(static_cast<CPlankPart*>(part), -1, count, &options);
    } else {
        DrawAnglePartMap(part, -1, count);
    }
    TellOverprintedTexts(g_inputPartNoDlg.partNo.GetString(), generation, 0);
    cad::Ed().Command({ std::string("ZOOM"), std::string("e") });
    double base[3] = { 0, 0, 0 };
    DragSelSet(base, "请点取构件图的插入点");
}

void CInputPartNoDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Text(dx, "PartNo", m_r.partNo);
    DDX_Text(dx, "Label", m_r.label);
}
