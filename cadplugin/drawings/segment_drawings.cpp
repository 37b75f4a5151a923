// The current segment and the segment drawings of the front and side faces.
#include "cadplugin/drawings/face_commands.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/cad/selection_helpers.h"
#include "cadplugin/drawings/face_dialogs.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/drawings/single_line.h"
#include "cadplugin/session/plugin_session.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/model/plugin_queries.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/tower/tower.h"
#include "platform/ui.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// The angles of a filter's result as angles: plain and combined angles (bent angles have none of
// their own lines).
void AsAngles(CTower& tower, CHandleList<CPart*>& parts, CHandleList<CJgPart*>& angles)
{
    for (CPart** p = parts.GetFirst(); p; p = parts.GetNext()) {
        CJgPart* jg = tower.Jg.FromHandle((*p)->handle);
        if (!jg)
            jg = tower.GroupJg.FromHandle((*p)->handle);
        if (jg)
            angles.Append(jg);
    }
}

// A segment number typed as text: 1 to the largest 16-bit number, else 0 (never wrapped).
int16_t SegmentNumber(const CString& text)
{
    const long n = std::strtol(text.Str().c_str(), nullptr, 10);
    return n >= 1 && n <= std::numeric_limits<int16_t>::max() ? int16_t(n) : 0;
}

} // namespace

void SelSegI()
{
    if (!ModelHasSegments(PluginTower())) {
        ShowMessage(NoSegmentsMessage(PluginTower()));
        return;
    }
    CPluginResourceScope resources;
    CSelSegIDlgRecord dialog;
    std::vector<int32_t> numbers;
    dialog.count = GetSegINoArray(PluginTower(), numbers);
    dialog.segNos = numbers;
    if (CurSegI == 0 && !numbers.empty())
        CurSegI = int16_t(numbers.front());
    dialog.chosen.Format("%d", unsigned(uint16_t(CurSegI)));
    RunDialog(dialog);
    const int16_t before = CurSegI;
    CurSegI = SegmentNumber(dialog.chosen);
    if (CurSegI == 0) {
        // The entry is refused and the current segment stays.
        ShowMessage(FormatText("输入了非法段号,当前段仍是第%d段", int(uint16_t(before))));
        CurSegI = before;
        return;
    }
    // A number the model has no part or node of would draw nothing later, and the drawing
    // commands would blame the data file: the segment stays as it was, and the user is told
    // which segments there are.
    if (std::find(numbers.begin(), numbers.end(), int32_t(CurSegI)) == numbers.end()) {
        std::string known;
        for (int32_t n : numbers)
            known.append(known.empty() ? "" : ",").append(std::to_string(n));
        ShowMessage(FormatText("模型中没有第%d段,当前段仍是第%d段(模型中的段号: %s)", int(CurSegI),
                               int(uint16_t(before)), known.c_str()));
        CurSegI = before;
    }
}

bool RunSegDrawing(bool front, bool structure, const SegDrawer& draw)
{
    CTower& tower = PluginTower();
    const char* pattern = front ? "??Q,??1,??2" : "??Y,??1,??3";
    CHandleList<CPart*> parts;
    CHandleList<CJgPart*> angles;
    CHandleList<CNode*> nodes;
    tower.FilterJgByCondition(parts, { "角钢", "<与", "图层", pattern, "分段号", int32_t(CurSegI), "与>", "结束" });
    AsAngles(tower, parts, angles);
    tower.FilterNodeByCondition(nodes, { "节点", "<与", "图层", pattern, "分段号", int32_t(CurSegI), "与>", "结束" });
    SCOPE_STRU scope;
    GetNodeListScope(nodes, scope);
    f3dPoint centre((scope.fMinX + scope.fMaxX) / 2, (scope.fMinY + scope.fMaxY) / 2, (scope.fMinZ + scope.fMaxZ) / 2);
    if (angles.GetNodeNum() == 0) {
        // Nothing to draw the face of: the user is told why, the way the bills tell it.
        ShowMessage(NoAnglesMessage(tower, CurSegI));
        return false;
    }
    UCS_STRU ucs;
    if (front)
        GetFrontFaceUcs(ucs, angles);
    else
        GetSideFaceUcs(ucs, angles);
    {
        CPluginResourceScope resources;
        CWorkFaceNormDlgRecord dialog;
        dialog.norm = ucs.axis_z;
        if (RunDialog(dialog) != IDOK)
            return false;
        if (!dialog.defaultNorm) {
            ucs.axis_z = dialog.norm;
            ucs.axis_y = f3dPoint(0, 0, -1);
            ucs.axis_x = cross_prod(ucs.axis_y, ucs.axis_z);
            ucs.axis_y = cross_prod(ucs.axis_z, ucs.axis_x);
            normalize(ucs.axis_x);
            normalize(ucs.axis_y);
            normalize(ucs.axis_z);
        }
    }
    for (CJgPart** p = angles.GetFirst(); p; p = angles.GetNext())
        DrawLegCode(**p) = 0;
    for (CNode** p = nodes.GetFirst(); p; p = nodes.GetNext())
        DrawLegCode(**p) = 0;
    const double scale = structure ? g_sysSetPara.StruMapScale : g_sysSetPara.SingleLineScale;
    g_entSelSet.Reset();
    draw(angles, nodes, ucs, front ? 0 : 1, scale);
    coord_trans(centre, ucs, 0);
    double base[3] = { centre.x / scale, centre.y / scale, 0.0 };
    DragSelSet(base, "输入插入点");
    if (structure) {
        LastFaceUcs = ucs;
        cad::Ed().Command({ std::string("RE") });
    }
    return true;
}

namespace {

void DrawSegLines(CHandleList<CJgPart*>& angles, CHandleList<CNode*>& nodes, const UCS_STRU& ucs, int, double scale)
{
    DrawSingleLineMap(angles, nodes, ucs, scale, false);
    cad::Ed().Command({ std::string("zoom"), std::string("e") });
}

} // namespace

void FrontSegLine() { RunSegDrawing(true, false, DrawSegLines); }
void SideSegLine() { RunSegDrawing(false, false, DrawSegLines); }
