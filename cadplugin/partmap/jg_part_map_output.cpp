// The straight angle's part drawing as entities: outline, holes as symbol blocks, dimensions,
// gauge lines, position labels, open/close-angle zones and the title.
#include "cadplugin/partmap/jg_part_map_output.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/text_boxes.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/huoqu_jg_part_map.h"
#include "cadplugin/partmap/jg_part_map_card.h"
#include "cadplugin/partmap/part_map_grid.h"
#include "cadplugin/settings/sys_set_para.h"
#include "cadplugin/tables/segment_bom.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>

double g_PartMapScale = 1.0;
double g_PartMapYScale = 1.0;

namespace {

std::string Printf(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// A hole's position or a spacing of holes as the NC data print it (HolePosition), written without
// a needless ".0": 4389.44 gives 4389.4, 50.0 gives 50.
std::string HolePositionText(double dist)
{
    const double shown = HolePosition(dist);
    return Printf(std::fabs(shown - std::round(shown)) > 1e-9 ? "%.1f" : "%.0f", shown);
}

double SignedWholeMillimetres(double dist) { return dist < 0 ? -WholeMillimetres(-dist) : WholeMillimetres(dist); }

// A bend's or the end's place along a bent angle in whole millimetres, as its length stands in the
// title, the card, the bills and the NC data (the end's label 8304.6 is the 8305 of the title).
std::string WholeMillimetreText(double dist) { return Printf("%.0f", SignedWholeMillimetres(dist)); }

// A position label: a hole's position as the NC data print it; a bent angle's bend or either
// angle's end in whole millimetres, as the length stands in the title.
std::string PosLabelText(const POS_LABEL_STRU& label)
{
    return label.hole ? HolePositionText(label.dist) : WholeMillimetreText(label.dist);
}

// A bent angle's dimension: a link of its chain above the spacing threshold prints the difference
// of the positions at its ends as their labels print them, so that labels and links agree (as the
// straight angle's chain does); a shorter link its own spacing as the NC data round it. The others
// (the leg width) whole millimetres.
std::string BentDimText(const CJgPartMap& map, const SIZE_DIM_STRU& dim)
{
    if (dim.label < 0 || dim.label >= int32_t(map.posLabels.size()))
        return WholeMillimetreText(dim.dist);
    if (dim.dist <= g_sysSetPara.LsDistThreshold)
        return HolePositionText(dim.dist);
    const POS_LABEL_STRU& to = map.posLabels[size_t(dim.label)];
    const double end = to.hole ? HolePosition(to.dist) : SignedWholeMillimetres(to.dist);
    const double start = dim.fromHole ? HolePosition(dim.from) : SignedWholeMillimetres(dim.from);
    return HolePositionText(end - start);
}

std::string HoleBlockName(double diameter)
{
    for (int d : { 12, 16, 20, 24 })
        if (std::fabs(diameter - d) < 1e-9)
            return "M" + std::to_string(d);
    return "M" + std::to_string(ftoi(diameter));
}

struct Mapper {
    f3dPoint origin;
    f3dPoint operator()(f3dPoint p) const
    {
        TransPartMapPoint(&p, origin, 1.0, g_PartMapYScale);
        return p;
    }
    f3dLine operator()(f3dLine line) const
    {
        TransPartMapLine(&line, origin, 1.0, g_PartMapYScale);
        return line;
    }
};

void OutputZones(CJgPartMap& map, const Mapper& at, cad::Handle record, cad::Handle dimStyle, cad::Handle textStyle,
                 double lowY, double highY, bool alwaysNotes)
{
    const double dimText = g_sysSetPara.DimTextSize;
    for (const KAIHE_ZONE_STRU& zone : map.kaiHeZones) {
        f3dPoint p0 = at(zone.pt[0]), p4 = at(zone.pt[4]), p8 = at(zone.pt[8]);
        if (zone.side) {
            p0.y = p4.y = lowY - 1;
            p8.y = lowY - 2 - 2 * dimText;
        } else {
            p0.y = p4.y = highY + 1;
            p8.y = highY + 1 + dimText;
        }
        if (zone.note[1] != 'E' && !zone.wholeLength) {
            // The holes inside the zone, measured from its ends along the zone line.
            const POS_LABEL_STRU* a = nullptr;
            const POS_LABEL_STRU* b = nullptr;
            for (const POS_LABEL_STRU& label : map.posLabels) {
                if (label.below != zone.side)
                    continue;
                if (!a) {
                    if (label.dist >= zone.pt[1].x)
                        a = b = &label;
                } else if (label.dist >= zone.pt[5].x) {
                    break;
                } else {
                    b = &label;
                }
            }
            // Without a hole inside the zone only its overall dimension is drawn.
            if (a && b && a->dist < zone.pt[5].x) {
                f3dPoint pa = at(a->pos), pb = at(b->pos);
                pa.y = pb.y = p0.y;
                const double yc = zone.side ? p8.y - 2 * dimText - 2 : p8.y + 2 * dimText + 3;
                cad::Handle id = 0;
                NewLinearDim(id, record, p0, pa, f3dPoint(p0.x - 1, yc), Printf("%.0f", a->dist - zone.pt[1].x).c_str(),
                             dimStyle, 0);
                if (b->dist - a->dist > 1)
                    NewLinearDim(id, record, pa, pb, f3dPoint((pa.x + pb.x) / 2, yc),
                                 Printf("%.0f", b->dist - a->dist).c_str(), dimStyle, 0);
                NewLinearDim(id, record, pb, p4, f3dPoint(pb.x + 1, yc), Printf("%.0f", zone.pt[5].x - b->dist).c_str(),
                             dimStyle, 0);
            }
        }
        p8.x = (p0.x + p4.x) / 2;
        if (alwaysNotes || g_sysSetPara.PartMapStyle == 0) {
            cad::Handle id = 0;
            NewText(id, record, p8, zone.note, textStyle, dimText, 0.0, 1, 0);
            p8.y += dimText + 1;
        } else {
            p8.y += 1;
        }
        if (std::sqrt((p0 - p4) * (p0 - p4)) > 0.03) {
            cad::Handle id = 0;
            NewLinearDim(id, record, p0, p4, p8, Printf("%.0f", zone.length).c_str(), dimStyle, 0);
        }
    }
}

} // namespace

void TransPartMapPoint(f3dPoint* point, const f3dPoint& origin, double sx, double sy)
{
    *point /= g_PartMapScale;
    point->x = point->x * sx + origin.x;
    point->y = point->y * sy + origin.y;
    point->z += origin.z;
}

void TransPartMapLine(f3dLine* line, const f3dPoint& origin, double sx, double sy)
{
    TransPartMapPoint(&line->startPt, origin, sx, sy);
    TransPartMapPoint(&line->endPt, origin, sx, sy);
}

cad::Handle NewPartMapLine(cad::Handle record, const f3dLine& line) { return NewLineWithXrec(record, line.startPt, line.endPt); }

double PartMapScaleDivisor() { return g_sysSetPara.PartMapScale > 0 ? double(g_sysSetPara.PartMapScale) : 1.0; }

namespace {

// The straight angle's output; with bent set, the bent angle's: bend lines and notes, and the
// dimensions and labels left on the layers the holes and gauge lines leave current.
int OutputPartMap(CJgPartMap* map, const f3dPoint& origin, const CHuoQuJgPartMap* bent)
{
    const cad::Handle record = GetModelSpaceRecord();
    const Mapper at { origin };

    SetCurLayer("OUTLINE");
    for (const f3dLine& line : map->startContour)
        NewPartMapLine(record, at(line));
    for (const f3dLine& line : map->endContour)
        NewPartMapLine(record, at(line));
    if (bent) {
        SetCurLayer("HUOQULINE");
        for (const f3dLine& line : bent->huoQuLines)
            NewPartMapLine(record, at(line));
        SetCurLayer("OUTLINE");
    }
    for (int i = 0; i < 5; ++i) {
        f3dLine edge;
        map->GetOutlineEdge(&edge, i);
        if (edge.feature) {
            SetCurLayer("DASHLINE");
            NewPartMapLine(record, at(edge));
            SetCurLayer("OUTLINE");
        } else {
            NewPartMapLine(record, at(edge));
        }
    }

    SetCurLayer("SINGLELINE");
    for (const std::vector<f3dCircle>* holes : { &map->xLegHoles, &map->yLegHoles })
        for (const f3dCircle& hole : *holes)
            InsertBlockDwg(record, at(hole.centre), HoleBlockName(2 * hole.radius).c_str(), 1.2, 0.0);

    cad::Handle dimStyle = 0, textStyle = 0;
    GetTowerDimStyle(dimStyle, "TOWERBZ", g_sysSetPara.DimTextSize);
    if (!bent)
        SetCurLayer("SIZEDIM");
    GetTowerTextStyle(textStyle, "TOWER_TXT", g_sysSetPara.PartGuigeTextSize);
    const double guige = g_sysSetPara.PartGuigeTextSize;
    for (const SIZE_DIM_STRU& dim : map->sizeDims) {
        f3dPoint start = at(dim.dimStart), end = at(dim.dimEnd), linePos = at(dim.dimLinePos);
        if (std::fabs(dim.angle) < 1e-9) {
            // Extension lines 2 long, on the drawing's side of the dimension line.
            if (linePos.y >= origin.y) {
                linePos.y += guige;
                start.y = end.y = linePos.y - 2;
            } else {
                linePos.y -= 2 * guige;
                start.y = end.y = linePos.y + 2;
            }
        }
        cad::Handle id = 0;
        const std::string text = bent ? BentDimText(*map, dim) : HolePositionText(dim.dist);
        NewRotatedDim(id, record, start, end, linePos, text.c_str(), dimStyle, dim.angle);
    }
    const int gaugeOverhang = 15 / std::max(g_sysSetPara.PartMapScale, 1);
    for (DRAW_LINE_STRU gauge : map->zhunJuLines) {
        cad::Handle id = 0;
        NewRotatedDim(id, record, at(gauge.dimStart), at(gauge.dimEnd), at(gauge.dimLinePos),
                      HolePositionText(gauge.dist).c_str(), dimStyle, gauge.angle);
        gauge.lineStart.x -= gaugeOverhang;
        gauge.lineEnd.x += gaugeOverhang;
        SetCurLayer("AXISLINE");
        NewPartMapLine(record, at(f3dLine(gauge.lineStart, gauge.lineEnd)));
        SetCurLayer("OUTLINE");
    }

    if (!bent)
        SetCurLayer("DIMTEXT");
    double lowY = origin.y - map->width / g_PartMapScale, highY = origin.y + map->width / g_PartMapScale;
    for (const POS_LABEL_STRU& label : map->posLabels) {
        f3dPoint p = at(label.pos);
        if (label.below) {
            p.y -= 8 * guige;
            lowY = std::min(lowY, p.y);
        } else {
            p.y += 5 * guige;
            highY = std::max(highY, p.y + 3 * guige);
        }
        cad::Handle id = 0;
        const std::string text = PosLabelText(label);
        NewText(id, record, p, text.c_str(), textStyle, guige, std::numbers::pi / 2);
    }

    if (bent)
        for (const HUOQU_NOTE_STRU& note : bent->huoQuNotes) {
            f3dPoint p = at(note.pos);
            p.y += note.below ? -(g_sysSetPara.DimTextSize + 0.5) : g_sysSetPara.DimTextSize + 0.5;
            cad::Handle id = 0;
            NewText(id, record, p, note.note, textStyle, g_sysSetPara.DimTextSize, 0.0);
        }

    if (!bent)
        SetCurLayer("SIZEDIM");
    OutputZones(*map, at, record, dimStyle, textStyle, lowY, highY, bent != nullptr);
    return 1;
}

} // namespace

int OutputJgPartMap(CJgPartMap* map, const f3dPoint& origin) { return OutputPartMap(map, origin, nullptr); }
int OutputHuoQuJgPartMap(CHuoQuJgPartMap* map, const f3dPoint& origin) { return OutputPartMap(map, origin, map); }

namespace {

void DrawStraightAngle(CJgPart* jg, int index, int pieceCount)
{
    CJgPartMap map;
    g_PartMapScale = PartMapScaleDivisor();
    f3dPoint origin = GetPartMapCellOrigin(index);
    map.Create(jg, true, true);
    // The size as the bills of material give it, with its grade.
    const CString sizeText = AngleSizeText(*jg);
    const char* size = sizeText.GetString();
    const double length = AngleSize(*jg).length;
    SetCurLayer("0");
    // A card carries the part number; a drawing whose card cannot be made gets the title.
    bool card = false;
    if (g_sysSetPara.CreatePartCard) {
        const double textRoom = g_sysSetPara.PartGuigeTextSize * (map.kaiHeZones.empty() ? 14 : 18);
        card = DrawAngleCardAndFit(FillJgCard(jg, pieceCount, map), map.GetMapRect(g_PartMapScale), textRoom, origin);
    }
    if (!card)
        g_PartMapYScale = 1.0;
    if (!OutputJgPartMap(&map, origin) || card)
        return;
    char title[256];
    std::snprintf(title, sizeof title, "塔型-%s 件号. %s* %d  %s 长度=%.0f mm", PluginTower().m_sTaType, jg->partNo,
                  pieceCount, size, length);
    cad::Handle style = 0, id = 0;
    GetTowerTextStyle(style, "TOWER_TXT", g_sysSetPara.PartNoTextSize);
    const int scale = std::max(g_sysSetPara.PartMapScale, 1);
    const f3dPoint at(origin.x + g_sysSetPara.nColumnWidth / 10, origin.y - 250 / scale, 0);
    NewText(id, GetModelSpaceRecord(), at, title, style, g_sysSetPara.PartNoTextSize, 0.0);
}

} // namespace

// The drawing, then its texts kept clear of each other.
void DrawJgPartMap(CJgPart* jg, int index, int pieceCount)
{
    const uint64_t generation = g_entSelSet.Generation();
    const size_t drawnBefore = size_t(g_entSelSet.Set().Length());
    DrawStraightAngle(jg, index, pieceCount);
    SpreadNewPartMapDimensions(generation, drawnBefore);
    SpreadNewPartMapTexts(generation, drawnBefore);
}
