// CDatumPoint: the position of a datum point by its style, from angles, nodes, datum lines and planes.
#include "model/parts/datum/datumitems.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/tolerances.h"
#include "model/parts/calc_guard.h"
#include "model/parts/datum/datum_lookup.h"
#include "model/tower/tower.h"
#include "platform/codepage.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

using namespace vek::datum;

namespace {

// The datum angle; a bent angle counts by its segment at `near`, else its first segment (its last
// with `last`).
CJgPart* RequireJg(CTower* tower, uint32_t h, const f3dPoint* near = nullptr, bool last = false)
{
    if (CJgPart* jg = FindRodAsJg(tower, h, near, last))
        return jg;
    throw CPtrException();
}

// The datum point of a node on an angle's ridge line. While the angle class lacks its own
// datum-point design, an end node gives its ridge end point and any other node the foot of its
// position on the ridge line.
template <class Jg> f3dPoint NodeRidgePoint(Jg& jg, CNode* node)
{
    if constexpr (requires { jg.GetDatumPosBer(node); }) {
        return jg.GetDatumPosBer(node);
    } else {
        if (node == jg.startNode)
            return jg.GetStartPos();
        if (node == jg.endNode)
            return jg.GetEndPos();
        f3dPoint foot;
        SnapPerp(&foot, jg.GetStartPos(), jg.GetEndPos(), node->pos, nullptr);
        return foot;
    }
}

// Unit direction along the angle in which the length offset is measured: start towards end for
// direction 0, end towards start otherwise. `from` is the end the offset starts from.
f3dPoint AlongJg(CJgPart& jg, int16_t direction, f3dPoint* from)
{
    f3dPoint start = jg.GetStartPos();
    f3dPoint end = jg.GetEndPos();
    if (direction != 0) {
        if (from)
            *from = end;
        return (start - end).normalized();
    }
    if (from)
        *from = start;
    return (end - start).normalized();
}

// Leg direction and leg normal of the leg that the point is offset on.
void LegOffsets(CJgPart& jg, int16_t offsetWing, f3dPoint& wingVec, f3dPoint& wingNorm)
{
    if (offsetWing == 0) {
        wingVec = jg.GetWingVecX();
        wingNorm = jg.GetWingNormX();
    } else {
        wingVec = jg.GetWingVecY();
        wingNorm = jg.GetWingNormY();
    }
}

// The unit axis of a coordinate when the vector has a component above 1e-9 on it; false otherwise
// (also for an axis code outside 0 to 2).
bool AxisMeets(int16_t axis, const f3dPoint& v, f3dPoint& axisDir)
{
    switch (axis) {
    case 0:
        axisDir = f3dPoint(1, 0, 0);
        return std::fabs(v.x) > EPS;
    case 1:
        axisDir = f3dPoint(0, 1, 0);
        return std::fabs(v.y) > EPS;
    case 2:
        axisDir = f3dPoint(0, 0, 1);
        return std::fabs(v.z) > EPS;
    default:
        return false;
    }
}

} // namespace

const char* DatumPosStyleText(int style)
{
    static const char* const texts[] = { "手动输入", "角钢楞点定位点", "角钢节点定位点", "基准线空间交点",
        "基准线上轴向坐标不变点", "基准面上指定轴向点" };
    return style >= 0 && style < 6 ? texts[style] : nullptr;
}

int SetDatumDescription(CString& description, const char* text)
{
    std::string cut;
    try {
        cut = CutToCp936Bytes(text ? text : "", kDatumDescriptionBytes - 1);
    } catch (const CodePageError&) {
        return 0;
    }
    description = CString(cut);
    return 1;
}

int CDatumPoint::UpdatePos()
{
    // A point asked for again while it is computed throws to the frame below, which computes it.
    CCalcGuard guard(this);
    try {
        return CalPos();
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return 0;
    } catch (const CCycleFound& cycle) {
        if (cycle.part != this)
            throw;
        ShowMessage(FormatText("0X%X基准点的定义依赖自身,构成循环引用,位置未更新!", handle));
        return 0;
    }
}

// Every lookup comes before the first change of `pos`, so a missing object leaves it as it was.
int CDatumPoint::CalPos()
{
    CTower* tower = CTower::GetCurTower();
    switch (datum_pos_style) {
    case DATUM_POS_JG_BER:
    case DATUM_POS_JG_NODE: {
        CNode* node = nullptr;
        if (datum_pos_style == DATUM_POS_JG_NODE) {
            node = FindNode(tower, hDatumNode);
            if (!node)
                throw CPtrException();
        }
        // A ridge end of a bent angle is that of its first segment, or of its last for the end.
        CJgPart* jg = RequireJg(tower, hDatumRod, node ? &node->pos : nullptr, direction != 0);
        f3dPoint base;
        f3dPoint e = AlongJg(*jg, direction, &base);
        if (node)
            base = NodeRidgePoint(*jg, node);
        f3dPoint wingVec, wingNorm;
        LegOffsets(*jg, offset_wing, wingVec, wingNorm);
        SetCoords(*this, pos, base + e * len_offset + wingVec * wing_offset + wingNorm * normal_offset);
        return 1;
    }
    case DATUM_POS_LINE_CROSS: {
        CDatumLine* line1 = FindLine(tower, hDatumLine1);
        CDatumLine* line2 = FindLine(tower, hDatumLine2);
        if (!line1 || !line2)
            throw CPtrException();
        line1->UpdateLine();
        line2->UpdateLine();
        // Skew lines are flattened onto the plane through the first line parallel to the second,
        // so their crossing is the point of the first line nearest the second. Parallel lines
        // leave the normal zero, which flattens everything onto that start point: degenerate.
        f3dPoint start1 = line1->startPt, end1 = line1->endPt;
        f3dPoint start2 = line2->startPt, end2 = line2->endPt;
        f3dPoint n = ((end1 - start1) ^ (end2 - start2)).normalized();
        project_point(end1, start1, n);
        project_point(start2, start1, n);
        project_point(end2, start1, n);
        f3dPoint cross;
        int code = Int3dll(start1, end1, start2, end2, cross);
        if (code == 0 || code == -1) {
            ShowMessage("两基准线平行重合或异面!");
            return 0;
        }
        SetCoords(*this, pos, cross);
        return 1;
    }
    case DATUM_POS_LINE_AXIS: {
        CDatumLine* line = FindLine(tower, hDatumLine);
        if (!line)
            throw CPtrException();
        line->UpdateLine();
        f3dPoint e = (line->endPt - line->startPt).normalized();
        const f3dPoint& s = line->startPt;
        f3dPoint axisDir;
        if (!AxisMeets(axis, e, axisDir)) {
            ShowMessage("基准线与基准轴向平行!");
            return 0;
        }
        f3dPoint p = pos;
        if (axis == 0) {
            p.y = s.y + (e.y / e.x) * (pos.x - s.x);
            p.z = s.z + (e.z / e.x) * (pos.x - s.x);
        } else if (axis == 1) {
            p.x = s.x + (e.x / e.y) * (pos.y - s.y);
            p.z = s.z + (e.z / e.y) * (pos.y - s.y);
        } else {
            p.x = s.x + (e.x / e.z) * (pos.z - s.z);
            p.y = s.y + (e.y / e.z) * (pos.z - s.z);
        }
        SetCoords(*this, pos, p);
        return 1;
    }
    case DATUM_POS_PLANE_AXIS: {
        CDatumPlane* plane = FindPlane(tower, hDatumPlane);
        if (!plane)
            throw CPtrException();
        if (!plane->UpdatePlane()) {
            ShowMessage("基准面定义有误!");
            return 0;
        }
        f3dPoint axisDir;
        if (!AxisMeets(axis, plane->GetNorm(), axisDir)) {
            ShowMessage("基准面与基准轴向平行!");
            return 0;
        }
        // The axis runs through the world origin, not through the old position.
        f3dPoint p;
        if (Int3dlf(&p, f3dPoint(0, 0, 0), axisDir, plane->GetBasePt(), plane->GetNorm()) == 1)
            SetCoords(*this, pos, p);
        return 1;
    }
    default: // typed in, or a style this program does not know
        return 1;
    }
}
