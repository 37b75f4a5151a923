// The plate's part drawing as entities: labels, outline, bend and bend-zone lines, bend marks,
// holes, outline dimensions, ray spacings and ray lines, then the title.
#include "cadplugin/partmap/plank_part_map_output.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/text_boxes.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/partmap/jg_part_map_output.h"
#include "cadplugin/partmap/part_map_grid.h"
#include "cadplugin/partmap/plank_part_map.h"
#include "cadplugin/partmap/plank_part_map_card.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/steel_grade.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

std::string Fixed(const char* format, double value)
{
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

// Takes its point by value: the helper changes it in place, and the map's own geometry must stay
// in plate coordinates for the other output steps.
f3dPoint Map(f3dPoint p, const f3dPoint& origin)
{
    TransPartMapPoint(&p, origin, 1.0, 1.0);
    return p;
}

f3dLine Map(f3dLine line, const f3dPoint& origin)
{
    TransPartMapLine(&line, origin, 1.0, 1.0);
    return line;
}

// Names the hole's block, such as M20 for a diameter of 20. The four listed diameters are matched
// within 1e-9 and set outright, so their names do not depend on how ftoi treats a value like
// 19.9999999999. Other diameters take whatever ftoi gives.
std::string HoleBlock(double diameter)
{
    int size = ftoi(diameter);
    for (int d : { 12, 16, 20, 24 })
        if (std::fabs(diameter - d) < 1e-9)
            size = d;
    std::string name = "M";
    return name.append(std::to_string(size));
}

// Writes the number labels that the table filling put into huoQuTexts. Their height is divided by
// the drawing's scale, so they shrink with the plate: a DimTextSize of 3 at scale 10 gives 0.9. A
// negative angle from Cal2dLineAng is raised to 0, which leaves the label level.
void OutputLabels(const CPlankPartMap& map, cad::Handle record, const f3dPoint& origin, cad::Handle style)
{
    for (const ALIGN_TEXT_STRU& label : map.huoQuTexts) {
        cad::Handle id = 0;
        NewText(id, record, Map(label.pos, origin), label.text.c_str(), style,
                3 * g_sysSetPara.DimTextSize / g_PartMapScale, std::max(0.0, Cal2dLineAng(0, 0, label.dir.x, label.dir.y)));
    }
}

// Draws the map's lines, choosing the layer from each line's feature. The layer is set before the
// block and the line are made, so a corner mark lands on the same layer as its edge.
void OutputLines(const CPlankPartMap& map, cad::Handle record, const f3dPoint& origin, bool vertexMarks)
{
    for (const f3dLine& line : map.lines) {
        const f3dLine at = Map(line, origin);
        if (line.feature == PLANK_LINE_OUTLINE) {
            SetCurLayer("OUTLINE");
            // Only the start point is marked: in a closed run of edges the end of one is the start
            // of the next, and marking both would put two blocks on a corner.
            if (vertexMarks)
                InsertBlockDwg(record, at.startPt, "VERTEX", 1 / g_PartMapScale, 0.0);
        } else {
            SetCurLayer(line.feature == PLANK_LINE_BEND_ZONE ? "DASHLINE" : "HUOQULINE");
        }
        NewPartMapLine(record, at);
    }
}

// Draws the short strokes that mark each bend. Only the midpoint goes through Map; shift and the
// strokes are added afterwards, so they are paper lengths and do not change with the scale.
void OutputBendMarks(const CPlankPartMap& map, cad::Handle record, const f3dPoint& origin, int faceCount)
{
    SetCurLayer("SINGLELINE");
    // A plate has one bend fewer than faces: one face gives no mark, two give one, three give two.
    // The cap at 2 keeps the index within the two marks used, whatever the face count.
    for (int i = 0; i < std::min(faceCount - 1, 2); ++i) {
        const HUOQU_MARK_STRU& mark = map.huoQuMarks[i];
        // The mark is drawn at paper size beside the scaled bend line.
        const f3dPoint anchor = Map(mark.midPt, origin) + mark.lineDir * mark.shift;
        for (const f3dLine& line : mark.line)
            NewPartMapLine(record, f3dLine(line.startPt + anchor, line.endPt + anchor));
    }
}

// Draws the holes in the style set by LsKongStyle. The feature of a hole counts tenths added to
// its diameter, and HoleAugmentInNC is a further addition to the diameter. Each hole is copied by
// the loop, so moving its centre and changing its radius leave the map as it was.
void OutputHoles(const CPlankPartMap& map, cad::Handle record, const f3dPoint& origin)
{
    SetCurLayer("SINGLELINE");
    const double aug = g_sysSetPara.HoleAugmentInNC;
    for (f3dCircle hole : map.holes) {
        hole.centre = Map(hole.centre, origin);
        const double r = hole.radius, c = hole.feature, d = 2 * r;
        switch (g_sysSetPara.LsKongStyle) {
        case 0:
            // Half of each diameter addition goes to the radius. With r 10, feature 15 and no
            // augment the radius is 10.75, a hole of 21.5, and at scale 10 it is drawn as 1.075.
            hole.radius = (r + 0.05 * c + 0.5 * aug) / g_PartMapScale;
            NewPartMapCircle(record, hole);
            break;
        case 1:
            // Here the block keeps its own size: neither the hole's additions nor the drawing's
            // scale change it.
            InsertBlockDwg(record, hole.centre, HoleBlock(d).c_str(), 1.0, 0.0);
            break;
        default:
            // The factor equals the radius that style 0 would draw: diameter 20 with feature 15 at
            // scale 10 gives 21.5 / 20 = 1.075. The block name still comes from the diameter
            // without additions.
            InsertBlockDwg(record, hole.centre, HoleBlock(d).c_str(), (d + 0.1 * c + aug) / (2 * g_PartMapScale), 0.0);
            break;
        }
    }
}

// Writes the outline dimensions, the texts along the hole rays and the ray lines. The numbers come
// from dist, kept in plate units, because the mapped points are scaled and a length measured
// between them would be a paper length.
void OutputDimensions(CPlankPartMap& map, cad::Handle record, const f3dPoint& origin, cad::Handle textStyle)
{
    cad::Handle dimStyle = 0;
    GetTowerDimStyle(dimStyle, nullptr, g_sysSetPara.DimTextSize);
    for (const SIZE_DIM_STRU& dim : map.outlineDims) {
        cad::Handle id = 0;
        NewRotatedDim(id, record, Map(dim.dimStart, origin), Map(dim.dimEnd, origin), Map(dim.dimLinePos, origin),
                      Fixed("%.0f", dim.dist).c_str(), dimStyle, dim.angle);
    }
    // Hole spacings along the rays, and each ray's first hole from the edge it comes through, are
    // texts beside the ray, reading upwards or to the right.
    std::vector<SIZE_DIM_STRU> alongRays = map.rayLsDims;
    alongRays.insert(alongRays.end(), map.rayEdgeDims.begin(), map.rayEdgeDims.end());
    for (const SIZE_DIM_STRU& dim : alongRays) {
        const f3dPoint mid = Map(dim.dimLinePos, origin);
        // A text along a ray that runs to the left would stand on its head, so it is turned by
        // half a turn and its offset direction is mirrored with it. Angles 0 and 180 degrees thus
        // both give a level text 1.5 below the ray.
        const bool backwards = dim.angle >= kPi / 2 && dim.angle < 3 * kPi / 2;
        const f3dPoint at = GetPtInPolar(mid, backwards ? dim.angle + kPi / 2 : dim.angle - kPi / 2, 1.5);
        cad::Handle id = 0;
        // As high as the outline dimensions' texts, whatever the drawing's scale.
        NewText(id, record, at, Fixed("%.0f", dim.dist).c_str(), textStyle, g_sysSetPara.DimTextSize,
                backwards ? dim.angle + kPi : dim.angle, 1, 3);
    }
    SetCurLayer("AXISLINE");
    for (int i = 0; i < map.GetLsRayCount(); ++i) {
        f3dLine ray;
        // A ray that yields no line is passed over; the others are still drawn.
        if (!map.GetLsRayLine(i, &ray))
            continue;
        const f3dPoint u = (ray.endPt - ray.startPt).normalized();
        // The axis reaches 20 beyond both ends of the ray. This is added before mapping, so it is
        // in plate units: 2 on paper at scale 10.
        NewPartMapLine(record, Map(f3dLine(ray.startPt - u * 20, ray.endPt + u * 20), origin));
    }
}

struct PlankSizes {
    int64_t width = 0; // the shorter side of the smallest enclosing rectangle
    int64_t length = 0; // its longer side
    int thick = 0;
    double unitWeight = 0.0;
};

// Reads the same PlateSize result as FillPlankCard, so title, notes and card state the same sizes
// and weight for a plate.
PlankSizes SizesOf(CPlankPart* plate)
{
    PlankSizes sizes;
    const CPartSize size = PlateSize(*plate);
    sizes.width = int64_t(size.width);
    sizes.length = int64_t(size.length);
    sizes.thick = plate->GetThick();
    sizes.unitWeight = size.weight;
    return sizes;
}

// Joins the parts switched on in opt into one text line and sets it beside the anchor. Each part
// brings its own spaces, so the order of the tests is the order of the text. The anchor must
// already be mapped; angle is the direction of the edge the title follows.
void OutputStandardTitle(CPlankPart* plate, int pieceCount, const PLANK_MAP_OPT_STRU& opt, const PlankSizes& sizes,
                         cad::Handle record, const f3dPoint& anchor, double angle, cad::Handle style, double height)
{
    const CTower& tower = PluginTower();
    std::string title;
    if (opt.bPrjName)
        title.append(tower.m_sPrjName).append(" ");
    if (opt.bPrjCode)
        title.append(" ").append(tower.m_sTaAlias);
    if (opt.bTaType)
        title.append(" ").append(tower.m_sTaType);
    if (opt.bPartNo)
        title.append(" ").append(plate->partNo).append("*").append(std::to_string(pieceCount)).append(" ");
    if (opt.bMaterial)
        title.append(" ").append(SteelGradeOf(plate->material).name).append(" ");
    if (opt.bThick)
        title.append("-").append(std::to_string(sizes.thick)).append(" ");
    // The sizes are the plate's smallest enclosing rectangle, as the tables count it, which may lie
    // turned against the drawing: named as such, they are not read as the drawn outline's sizes.
    if (opt.bGuige)
        title.append("外接矩形").append(std::to_string(sizes.width)).append("*").append(std::to_string(sizes.length)).append("(mm) ");
    // The total is the pieces times the unit weight printed beside it.
    const CStatedWeights weights = StatedWeights(sizes.unitWeight, pieceCount);
    if (opt.bUnitWeight)
        title += "单重:" + Fixed("%.2f", weights.unit) + "(kg)";
    if (opt.bSumWeight)
        title += "总重:" + Fixed("%.2f", weights.total) + "(kg)";
    // The gap between anchor and title, by whole-number division: a PartMapScale of 1 gives 10, 4
    // gives 2, and above 10 it is 0. The lower bound of 1 keeps a zero setting from dividing by
    // zero.
    const int k = 10 / std::max(g_sysSetPara.PartMapScale, 1);
    // For an edge running to the left the text is turned round to stay readable, and its upper
    // side then faces the anchor. The text size is therefore added to the distance: at 180 degrees
    // with a gap of 10 and size 3 the text starts 13 away and grows back to 10.
    const bool backwards = angle > kPi / 2 && angle <= 3 * kPi / 2;
    const f3dPoint at = GetPtInPolar(anchor, angle + kPi / 2, backwards ? k + g_sysSetPara.PartNoTextSize : k);
    cad::Handle id = 0;
    NewText(id, record, at, title.c_str(), style, height, backwards ? angle - kPi : angle, 1, 1);
}

// Writes the customer style's block of six level lines downwards from the anchor. It takes no
// options: the content is the same for every plate.
void OutputCustomerNotes(CPlankPart* plate, int pieceCount, const PlankSizes& sizes, cad::Handle record,
                         const f3dPoint& anchor, cad::Handle style, double height)
{
    const CTower& tower = PluginTower();
    CLsRefList& bolts = *plate->lsRefList;
    const std::string grade = std::string(" ") + SteelGradeOf(plate->material).name;
    std::string holes;
    int known = 0;
    // Pairs each bolt diameter with the hole size printed for it; %%c is the CAD text code for the
    // diameter sign. Known sums the holes listed this way so that the rest can be counted below.
    for (auto [d, size] : { std::pair { 12, "13.5" }, { 16, "17.5" }, { 20, "21.5" }, { 24, "25.5" } }) {
        const int n = bolts.GetLsCount(int16_t(d));
        known += n;
        if (n > 0)
            holes += std::string("%%c") + size + "X" + std::to_string(n) + " ";
    }
    // Holes of other diameters are given as one number, so the counts add up to the plate's total:
    // of 7 bolts, 4 of M16 and 2 of M20 leave one here.
    if (const int others = bolts.GetLsCount() - known; others > 0)
        holes += "其它X" + std::to_string(others) + " ";
    // Missing stamp numbers or notes become a single space, so these entries keep their place in
    // the block.
    const std::string lines[] = {
        std::string(tower.m_sPrjName) + " ",
        std::string(plate->partNo) + "#_" + std::to_string(sizes.thick) + grade,
        std::to_string(pieceCount) + "件",
        holes,
        *tower.m_sTaStampNo ? std::string(tower.m_sTaStampNo) : std::string(" "),
        *plate->Notes() ? std::string(plate->Notes()) : std::string(" "),
    };
    const double step = height + 1;
    // The count must match the lines array above. With a height of 3 the lines stand 4 apart, the
    // last one 20 below the anchor.
    for (int i = 0; i < 6; ++i) {
        cad::Handle id = 0;
        NewText(id, record, anchor - f3dPoint(0, i * step, 0), lines[i].c_str(), style, height, 0.0, 1, 1);
    }
}

} // namespace

// Ties each check box to its field in the record. m_r is a reference, so the boxes' states go
// straight into the record and remain after this object is gone.
void CPlankMapOptDlg::DoDataExchange(CDataExchange& dx)
{
    DDX_Check(dx, "PrjName", m_r.PrjName);
    DDX_Check(dx, "PrjCode", m_r.PrjCode);
    DDX_Check(dx, "TaType", m_r.TaType);
    DDX_Check(dx, "PartNo", m_r.PartNo);
    DDX_Check(dx, "Material", m_r.Material);
    DDX_Check(dx, "Thick", m_r.Thick);
    DDX_Check(dx, "Guige", m_r.Guige);
    DDX_Check(dx, "UnitWeight", m_r.UnitWeight);
    DDX_Check(dx, "SumWeight", m_r.SumWeight);
    DDX_Check(dx, "Vertex", m_r.Vertex);
}

// The record is made at the first call with its boxes checked, and each later call returns the
// same object.
CPlankMapOptDlgRecord& PlankMapOptDialog()
{
    static CPlankMapOptDlgRecord dialog;
    return dialog;
}

// Assigns a fresh record to the existing object, so references already handed out stay valid and
// see the checked boxes.
void ResetPlankMapOptDialog() { PlankMapOptDialog() = CPlankMapOptDlgRecord(); }

// Any answer but IDOK gives an empty result, which is different from options that are all 0. A new
// option needs a field in both structs, a line in DoDataExchange and a line here.
std::optional<PLANK_MAP_OPT_STRU> PlankMapOptionsFromDialog()
{
    CPlankMapOptDlgRecord& dialog = PlankMapOptDialog();
    if (RunDialog(dialog) != IDOK)
        return std::nullopt;
    PLANK_MAP_OPT_STRU options;
    options.bPrjName = dialog.PrjName;
    options.bPrjCode = dialog.PrjCode;
    options.bTaType = dialog.TaType;
    options.bPartNo = dialog.PartNo;
    options.bMaterial = dialog.Material;
    options.bThick = dialog.Thick;
    options.bGuige = dialog.Guige;
    options.bUnitWeight = dialog.UnitWeight;
    options.bSumWeight = dialog.SumWeight;
    options.bVertex = dialog.Vertex;
    return options;
}

// Expects a centre already mapped and a radius already scaled. The cross arms are 2 on paper
// whatever the hole's size, so they reach beyond a small circle. Only the circle's handle is
// returned.
cad::Handle NewPartMapCircle(cad::Handle record, const f3dCircle& hole)
{
    const cad::Handle id = NewCircleWithXrec(record, hole.centre, hole.radius);
    NewPartMapLine(record, f3dLine(hole.centre - f3dPoint(2, 0, 0), hole.centre + f3dPoint(2, 0, 0)));
    NewPartMapLine(record, f3dLine(hole.centre - f3dPoint(0, 2, 0), hole.centre + f3dPoint(0, 2, 0)));
    return id;
}

namespace {

// Builds the plate's map, settles scale and origin, then draws the geometry and finally the title
// or notes.
void DrawPlate(CPlankPart* plate, int index, int pieceCount, const PLANK_MAP_OPT_STRU* options)
{
    if (!plate)
        return;
    // A working copy, since the title switches may be turned on further down without touching the
    // caller's options. Without options, the title parts are off and the corner marks on.
    PLANK_MAP_OPT_STRU opt = options ? *options : PLANK_MAP_OPT_STRU();
    CPlankPartMap map;
    // The scale is global and FitPlankMapIntoCard overwrites it for the plate it fits, so it is
    // set anew here; otherwise one plate's fitted scale would carry over to the next.
    g_PartMapScale = PartMapScaleDivisor();
    f3dPoint origin = GetPartMapCellOrigin(index);
    map.Create(plate);
    const PlankSizes sizes = SizesOf(plate);
    const cad::Handle record = GetModelSpaceRecord();
    cad::Handle style = 0;
    GetTowerTextStyle(style, "TOWER_TXT", g_sysSetPara.PartNoTextSize);
    // A card carries the part number; a drawing whose card cannot be made gets the title.
    const bool card = g_sysSetPara.CreatePartCard && FitPlankMapIntoCard(map, plate, pieceCount, record, origin);

    // The card fitting may have changed both g_PartMapScale and origin, and the outputs from here
    // on map with them. Moving any of them before the fitting would tear the drawing apart.
    if (g_sysSetPara.DimPlankCoord)
        OutputLabels(map, record, origin, style);
    OutputLines(map, record, origin, opt.bVertex != 0);
    OutputBendMarks(map, record, origin, plate->faceCount);
    OutputHoles(map, record, origin);
    OutputDimensions(map, record, origin, style);
    // The output steps leave their own layers current; this puts the title, and whatever is drawn
    // next, on layer 0.
    SetCurLayer("0");

    if (card)
        return;
    if (g_sysSetPara.CreatePartCard) {
        // The card that was to carry the part's number and sizes could not be made: the title
        // carries them all.
        opt.bPrjName = opt.bPrjCode = opt.bTaType = opt.bPartNo = opt.bMaterial = opt.bThick = opt.bGuige = 1;
        opt.bUnitWeight = opt.bSumWeight = 1;
    }
    // The title as high as an angle drawing's, whatever the drawing's scale.
    const double height = g_sysSetPara.PartNoTextSize;
    const f3dPoint anchor = Map(map.longEdgeMid, origin);
    // Style 0 writes the title, style 1 the note block; any other value writes neither.
    if (g_sysSetPara.PartMapStyle == 0 && !map.outlineDims.empty()) {
        // Along the longest edge the title ran through the outline sizes around the plate: with
        // them it stands level under the whole drawing.
        const f2dRect box = map.GetMapRect();
        // The lower side of the extents is at endPt.y, the same side RelativePoint measures from.
        const f3dPoint under = Map(f3dPoint((box.startPt.x + box.endPt.x) / 2, box.endPt.y, 0), origin);
        const int k = 10 / std::max(g_sysSetPara.PartMapScale, 1);
        // OutputStandardTitle lifts the text by the same k, so the drop of k + height + 1 leaves
        // height + 1. With k 10 and height 3 it goes 14 down and 10 up, which puts the base 4
        // below the extents and leaves 1 free above the text.
        OutputStandardTitle(plate, pieceCount, opt, sizes, record, under - f3dPoint(0, k + height + 1, 0), 0.0, style, height);
    } else if (g_sysSetPara.PartMapStyle == 0)
        OutputStandardTitle(plate, pieceCount, opt, sizes, record, anchor, map.longEdgeAngle, style, height);
    else if (g_sysSetPara.PartMapStyle == 1)
        OutputCustomerNotes(plate, pieceCount, sizes, record, anchor, style, height);
}

} // namespace

// The drawing, then its dimensions' texts and its texts kept clear of each other.
void DrawPlankPartMap(CPlankPart* plate, int index, int pieceCount, const PLANK_MAP_OPT_STRU* options)
{
    // Both values must be read before DrawPlate adds entities: they tell the two spreading calls
    // where this plate's own entities begin.
    const uint64_t generation = g_entSelSet.Generation();
    const size_t drawnBefore = size_t(g_entSelSet.Set().Length());
    DrawPlate(plate, index, pieceCount, options);
    SpreadNewPartMapDimensions(generation, drawnBefore);
    SpreadNewPartMapTexts(generation, drawnBefore);
}
