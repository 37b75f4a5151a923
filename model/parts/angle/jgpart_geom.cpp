// CJgPart geometry: leg normals and directions, inner corner points and nodes on the member.
#include "model/parts/angle/jgpart.h"

#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"

#include <cmath>

namespace {

constexpr double kZeroLength = 1e-9;
constexpr double kParallelCos = 0.999999999;

// The inner corner lies wingThick inside both legs: along the bisector s of the two outward
// normals, at wingThick / cos(angle(s, normX)) from the ridge. For a right-angled angle of
// thickness 10 that is 10 * sqrt(2) along -s.
f3dPoint InnerBerPos(const f3dPoint& ridge, const f3dPoint& normX, const f3dPoint& normY, double thick)
{
    f3dPoint s = (normX + normY).normalized();
    double c = std::cos(cal_angle_of_2vec(s, normX));
    if (std::fabs(c) < kZeroLength)
        return ridge; // legs folded flat: no inner corner
    return ridge - s * (thick / c);
}

// The normal made perpendicular to the axis: (axis x n) x axis, unless the axis is degenerate.
f3dPoint Perpendicular(const f3dPoint& axis, const f3dPoint& n)
{
    if (axis.mod() <= kZeroLength)
        return n;
    return (axis ^ n) ^ axis;
}

f3dPoint SetWingNorm(CJgPart& jg, f3dPoint& stored, const f3dPoint& norm)
{
    if (norm.mod() < kZeroLength)
        return stored;
    f3dPoint n = Perpendicular(jg.endPos - jg.startPos, norm);
    n.normalize();
    stored = n;
    jg.SetModified();
    return stored;
}

f3dPoint GetWingNorm(const CJgPart& jg, f3dPoint& stored)
{
    f3dPoint n = Perpendicular(jg.endPos - jg.startPos, stored);
    stored.Set(n.x, n.y, n.z);
    stored.normalize();
    return stored;
}

} // namespace

f3dPoint CJgPart::GetStartInnerBerPos() const
{
    return InnerBerPos(startPos, normX, normY, wingThick);
}
f3dPoint CJgPart::GetEndInnerBerPos() const
{
    return InnerBerPos(endPos, normX, normY, wingThick);
}

f3dPoint CJgPart::SetWingNormX(const f3dPoint& norm, int32_t specified)
{
    // Written only where it changes, so that an angle without a record keeps none.
    if (NormXDesign().specified != specified)
        EditNormXDesign().specified = specified;
    return SetWingNorm(*this, normX, norm);
}

f3dPoint CJgPart::SetWingNormY(const f3dPoint& norm, int32_t specified)
{
    if (NormYDesign().specified != specified)
        EditNormYDesign().specified = specified;
    return SetWingNorm(*this, normY, norm);
}

f3dPoint CJgPart::GetWingNormX()
{
    return GetWingNorm(*this, normX);
}
f3dPoint CJgPart::GetWingNormY()
{
    return GetWingNorm(*this, normY);
}

f3dPoint CJgPart::GetWingVecX() const
{
    return ((endPos - startPos) ^ normX).normalized();
}
f3dPoint CJgPart::GetWingVecY() const
{
    return (normY ^ (endPos - startPos)).normalized();
}

int CJgPart::IsNodeInJg(const CNode* node) const
{
    if (!startNode || !endNode || !node)
        return 0;
    return f3dLine(startNode->pos, endNode->pos).PtInLine(node->pos, kZeroLength);
}

int CJgPart::IsCutAngleOrWing() const
{
    if (cutWingSide[0] > 0 || cutWingSide[1] > 0)
        return 1;
    double sum = 0;
    for (double v : cutAngle)
        sum += v;
    return sum > 0 ? 1 : 0;
}

int CJgPart::ResetInsideNodeFather()
{
    CTower* tower = CTower::GetCurTower();
    if (!tower || !startNode || !endNode)
        return 0;
    const f3dPoint a = startNode->pos;
    const f3dPoint b = endNode->pos;
    const f3dPoint d = (b - a).normalized();
    int changed = 0;
    for (CNode& node : tower->Node) {
        if (node.fatherJgHandle == handle)
            continue;
        const f3dPoint& p = node.pos;
        if ((p - a).normalized() * d <= kParallelCos || (p - b).normalized() * d >= -kParallelCos)
            continue;
        CRodPart* father = tower->FromRodHandle(node.fatherJgHandle);
        if (father && !(father->classFlags & JG_CLASS_BENT)
            && static_cast<CJgPart*>(father)->IsNodeInJg(&node) > 0)
            continue;
        node.fatherJgHandle = handle;
        node.MarkModified();
        ++changed;
    }
    return changed;
}
