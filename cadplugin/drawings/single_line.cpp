// The single-line drawing.
#include "cadplugin/drawings/single_line.h"

#include "cadhost/sdk/cad_host.h"
#include "cadplugin/cad/cad_access.h"
#include "cadplugin/drawings/face_ucs.h"
#include "cadplugin/model/import_vek.h"
#include "cadplugin/settings/sys_set_para.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/library/library_lookup.h"
#include "model/tower/tower.h"

#include <cmath>
#include <memory>
#include <set>

namespace {

// A joint's wrap angle is no member of the face: it stood as a short stray line beside the leg
// it splices. The joint itself is marked by its joint line.
bool Skipped(const CJgPart& jg)
{
    // Hidden and wrap are tested as bits, so either one skips the angle whatever else is set.
    // Split must be the whole flag word: a split angle that also carries the group bit is still
    // drawn.
    return jg.isVirtual || (jg.classFlags & (JG_CLASS_HIDDEN | JG_CLASS_WRAP)) || jg.classFlags == JG_CLASS_SPLIT;
}

int LegGauge(const CJgPart& jg, bool xLeg)
{
    if (jg.useOwnGauge)
        return xLeg ? jg.gaugeX[0] : jg.gaugeY[0];
    // Without a gauge of its own the angle takes the one looked up by leg width, the same for both
    // legs.
    JgZhunJu zj {};
    GetJgZhunJu(zj, jg.GetWidth());
    return zj.g;
}

// The ends of the angle's line in model coordinates.
void AngleLine(CJgPart& jg, const UCS_STRU& ucs, bool nodeToNode, f3dPoint& a, f3dPoint& b)
{
    // Each end falls back by itself: an angle with only a start node runs from that node to its
    // own end position.
    if (nodeToNode) {
        a = jg.startNode ? jg.startNode->pos : jg.GetStartPos();
        b = jg.endNode ? jg.endNode->pos : jg.GetEndPos();
        return;
    }
    const bool group = jg.classFlags & JG_CLASS_GROUP;
    // Combined angles of any style but T are drawn between their own end positions, with no gauge
    // shift.
    if (group && static_cast<CGroupJgPart&>(jg).groupStyle != GROUP_JG_T) {
        a = jg.GetStartPos();
        b = jg.GetEndPos();
        return;
    }
    const int code = DrawLegCode(jg);
    bool xLeg = code == 1;
    // With code 0 the leg whose normal lies closer to the view axis is drawn: parts of 0.9 for x
    // and 0.1 for y choose the x leg. A tie goes to the y leg, as does any code other than 0 and
    // 1.
    if (code == 0)
        xLeg = std::fabs(jg.GetWingNormY() * ucs.axis_z) < std::fabs(jg.GetWingNormX() * ucs.axis_z);
    a = jg.startNode ? jg.GetDatumPosBer(jg.startNode) : jg.GetStartPos();
    b = jg.endNode ? jg.GetDatumPosBer(jg.endNode) : jg.GetEndPos();
    if (!xLeg && group)
        return;
    // Both ends move by the same vector, so the gauge line stays parallel to the line between the
    // datum points.
    const f3dPoint v = xLeg ? jg.GetWingVecX() : jg.GetWingVecY();
    const double g = LegGauge(jg, xLeg);
    a += v * g;
    b += v * g;
}

} // namespace

void DrawSingleLineMap(CHandleList<CJgPart*>& angles, CHandleList<CNode*>& nodes, UCS_STRU ucs, double scale,
                       bool nodeToNode)
{
    InitDrawingLayers();
    cad::Editor& ed = cad::Ed();
    ed.Command({ std::string("layer"), std::string("s"), std::string("SINGLELINE"), std::string("") });
    ed.Command({ std::string("PDMODE"), std::string("0") });
    const cad::Handle record = GetModelSpaceRecord();
    // The drawn marks of this call: one point per node, at the first line drawn to it.
    std::set<uint32_t> drawn;
    for (CJgPart** p = angles.GetFirst(); p; p = angles.GetNext()) {
        CJgPart& jg = **p;
        if (Skipped(jg))
            continue;
        f3dPoint a, b;
        AngleLine(jg, ucs, nodeToNode, a, b);
        a = ToDrawing(a, ucs, scale);
        b = ToDrawing(b, ucs, scale);
        NewLineWithXrec(record, a, b, jg.handle, 0);
        // The insert succeeds only for a handle not yet seen, so a node shared by several angles
        // gets one point. It sits on this line's end, which off nodeToNode may be away from the
        // node itself.
        if (jg.startNode && drawn.insert(jg.startNode->handle).second)
            NewPointWithXrec(record, a, jg.startNode->handle);
        if (jg.endNode && drawn.insert(jg.endNode->handle).second)
            NewPointWithXrec(record, b, jg.endNode->handle);
    }
    for (CNode** p = nodes.GetFirst(); p; p = nodes.GetNext()) {
        f3dLine line;
        // The joint line comes back unscaled, so it is divided here: at scale 50 its 400 units
        // become 8. The scale must not be zero.
        if (GetJointSingleLine(line, **p, ucs))
            NewLineWithXrec(record, line.startPt * (1 / scale), line.endPt * (1 / scale));
    }
    ed.Command({ std::string("PDMODE"), std::string("1") });
}

bool GetJointSingleLine(f3dLine& line, CNode& node, const UCS_STRU& ucs)
{
    CTower& tower = PluginTower();
    CJoint* joint = tower.Joint.FromHandle(node.GetCurModuleRec()->jointHandle);
    if (!joint)
        return false;
    // With unit axes, 0.4 is the cosine of about 66 degrees: a joint whose z axis is nearer than
    // that to the view axis, either way round, gets no line.
    if (std::fabs(joint->ucs.axis_z * ucs.axis_z) > 0.4)
        return false;
    CRodPart* rod = tower.FromRodHandle(joint->baseJgHandle1);
    // Bent rods are turned away before the cast below, which treats the rod as a plain angle.
    if (!rod || (rod->classFlags & JG_CLASS_BENT))
        return false;
    CJgPart& base = *static_cast<CJgPart*>(rod);
    if (!base.startNode || !base.endNode)
        return false;
    f3dPoint d = base.endNode->pos - base.startNode->pos;
    normalize(d);
    const f3dPoint p = base.GetDatumPosBer(&node);
    f3dPoint start = p + d * 200.0, end = p - d * 200.0;
    const f3dPoint nx = base.GetWingNormX(), ny = base.GetWingNormY();
    // The normal with the smaller signed part along the view axis is taken, x on a tie. Signs
    // count here, unlike in AngleLine: parts of -1 for x and 0 for y choose x.
    const f3dPoint n = (ny * ucs.axis_z) >= (nx * ucs.axis_z) ? nx : ny;
    start += n * double(g_sysSetPara.SingleLineOffset);
    end += n * double(g_sysSetPara.SingleLineOffset);
    coord_trans(start, ucs, 0);
    coord_trans(end, ucs, 0);
    // The depth is dropped after the change to drawing axes, so the line lies flat; the caller's
    // line is written only on success.
    start.z = end.z = 0;
    line.startPt = start;
    line.endPt = end;
    return true;
}
