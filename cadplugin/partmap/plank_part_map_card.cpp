// The plate card's values and the fitting of a plate drawing into the card's sketch area.
#include "cadplugin/partmap/plank_part_map_card.h"

#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/jg_part_map_output.h"
#include "cadplugin/partmap/plank_part_map.h"
#include "cadplugin/partmap/plank_part_map_output.h"
#include "cadplugin/partmap/process_card.h"
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/draw_table.h"
#include "cadplugin/tables/segment_bom.h"
#include "model/library/library_lookup.h"
#include "model/tower/steel_grade.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

namespace {

std::string Tenths(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The table's rows, columns and texts made k times their size.
void ScaleTable(CFormatTable& table, double k)
{
    for (int r = 0; r < table.GetRowsNum(); ++r) {
        double h = 0;
        if (table.GetRowHigh(r, h))
            table.SetRowHigh(r, h * k);
        for (int c = 0; c < table.GetColumnsNum(); ++c)
            if (TBL_CELL_STRU* cell = table.GetGridAt(r, c))
                cell->TextHigh *= k;
    }
    for (int c = 0; c < table.GetColumnsNum(); ++c) {
        double w = 0;
        if (table.GetColumnWide(c, w))
            table.SetColumnWide(c, w * k);
    }
}

// The coordinate tables stand side by side from the sketch area's upper right corner. Tables made
// with a large text (their rows grow with it) or of many rows ran down over the card's form below
// the sketch area: they are made smaller, texts and all, to stand within its height and half its
// width (the other half left to the drawing).
void ShrinkTablesIntoSketch(CPlankPartMap& map, double sketchWidth, double sketchHeight)
{
    const double wide = map.lsTable.GetTableWide() + map.vertexTable.GetTableWide();
    const double high = std::max(map.lsTable.GetTableHeight(), map.vertexTable.GetTableHeight());
    if (!(wide > 0 && high > 0))
        return;
    const double k = std::min({ 1.0, sketchWidth / 2 / wide, sketchHeight / high });
    if (!(k < 1.0) || !(k > 0))
        return;
    ScaleTable(map.lsTable, k);
    ScaleTable(map.vertexTable, k);
}

} // namespace

PLANK_CARD_STRU FillPlankCard(CPlankPart* plate, int pieceCount)
{
    PLANK_CARD_STRU card;
    const CPartSize size = PlateSize(*plate);
    const int64_t width = int64_t(size.width), length = int64_t(size.length);
    const int thick = plate->GetThick();
    const double weight = size.weight;
    const double towers = PluginTower().m_nTaNum;
    card.partNo = plate->partNo;
    card.length = std::to_string(length);
    card.designMaterial = SteelGradeOf(plate->material).name;
    card.designSize = std::string("-").append(std::to_string(thick)).append("X").append(std::to_string(width));
    card.pieceCount = std::to_string(pieceCount);
    card.processCount = std::to_string(int64_t(PluginTower().m_nTaNum) * pieceCount);
    const CStatedWeights weights = StatedWeights(weight, towers * pieceCount);
    card.unitWeight = Tenths(weights.unit);
    card.sumWeight = Tenths(weights.total);
    CLsRefList& bolts = *plate->lsRefList;
    card.holes135 = std::to_string(bolts.GetLsCount(12));
    card.holes175 = std::to_string(bolts.GetLsCount(16));
    card.holes215 = std::to_string(bolts.GetLsCount(20));
    card.holes255 = std::to_string(bolts.GetLsCount(24));
    card.holesAll = std::to_string(bolts.GetLsCount());
    card.firstBend = plate->faceCount > 1 ? "√" : "";
    card.secondBend = plate->faceCount > 2 ? "√" : "";
    card.remark = plate->Notes();
    return card;
}

bool FitPlankMapIntoCard(CPlankPartMap& map, CPlankPart* plate, int pieceCount, cad::Handle record, f3dPoint& origin)
{
    f2dRect sketch;
    if (!DrawPlankCardChecked(record, f2dPoint(origin.x, origin.y), FillPlankCard(plate, pieceCount), sketch))
        return false;
    const f2dRect extents = map.GetMapRect();
    const double sw = sketch.Width(), sh = sketch.Height();
    if (!(sw > 0.03 && sh > 0.03))
        return true;
    const bool tables = g_sysSetPara.DimPlankCoord != 0;
    if (tables)
        ShrinkTablesIntoSketch(map, sw, sh);
    const double h1 = tables ? map.lsTable.GetTableHeight() : 0, w1 = tables ? map.lsTable.GetTableWide() : 0;
    const double h2 = tables ? map.vertexTable.GetTableHeight() : 0, w2 = tables ? map.vertexTable.GetTableWide() : 0;
    const double p = PartMapScaleDivisor();
    const double mw = extents.Width() / p, mh = extents.Height() / p;
    const double minX = std::min(sketch.startPt.x, sketch.endPt.x), minY = std::min(sketch.startPt.y, sketch.endPt.y);
    const double maxX = std::max(sketch.startPt.x, sketch.endPt.x), maxY = std::max(sketch.startPt.y, sketch.endPt.y);
    // The tables stand in the upper right corner, the bolts' at the right, the vertices' beside
    // it. The drawing takes the largest of three places (10 free on every side): under both
    // tables, left of the bolt table and under the vertex table, or left of both tables over the
    // whole height; a place too small for its margins is not taken.
    struct Place {
        double x0, y0, x1, y1;
    };
    const Place places[] = {
        { minX, minY, maxX, maxY - std::max(h1, h2) },
        { minX, minY, maxX - w1, maxY - h2 },
        { minX, minY, maxX - w1 - w2, maxY },
    };
    double factor = std::numeric_limits<double>::infinity();
    Place chosen { minX, minY, maxX, maxY };
    for (const Place& place : places) {
        const double w = place.x1 - place.x0 - 20, h = place.y1 - place.y0 - 20;
        if (!(w > 0.03 && h > 0.03))
            continue;
        const double f = std::max(mw / w, mh / h);
        if (f < factor)
            factor = f, chosen = place;
    }
    // A drawing of no extent, or a sketch area smaller than its margins, keeps its own scale.
    if (std::isfinite(factor) && factor > 1e-9)
        g_PartMapScale = p * factor;
    // The drawing in the middle of its place.
    const double mapMinX = std::min(extents.startPt.x, extents.endPt.x), mapMinY = std::min(extents.startPt.y, extents.endPt.y);
    const double drawnW = extents.Width() / g_PartMapScale, drawnH = extents.Height() / g_PartMapScale;
    origin.x = (chosen.x0 + chosen.x1 - drawnW) / 2 - mapMinX / g_PartMapScale;
    origin.y = (chosen.y0 + chosen.y1 - drawnH) / 2 - mapMinY / g_PartMapScale;
    if (!tables)
        return true;
    map.lsTable.SetLocateStyle(1);
    map.lsTable.SetBasePos(f2dPoint(maxX, maxY));
    map.vertexTable.SetLocateStyle(1);
    map.vertexTable.SetBasePos(f2dPoint(maxX - w1, maxY));
    if (map.lsTable.GetRowsNum() > 0)
        DrawTable(record, map.lsTable, false, 1.0);
    if (map.vertexTable.GetRowsNum() > 0)
        DrawTable(record, map.vertexTable, false, 1.0);
    return true;
}
