// The angle structure drawing: the face-on leg and the section at a node.
#include "cadplugin/drawings/jg_stru.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/cad/text_boxes.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/drawings/plank_stru.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A ridge shorter than this (mm) has no direction to draw along.
constexpr double kShortestRidge = 1e-6;
// A bolt whose axis makes |cos| of at least this with the drawn leg's normal sits on that leg.
constexpr double kOnLegCos = 0.707;
// How far the gauge line runs past each end of the ridge (mm).
constexpr double kGaugeOverrun = 30.0;

JgZhunJu LibraryGauges(double width)
{
    JgZhunJu zj {};
    GetJgZhunJu(zj, width);
    return zj;
}

// The unit direction of a ridge that DrawJg found long enough.
f3dPoint RidgeDirection(const CJgPart& jg)
{
    f3dPoint a = jg.GetEndPos() - jg.GetStartPos();
    normalize(a);
    return a;
}

double DrawnThickness(const CJgPart& jg)
{
    const double t = jg.GetThick();
    return t > g_sysSetPara.MinWingThick ? t : g_sysSetPara.MinWingThick;
}

void Stopped(const CJgPart& jg, const char* why)
{
    CString text;
    text.Format("0X%X角钢%s,未绘制其结构图!", unsigned(jg.handle), why);
    ShowMessage(text);
}

// The bolts of the angle into the drawing's bolt list, judged against the drawn leg's normal, with
// the pad plates of the bolts seen end-on for the first time.
void RegisterBolts(cad::Handle record, CJgPart& jg, const UCS_STRU& ucs, double scale, const f3dPoint& legNorm)
{
    if (jg.GetLsRefList())
        DrawJgLsRefs(record, *jg.GetLsRefList(), ucs, scale, false, &legNorm);
}

// The gauge lines of the bolts on the drawn leg that sit off the leg's gauges, with dimensions.
void DrawSpecialGauges(cad::Handle record, CJgPart& jg, const UCS_STRU& ucs, double scale, const f3dPoint& legNorm,
                       int legGauge)
{
    if (!g_sysSetPara.DimSpecialJgZhunJu || !jg.GetLsRefList())
        return;
    CJgStruDrawing drawing(&jg);
    for (CLsRef* ref = jg.GetFirstLsRef(); ref; ref = jg.GetNextLsRef()) {
        CLsPart* bolt = ref->GetLsPtr();
        if (!bolt)
            throw CPtrException("指针遭遇失败");
        if (bolt->footNail)
            continue;
        if (std::fabs(bolt->GetWorkNorm() * legNorm) >= kOnLegCos)
            drawing.AppendLsAxisLine(*ref);
    }
    const JgZhunJu zj = LibraryGauges(jg.GetWidth());
    const int libGauges[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
    SetCurLayer("DIMLINE");
    // DrawJgAxisLine takes the collected lines into world coordinates itself.
    DrawJgAxisLine(record, ucs, scale, drawing, libGauges, legGauge, jg.useOwnGauge != 0);
    drawing.EmptyAxisLines();
}

// A joint's wrap angle is short: a gauge dimension put across it from its bolts fell on its own
// outline. Its gauge dimensions stand beyond the lines it was drawn with (its outline, gauge lines
// and the pads under its bolts), the entities the selection set gained since it held `from`, and
// clear of the texts drawn before them: a joint between two leg sizes gives its wrap angle two
// gauges ("72" and "62"), which would otherwise both take the first place beyond the outline.
void PutGaugeDimsBeyondSplice(uint64_t generation, size_t from)
{
    const std::vector<cad::Handle>& items = g_entSelSet.Set().Items();
    const size_t start = g_entSelSet.Generation() == generation ? std::min(from, items.size()) : 0;
    cad::Database& db = GetCurDatabase();
    std::vector<DRAWN_SEGMENT> lines;
    std::vector<cad::Handle> dims;
    std::vector<TEXT_RECT> texts;
    for (size_t i = 0; i < items.size(); ++i) {
        const auto* dim = db.GetAs<cad::Dimension>(items[i]);
        if (i >= start && dim) {
            dims.push_back(items[i]);
        } else if (dim) {
            for (const TEXT_RECT& rect : DimensionTextRects(db, *dim))
                texts.push_back(rect);
        } else if (const auto* text = db.GetAs<cad::Text>(items[i])) {
            texts.push_back(TextRectOf(*text));
        } else if (const auto* mtext = db.GetAs<cad::MText>(items[i])) {
            texts.push_back(MTextRectOf(*mtext));
        } else if (const auto* line = db.GetAs<cad::Line>(items[i]); line && i >= start) {
            lines.push_back({ line->start, line->end });
        }
    }
    for (cad::Handle handle : dims) {
        // No place clear of both: clear of the splice's lines at least.
        if (!PutDimensionBeyond(db, handle, lines, texts))
            PutDimensionBeyond(db, handle, lines);
        if (const auto* dim = db.GetAs<cad::Dimension>(handle))
            for (const TEXT_RECT& rect : DimensionTextRects(db, *dim))
                texts.push_back(rect);
    }
}

// The face-on leg (0 X, 1 Y). farLeg: seen from the inner side, the thickness edge is solid.
int DrawLeg(cad::Handle record, CJgPart& jg, const UCS_STRU& ucs, double scale, int leg, bool farLeg)
{
    const f3dPoint start = jg.GetStartPos(), end = jg.GetEndPos();
    const f3dPoint a = RidgeDirection(jg);
    const bool xLeg = leg == 0;
    const f3dPoint n = xLeg ? jg.GetWingNormX() : jg.GetWingNormY();
    const f3dPoint v = xLeg ? jg.GetWingVecX() : jg.GetWingVecY();
    const double W = jg.GetWidth(), T = DrawnThickness(jg);
    const int g = jg.useOwnGauge ? (xLeg ? jg.gaugeX[0] : jg.gaugeY[0]) : LibraryGauges(W).g;
    const bool facing = !farLeg && n * ucs.axis_z > 0;

    const f3dPoint S = start - a * jg.startOddment, E = end + a * jg.endOddment;
    const f3dPoint SW = S + v * W, EW = E + v * W, ST = S + v * T, ET = E + v * T;
    const double startRun = jg.startOddment > 0 ? jg.startOddment + kGaugeOverrun : kGaugeOverrun;
    const double endRun = jg.endOddment > 0 ? jg.endOddment + kGaugeOverrun : kGaugeOverrun;
    const f3dPoint GS = start + v * g - a * startRun, GE = end + v * g + a * endRun;

    auto d = [&](const f3dPoint& p) { return ToDrawing(p, ucs, scale); };
    const f3dPoint s = d(S), e = d(E), sw = d(SW), ew = d(EW), st = d(ST), et = d(ET), gs = d(GS), ge = d(GE);
    const uint64_t generation = g_entSelSet.Generation();
    const size_t drawnBefore = size_t(g_entSelSet.Set().Length());

    SplitOutlineByRegion(record, { s, e, ew, sw }, "DASHLINE2");
    SetCurLayer("OUTLINE");
    NewLineWithXrec(record, sw, ew);
    NewLineWithXrec(record, s, e);
    NewLineWithXrec(record, sw, s);
    NewLineWithXrec(record, ew, e);
    // Exactly one line carries the angle's tag: the thickness edge of a joint wrap angle, the
    // gauge line of every other.
    const bool wrap = jg.classFlags & JG_CLASS_WRAP;
    SetCurLayer(facing ? "DASHLINE" : "SINGLELINE");
    NewLineWithXrec(record, st, et, wrap ? jg.handle : 0, 1);
    SetCurLayer((jg.classFlags & JG_CLASS_SON) ? "AXISLINE2" : "AXISLINE");
    NewLineWithXrec(record, gs, ge, wrap ? 0 : jg.handle, 1);

    RegisterBolts(record, jg, ucs, scale, n);
    DrawSpecialGauges(record, jg, ucs, scale, n, g);
    if (wrap)
        PutGaugeDimsBeyondSplice(generation, drawnBefore);
    return 1;
}

// The L-shaped section of the angle where it crosses the drawing plane at the node.
int DrawSection(cad::Handle record, CJgPart& jg, CNode& node, const UCS_STRU& ucs, double scale)
{
    const f3dPoint start = jg.GetStartPos(), end = jg.GetEndPos();
    const f3dPoint a = RidgeDirection(jg);
    const double W = jg.GetWidth(), T = DrawnThickness(jg);
    const f3dPoint nX = jg.GetWingNormX(), nY = jg.GetWingNormY();
    const f3dPoint vX = jg.GetWingVecX(), vY = jg.GetWingVecY();
    const int libG = LibraryGauges(W).g;
    const double gX = jg.useOwnGauge ? jg.gaugeX[0] : libG, gY = jg.useOwnGauge ? jg.gaugeY[0] : libG;

    const f3dPoint P0 = jg.GetDatumPosBer(&node);
    f3dPoint R;
    SnapPerp(&R, start, end, P0, nullptr);
    f3dPoint XT = R + vX * W, YT = R + vY * W;
    f3dPoint XI = XT - nX * T, YI = YT - nY * T;
    for (f3dPoint* p : { &XT, &YT, &XI, &YI }) {
        f3dPoint onPlane;
        if (Int3dlf(&onPlane, *p, a, P0, ucs.axis_z) != 1) {
            Stopped(jg, "截面与绘图面无交点");
            return 0;
        }
        *p = onPlane;
    }
    auto d = [&](const f3dPoint& p) { return ToDrawing(p, ucs, scale); };
    const f3dPoint r = d(R), xt = d(XT), yt = d(YT), xi = d(XI), yi = d(YI);
    f3dPoint c;
    if (Int3dpl(f3dLine(xi, r + (xi - xt)), f3dLine(yi, r + (yi - yt)), c) != 1) {
        Stopped(jg, "截面内角点无法求出");
        return 0;
    }
    SetCurLayer("OUTLINE");
    NewLineWithXrec(record, r, xt);
    NewLineWithXrec(record, r, yt);
    NewLineWithXrec(record, xi, xt);
    NewLineWithXrec(record, yi, yt);
    NewLineWithXrec(record, xi, c);
    NewLineWithXrec(record, yi, c);
    // Gauge marks across each leg, twice the drawn thickness to each side.
    const f3dPoint gx = r + (xt - r) * (gX / W), gy = r + (yt - r) * (gY / W);
    const f3dPoint acrossX = (xt - xi) * 2.0, acrossY = (yt - yi) * 2.0;
    SetCurLayer((jg.classFlags & JG_CLASS_SON) ? "AXISLINE2" : "AXISLINE");
    NewLineWithXrec(record, gx + acrossX, gx - acrossX, jg.handle, 1);
    NewLineWithXrec(record, gy + acrossY, gy - acrossY);
    return 1;
}

int DrawJg(cad::Handle record, CJgPart* jg, UCS_STRU& ucs, double scale, bool farLeg)
{
    if (!jg)
        return 0;
    normalize(ucs.axis_z);
    if (!StruScaleValid(scale))
        return 0;
    if ((jg->GetEndPos() - jg->GetStartPos()).mod() < kShortestRidge) {
        Stopped(*jg, "长度为零");
        return 0;
    }
    const int leg = StruDrawLeg(*jg, ucs.axis_z);
    if (leg >= 0)
        return DrawLeg(record, *jg, ucs, scale, leg, farLeg);
    CNode* node = PluginTower().Node.FromHandle(uint32_t(std::abs(DrawLegCode(*jg))));
    return node ? DrawSection(record, *jg, *node, ucs, scale) : 0;
}

} // namespace

int StruDrawLeg(CJgPart& jg, const f3dPoint& drawZ)
{
    const int code = DrawLegCode(jg);
    if (code == 1)
        return 0;
    if (code == 2)
        return 1;
    if (code >= 32 || code <= -32)
        return -1;
    int leg = 0;
    JudgeWorkWing(&jg, drawZ, &leg);
    return leg;
}

bool StruScaleValid(double scale)
{
    if (scale > 0 && std::isfinite(scale))
        return true;
    ShowMessage("绘图比例必须大于零,不能绘制结构图!");
    return false;
}

int DrawJgStru(cad::Handle record, CJgPart* jg, UCS_STRU& ucs, double scale) { return DrawJg(record, jg, ucs, scale, false); }

int DrawFarJgStru(cad::Handle record, CJgPart* jg, UCS_STRU& ucs, double scale) { return DrawJg(record, jg, ucs, scale, true); }
