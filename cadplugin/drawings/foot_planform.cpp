// The foot-plate planform command and the plan of a foot.
#include "cadplugin/drawings/foot_planform.h"

#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/foot_dialogs.h"
#include "cadplugin/drawings/stru_ls_list.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/import_vek.h"
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/footplank.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace {

// A plate lies in the foot's plane when its normal is this close to the foot's.
constexpr double kInFootPlane = 0.97;
// The centre cross of a plate without bolts is sized as for an M20 bolt in its hole.
constexpr double kCrossHoleWithoutBolts = 21.5;
constexpr double kCrossPerHole = 5.0;

// A world point in plan drawing units: into the foot's system, flattened, divided by the scale.
f3dPoint ToPlan(f3dPoint p, const CFootPlank& foot, double scale)
{
    coord_trans(p, foot.ucs, 0);
    return f3dPoint(p.x / scale, p.y / scale, 0);
}

f3dPoint VertexToWorld(CPlankPart& plate, const f3dPoint& v)
{
    f3dPoint p = plate.UnSpreadPoint(v);
    coord_trans(p, plate.ucs, 1);
    return p;
}

// A plate lying on the foot's plane: its outline (the closing edge tagged), bolt holes and centre cross.
void DrawFlatPlate(cad::Handle record, CPlankPart& plate, const CFootPlank& foot, double scale)
{
    const int count = plate.vertexList.GetNodeNum();
    std::vector<f3dPoint> outline;
    double perimeter = 0.0;
    for (int i = 0; i < count; ++i)
        outline.push_back(ToPlan(VertexToWorld(plate, *plate.vertexList.GetByIndex(i)), foot, scale));
    for (int i = 0; i < count; ++i)
        perimeter += (outline[size_t((i + 1) % count)] - outline[size_t(i)]).mod();
    if (!(perimeter > 1e-9)) {
        CString text;
        text.Format("板0X%X的轮廓周长为零,不能绘制!", plate.handle);
        ShowMessage(text);
        return;
    }
    SetCurLayer("OUTLINE");
    for (int i = 0; i + 1 < count; ++i)
        NewLineWithXrec(record, outline[size_t(i)], outline[size_t(i + 1)]);
    NewLineWithXrec(record, outline.back(), outline.front(), plate.handle, 3);

    SetCurLayer("LSLINE");
    double hole = kCrossHoleWithoutBolts;
    if (plate.lsRefList)
        for (CLsRef& ref : *plate.lsRefList) {
            const CLsPart* bolt = ref.pLs;
            if (!bolt)
                throw CPtrException();
            hole = bolt->diameter + bolt->holeDIncrement;
            NewCircleWithXrec(record, ToPlan(bolt->basePos, foot, scale), hole / 2.0 / scale);
        }
    SetCurLayer("AXISLINE");
    const double v = kCrossPerHole / scale * hole;
    NewLineWithXrec(record, f3dPoint(-v, 0), f3dPoint(v, 0));
    NewLineWithXrec(record, f3dPoint(0, -v), f3dPoint(0, v));
}

// A rib standing on the foot's plane: the strip where it meets the plane, as wide as the rib's
// thickness measured in that plane.
void DrawRibFootprint(cad::Handle record, CPlankPart& plate, const CFootPlank& foot, double scale)
{
    f3dPoint at, dir;
    if (Int3d2f(&at, &dir, plate.ucs.origin, plate.ucs.axis_z, foot.ucs.origin, foot.ucs.axis_z) != 1)
        return;
    coord_trans(at, foot.ucs, 0);
    vector_trans(dir, foot.ucs, 0);
    at.z = dir.z = 0;
    normalize(dir);
    double low = 100000.0, high = -100000.0;
    for (int i = 0; i < plate.vertexList.GetNodeNum(); ++i) {
        f3dPoint p = VertexToWorld(plate, *plate.vertexList.GetByIndex(i));
        coord_trans(p, foot.ucs, 0);
        if (std::fabs(p.z) > plate.thick)
            continue;
        p.z = 0;
        const double s = (p - at) * dir;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    if (low > high)
        return; // no vertex near the plane: the rib does not stand on it
    f3dPoint normal = plate.ucs.axis_z;
    vector_trans(normal, foot.ucs, 0);
    normal.z = 0;
    normalize(normal);
    const double sine = cross_prod(plate.ucs.axis_z, foot.ucs.axis_z).mod();
    const f3dPoint across = normal * (plate.thick / sine);
    const f3dPoint e1 = at + dir * low, e2 = at + dir * high;
    const f3dPoint f1 = e1 + across, f2 = e2 + across;
    auto plan = [scale](const f3dPoint& p) { return f3dPoint(p.x / scale, p.y / scale, 0); };
    SetCurLayer("OUTLINE");
    NewLineWithXrec(record, plan(e1), plan(e2), plate.handle, 3);
    NewLineWithXrec(record, plan(f1), plan(f2));
    NewLineWithXrec(record, plan(e1), plan(f1));
    NewLineWithXrec(record, plan(e2), plan(f2));
}

// The angles a base-angle handle stands for: a plain angle itself, a combined angle its sub-angles
// (two, or four for a cross). Bent angles and missing ones give none.
std::vector<CJgPart*> BaseAngles(CTower& tower, uint32_t handle)
{
    std::vector<CJgPart*> out;
    if (CGroupJgPart* group = tower.GroupJg.FromHandle(handle)) {
        const int n = group->groupStyle == GROUP_JG_CROSS ? 4 : 2;
        for (int i = 0; i < n; ++i)
            if (CJgPart* son = tower.Jg.FromHandle(group->sonJgHandle[i]))
                out.push_back(son);
    } else if (CJgPart* jg = tower.Jg.FromHandle(handle))
        out.push_back(jg);
    return out;
}

// The angle's section at its ridge start: the L of its two legs, six corners in world coordinates.
bool AngleSection(CJgPart& jg, f3dPoint corners[6])
{
    const double w = jg.GetWidth(), t = jg.GetThick();
    const f3dPoint s = jg.GetStartPos(), vx = jg.GetWingVecX(), vy = jg.GetWingVecY();
    const f3dPoint nx = jg.normX, ny = jg.normY;
    const double cosX = -(vy * nx), cosY = -(vx * ny);
    if (w <= 0 || t <= 0 || std::fabs(cosX) < 1e-6 || std::fabs(cosY) < 1e-6)
        return false;
    corners[0] = s;
    corners[1] = s + vy * w;
    corners[2] = s + vy * w - ny * t;
    corners[3] = s + vx * (t / cosY) + vy * (t / cosX);
    corners[4] = s + vx * w - nx * t;
    corners[5] = s + vx * w;
    return true;
}

void DrawBaseAngle(cad::Handle record, CJgPart& jg, const CFootPlank& foot, double scale)
{
    const bool fromStart = jg.startNode && jg.startNode->handle == foot.baseNodeHandle;
    const f3dPoint d = fromStart ? jg.GetEndPos() - jg.GetStartPos() : jg.GetStartPos() - jg.GetEndPos();
    f3dPoint corners[6];
    if (!AngleSection(jg, corners))
        return;
    f3dPoint drawn[6];
    for (int i = 0; i < 6; ++i) {
        f3dPoint onPlane;
        if (Int3dlf(&onPlane, corners[i], d, foot.ucs.origin, foot.ucs.axis_z) != 1)
            return;
        drawn[i] = ToPlan(onPlane, foot, scale);
    }
    SetCurLayer(d * foot.ucs.axis_z > 0 ? "OUTLINE" : "DASHLINE");
    for (int i = 0; i < 6; ++i)
        NewLineWithXrec(record, drawn[i], drawn[(i + 1) % 6]);
}

// The hexadecimal handle as "%X" reads it (a leading "0X" is taken); 0 when none is there.
uint32_t ReadHexHandle(const CString& text)
{
    unsigned value = 0;
    return std::sscanf(text.Str().c_str(), "%X", &value) == 1 ? value : 0;
}

} // namespace

void DrawFootPlan(cad::Handle record, CFootPlank& foot, double scale)
{
    CTower& tower = PluginTower();
    for (CPlankPart* plate = foot.GetFirstPlank(); plate; plate = foot.GetNextPlank()) {
        if (plate->vertexList.GetNodeNum() == 0)
            continue;
        if (std::fabs(plate->ucs.axis_z * foot.ucs.axis_z) > kInFootPlane)
            DrawFlatPlate(record, *plate, foot, scale);
        else
            DrawRibFootprint(record, *plate, foot, scale);
    }
    for (uint32_t handle : { foot.baseJgHandle, foot.secondJgHandle })
        for (CJgPart* jg : BaseAngles(tower, handle))
            DrawBaseAngle(record, *jg, foot, scale);
}

void DrawFootPlanform()
{
    // One dialog for the plug-in's life: its last entries are the next defaults.
    static CDrawFootPlankDlgRecord dialog;
    {
        CPluginResourceScope resources;
        if (RunDialog(dialog) != IDOK)
            return;
    }
    CFootPlank* foot = PluginTower().Foot.FromHandle(ReadHexHandle(dialog.handle));
    if (!foot) {
        ShowMessage("找不到指定句柄的底脚板！");
        return;
    }
    if (dialog.scale == 0) {
        ShowMessage("绘图比例不能为零!");
        return;
    }
    if (dialog.scale < 0) {
        // A negative scale drew the plate mirrored through the origin, its holes with negative
        // radii.
        ShowMessage(FormatText("绘图比例1:%d不合理,比例必须是正数!", int(dialog.scale)));
        return;
    }
    const double scale = dialog.scale;
    ClearStruLsList();
    g_entSelSet.Reset();
    const cad::Handle record = GetModelSpaceRecord();
    if (dialog.view == 4)
        DrawFootPlan(record, *foot, scale);
    else
        DrawFootElevation(record, *foot, dialog.view, scale);
    DragFromOriginAndRegen();
}
