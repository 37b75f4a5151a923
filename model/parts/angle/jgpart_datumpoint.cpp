// Datum points of nodes on an angle: ridge points by attach type, gauges, gauge-line points,
// flat-push points, and the node's own queries (datum point with leg distances, cross point).
#include "model/parts/angle/jgpart.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/parts/angle/groupjg.h"
#include "model/library/library_lookup.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kZeroLength = 1e-9;

// The nodes whose ridge point is being worked out by attach type, innermost last, and the first
// node found depending on itself. An attach chain leading back to a node would otherwise recurse
// without end; the node met again is placed at the foot of its own position and the outermost
// ridge query reports the chain once.
struct RidgeChain {
    std::vector<const CNode*> nodes;
    const CNode* cycleNode = nullptr;
    int depth = 0;
};
thread_local RidgeChain tRidge;

class RidgeDepth {
public:
    RidgeDepth() { ++tRidge.depth; }
    ~RidgeDepth() { --tRidge.depth; }
    RidgeDepth(const RidgeDepth&) = delete;
    RidgeDepth& operator=(const RidgeDepth&) = delete;
};

class RidgeNodeMark {
public:
    explicit RidgeNodeMark(const CNode* node) { tRidge.nodes.push_back(node); }
    ~RidgeNodeMark() { tRidge.nodes.pop_back(); }
    RidgeNodeMark(const RidgeNodeMark&) = delete;
    RidgeNodeMark& operator=(const RidgeNodeMark&) = delete;
};

bool InRidgeChain(const CNode* node)
{
    for (const CNode* n : tRidge.nodes) {
        if (n == node)
            return true;
    }
    return false;
}

// The foot of p on the angle's ridge line (p itself on the line or for a ridge without length).
f3dPoint Foot(const CJgPart& jg, const f3dPoint& p)
{
    f3dPoint out = p;
    SnapPerp(&out, jg.startPos, jg.endPos, p, nullptr);
    return f3dPoint(out.x, out.y, out.z);
}

// A rod usable as an angle: bent angles are separate records without a ridge line of their own.
CJgPart* AsJg(CRodPart* rod)
{
    if (!rod || (rod->classFlags & JG_CLASS_BENT))
        return nullptr;
    return static_cast<CJgPart*>(rod);
}

CNode* FindNode(uint32_t h)
{
    CTower* tower = CTower::GetCurTower();
    return tower && h >= kFirstHandle ? tower->Node.FromHandle(h) : nullptr;
}

// The library gauges of the width, or the angle's stored ones when the library has no row.
JgZhunJu LibraryGauges(const CJgPart& jg, const int32_t stored[4])
{
    JgZhunJu zj { stored[0], stored[1], stored[2], stored[3] };
    GetJgZhunJu(&zj, jg.wingWide);
    return zj;
}

double NodeGauge(const CJgPart& jg, const int32_t own[4], const CNode* node, bool xLeg)
{
    JgZhunJu lib = LibraryGauges(jg, own);
    if (!node)
        return 0.0;
    const int32_t style = xLeg ? node->wingXOffsetStyle : node->wingYOffsetStyle;
    const int32_t fromLib[4] = { lib.g, lib.g1, lib.g2, lib.g3 };
    if (style >= 0 && style <= 3)
        return jg.useOwnGauge ? own[style] : fromLib[style];
    return xLeg ? node->wingXOffsetDist : node->wingYOffsetDist;
}

// Ridge point of an attach node M: on this angle when M lies on its node segment; else through
// the first angle that runs from M to a node on this angle's line, projected onto this ridge;
// else by M's own attach type. The angle list is walked by iterator, so its cursor stays as it is
// for any walk further out.
f3dPoint AttachRidgePoint(const CJgPart& jg, const CNode* m)
{
    if (jg.IsNodeInJg(m) > 0)
        return jg.GetDatumPosBer(m);
    if (CTower* tower = CTower::GetCurTower()) {
        for (CJgPart& a : tower->Jg) {
            if (!a.startNode || !a.endNode)
                continue;
            if ((a.startNode == m && jg.IsNodeInJg(a.endNode) != 0)
                || (a.endNode == m && jg.IsNodeInJg(a.startNode) != 0))
                return Foot(jg, a.GetDatumPosBer(m));
        }
    }
    return jg.GetDatumPosBer(m);
}

f3dPoint RidgeByAttachType(const CJgPart& jg, const CNode* node)
{
    switch (node->attachType) {
    case NODE_ATTACH_CROSS: {
        f3dPoint cross;
        if (!node->CalCrossJgPos(cross))
            return Foot(jg, node->pos); // an attach angle is missing
        return Foot(jg, cross);
    }
    case NODE_ATTACH_SCALE: {
        CNode* m1 = FindNode(node->attachNode[0]);
        CNode* m2 = FindNode(node->attachNode[1]);
        if (!m1 || !m2)
            return Foot(jg, node->pos);
        f3dPoint p1 = AttachRidgePoint(jg, m1);
        f3dPoint p2 = AttachRidgePoint(jg, m2);
        return p1 + (p2 - p1) * node->attachScale;
    }
    case NODE_ATTACH_OFFSET:
    case NODE_ATTACH_VERT_OFFSET: {
        CNode* m1 = FindNode(node->attachNode[0]);
        if (!m1)
            return Foot(jg, node->pos);
        f3dPoint u = (jg.GetEndPos() - jg.GetStartPos()).normalized();
        double along = node->attachOffset;
        if (node->attachType == NODE_ATTACH_VERT_OFFSET) {
            // The offset is a difference of height; a level angle has no such point.
            if (std::fabs(u.z) < kZeroLength)
                return Foot(jg, node->pos);
            along /= std::fabs(u.z);
        }
        return AttachRidgePoint(jg, m1) + u * along;
    }
    default:
        return Foot(jg, node->pos);
    }
}

f3dPoint RidgeOfNode(const CJgPart& jg, const CNode* node)
{
    if (!node)
        throw CPtrException();
    if (node == jg.startNode)
        return jg.startBent ? Foot(jg, jg.PreBendStart()) : jg.startPos;
    if (node == jg.endNode)
        return jg.endBent ? Foot(jg, jg.PreBendEnd()) : jg.endPos;
    if (InRidgeChain(node)) {
        if (!tRidge.cycleNode)
            tRidge.cycleNode = node;
        return Foot(jg, node->pos);
    }
    RidgeNodeMark mark(node);
    return RidgeByAttachType(jg, node);
}

// The leg's gauge line at offset (a leg direction times a gauge) cut by the plane through planePos
// (or the node) with normal n; the origin when they do not meet.
f3dPoint FlatPush(
    const CJgPart& jg, const f3dPoint& offset, const CNode* node, const f3dPoint& n, const f3dPoint* planePos)
{
    f3dPoint base;
    if (planePos)
        base = *planePos;
    else if (node)
        base = node->pos;
    else
        throw CPtrException();
    f3dPoint out;
    if (Int3dlf(&out, f3dLine(jg.startPos + offset, jg.endPos + offset), base, n) != 1)
        return f3dPoint();
    return f3dPoint(out.x, out.y, out.z);
}

// Leg distance of a datum point: g .. g3 of the set by style 0 to 3, the custom distance for 4.
double LegDistance(const int32_t gauge[4], int32_t style, double custom)
{
    if (style >= 0 && style <= 3)
        return gauge[style];
    return style == 4 ? custom : 0.0;
}

// A T-shaped combined angle shifts its datum points by g along the X leg. The combined angle's
// style field is looked for at compile time, so this applies as soon as the class carries it.
template <class G> bool IsTGroup(const G& group)
{
    if constexpr (requires { group.groupStyle; })
        return group.groupStyle == 1;
    else
        return false;
}

} // namespace

f3dPoint CJgPart::GetDatumPosBer(const CNode* node) const
{
    const bool outermost = tRidge.depth == 0;
    if (outermost)
        tRidge.cycleNode = nullptr; // left over when an earlier query ended by an exception
    f3dPoint result;
    {
        RidgeDepth depth;
        try {
            result = RidgeOfNode(*this, node);
        } catch (const CPtrException& e) {
            ShowMessage(e.m_sError);
            result = f3dPoint();
        }
    }
    if (outermost && tRidge.cycleNode) {
        CString text;
        text.Format("节点0X%X的依附节点循环依附自身,节点基准点计算可能不准!", tRidge.cycleNode->handle);
        tRidge.cycleNode = nullptr;
        ShowMessage(text);
    }
    return result;
}

double CJgPart::GetNodeWingXG(const CNode* node) const
{
    return NodeGauge(*this, gaugeX, node, true);
}

double CJgPart::GetNodeWingYG(const CNode* node) const
{
    return NodeGauge(*this, gaugeY, node, false);
}

f3dPoint CJgPart::GetDatumPosWingX(const CNode* node) const
{
    return GetDatumPosBer(node) + GetWingVecX() * GetNodeWingXG(node);
}

f3dPoint CJgPart::GetDatumPosWingY(const CNode* node) const
{
    return GetDatumPosBer(node) + GetWingVecY() * GetNodeWingYG(node);
}

f3dPoint CJgPart::GetDatumPosBerByFlatPush(
    const CNode* node, f3dPoint planeNorm, const f3dPoint* planePos) const
{
    return FlatPush(*this, f3dPoint(), node, planeNorm, planePos);
}

f3dPoint CJgPart::GetDatumPosWingXByFlatPush(
    const CNode* node, f3dPoint planeNorm, const f3dPoint* planePos) const
{
    return FlatPush(*this, GetWingVecX() * GetNodeWingXG(node), node, planeNorm, planePos);
}

f3dPoint CJgPart::GetDatumPosWingYByFlatPush(
    const CNode* node, f3dPoint planeNorm, const f3dPoint* planePos) const
{
    return FlatPush(*this, GetWingVecY() * GetNodeWingYG(node), node, planeNorm, planePos);
}

f3dPoint CNode::GetDatumPosOnJg(CJgPart* jg) const
{
    if (!jg) {
        CTower* tower = CTower::GetCurTower();
        jg = tower ? AsJg(tower->FromRodHandle(fatherJgHandle)) : nullptr;
    }
    if (!jg)
        return f3dPoint();
    const f3dPoint ber = jg->GetDatumPosBer(this);
    if (jg->classFlags & JG_CLASS_GROUP) {
        if (!IsTGroup(static_cast<const CGroupJgPart&>(*jg)))
            return ber;
        jg->RefreshGauges();
        return ber + jg->GetWingVecX() * jg->gaugeX[0];
    }
    jg->RefreshGauges();
    const CJgPosPara* record = nullptr;
    if (this == jg->startNode)
        record = &jg->StartPosPara();
    else if (this == jg->endNode)
        record = &jg->EndPosPara();
    const double q = record ? LegDistance(jg->gaugeY, record->offsetYStyle, record->offsetYDist)
                            : LegDistance(jg->gaugeY, wingYOffsetStyle, wingYOffsetDist);
    const double p = record ? LegDistance(jg->gaugeX, record->offsetXStyle, record->offsetXDist)
                            : LegDistance(jg->gaugeX, wingXOffsetStyle, wingXOffsetDist);
    // p is measured across the X leg; with legs at theta the step along -normY that covers it is
    // (p - cos(theta) q) / sin(theta). Legs folded flat (sin 0) take p as it is.
    const double theta = jg->GetRadWingAngle();
    const double s = std::sin(theta);
    const double across = std::fabs(s) < kZeroLength ? p : (p - std::cos(theta) * q) / s;
    return ber + jg->GetWingVecY() * q - jg->normY * across;
}

int CNode::CalCrossJgPos(f3dPoint& out) const
{
    if (attachType != NODE_ATTACH_CROSS)
        return 0;
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return 0;
    CJgPart* jg1 = AsJg(tower->FromRodHandle(attachJg[0]));
    CJgPart* jg2 = AsJg(tower->FromRodHandle(attachJg[1]));
    if (!jg1 || !jg2)
        return 0;
    const f3dPoint n = ((jg1->endPos - jg1->startPos) ^ (jg2->endPos - jg2->startPos)).normalized();
    f3dPoint line[2][2];
    const CJgPart* jgs[2] = { jg1, jg2 };
    for (int i = 0; i < 2; ++i) {
        const CJgPart& jg = *jgs[i];
        const bool yLeg = std::fabs(n * jg.normY) >= std::fabs(n * jg.normX);
        const int32_t* own = yLeg ? jg.gaugeY : jg.gaugeX;
        const double g = jg.useOwnGauge ? own[0] : LibraryGauges(jg, own).g;
        const f3dPoint shift = (yLeg ? jg.GetWingVecY() : jg.GetWingVecX()) * g;
        line[i][0] = jg.startPos + shift;
        line[i][1] = jg.endPos + shift;
    }
    Int3dll(line[0][0], line[0][1], line[1][0], line[1][1], out);
    return 1;
}
