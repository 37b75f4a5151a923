// Base points of an angle's ends from their position design records, the base point taken back
// from the ridge, the angle between the legs and the angle's coordinate system.
#include "model/parts/angle/jgpart.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/line3d.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <numbers>

namespace {

constexpr double kNearlyParallelCos = 0.9;
constexpr double kDegreesPerRadian = 57.29577951308232;

// The base datum angle of an end: the record's datum angle when its handle is above 0x20 and
// names a rod, otherwise the end node's father rod (this angle itself when it is that rod).
// Bent angles carry no ridge line of their own and count as none.
const CJgPart* BaseDatumJg(const CJgPart& jg, const CJgPosPara& para, const CNode* node)
{
    CTower* tower = CTower::GetCurTower();
    CRodPart* rod = nullptr;
    if (tower && para.datumJgHandle > kFirstHandle)
        rod = tower->FromRodHandle(para.datumJgHandle);
    if (!rod && node) {
        if (node->fatherJgHandle == jg.handle)
            return &jg;
        rod = tower ? tower->FromRodHandle(node->fatherJgHandle) : nullptr;
    }
    if (!rod || (rod->classFlags & JG_CLASS_BENT))
        return nullptr;
    return static_cast<const CJgPart*>(rod);
}

bool IsFlatPushStyle(int32_t style)
{
    return (style >= 4 && style <= 6) || (style >= 10 && style <= 12);
}

// The record pushes its base point onto the plane through the other end's base point.
bool PushesOntoOtherEnd(const CJgPosPara& para)
{
    return para.ridgeStyle == JG_RIDGE_TWO_STEP && IsFlatPushStyle(para.basePosStyle)
        && para.flatPlaneBase == 1;
}

f3dPoint BasePos(const CJgPart& jg, bool start)
{
    const CJgPosPara& para = start ? jg.StartPosPara() : jg.EndPosPara();
    const CJgPosPara& other = start ? jg.EndPosPara() : jg.StartPosPara();
    const CNode* node = start ? jg.startNode : jg.endNode;
    if (para.ridgeStyle == JG_RIDGE_LINE_FLAT) {
        if (!node)
            throw CPtrException();
        f3dPoint out;
        if (Int3dlf(&out, f3dLine(jg.startPos, jg.endPos), node->pos, para.flatPlaneNorm) != 1)
            return f3dPoint();
        return f3dPoint(out.x, out.y, out.z);
    }
    if (para.ridgeStyle != JG_RIDGE_TWO_STEP)
        return start ? jg.GetStartPos() : jg.GetEndPos();

    const int32_t style = para.basePosStyle;
    const CJgPart* datum = BaseDatumJg(jg, para, node);
    if (!datum && style != 0 && style != 15)
        return f3dPoint();
    // When both ends push onto the plane through the other end's base point, each would ask for
    // the other without end; such a pair pushes each end onto the plane through its own node.
    f3dPoint otherBase;
    const f3dPoint* planePos = nullptr;
    if (IsFlatPushStyle(style) && para.flatPlaneBase == 1 && !PushesOntoOtherEnd(other)) {
        otherBase = start ? jg.GetEndDatumPos() : jg.GetStartDatumPos();
        planePos = &otherBase;
    }
    switch (style) {
    case 0:
        if (!node)
            throw CPtrException();
        return node->pos;
    case 1:
    case 7:
        return datum->GetDatumPosBer(node);
    case 2:
    case 8:
    case 13:
        return datum->GetDatumPosWingX(node);
    case 3:
    case 9:
    case 14:
        return datum->GetDatumPosWingY(node);
    case 4:
    case 10:
        return datum->GetDatumPosBerByFlatPush(node, para.flatPlaneNorm, planePos);
    case 5:
    case 11:
        return datum->GetDatumPosWingXByFlatPush(node, para.flatPlaneNorm, planePos);
    case 6:
    case 12:
        return datum->GetDatumPosWingYByFlatPush(node, para.flatPlaneNorm, planePos);
    default:
        return para.specBasePos;
    }
}

// The difference of the node datum points of the angle's end nodes, each on its father angle.
f3dPoint DirectionByNodes(const CJgPart& jg)
{
    if (!jg.startNode || !jg.endNode)
        throw CPtrException();
    return (jg.endNode->GetDatumPosOnJg() - jg.startNode->GetDatumPosOnJg()).normalized();
}

} // namespace

f3dPoint CJgPart::GetStartDatumPos() const
{
    try {
        return BasePos(*this, true);
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return f3dPoint();
    }
}

f3dPoint CJgPart::GetEndDatumPos() const
{
    try {
        return BasePos(*this, false);
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return f3dPoint();
    }
}

// Styles 7 to 14 anchor the end on a bend or offset gauge line; the present ridge point less the
// end's self-offsets (along the leg normals, or across the legs, whichever the plane of the two
// members faces) gives the point on that line.
static f3dPoint BerDatumPos(CJgPart& jg, bool start)
{
    const CJgPosPara& para = start ? jg.StartPosPara() : jg.EndPosPara();
    const CNode* node = start ? jg.startNode : jg.endNode;
    const int32_t style = para.basePosStyle;
    if (style <= 6 || style >= 15 || !node)
        return start ? jg.GetStartDatumPos() : jg.GetEndDatumPos();
    const f3dPoint p0 = start ? jg.startPos : jg.endPos;
    const CJgPart* datum = BaseDatumJg(jg, para, node);
    if (!datum)
        throw CPtrException();
    f3dPoint uD, uA;
    if (start) {
        uD = DirectionByNodes(*datum);
        uA = DirectionByNodes(jg);
    } else {
        uD = (datum->endPos - datum->startPos).normalized();
        uA = (jg.endPos - jg.startPos).normalized();
    }
    f3dPoint n = uD ^ uA;
    if (std::fabs(uD * uA) >= kNearlyParallelCos) {
        if (para.IsInDatumJgWingX())
            n = datum->normX;
        else if (para.IsInDatumJgWingY())
            n = datum->normY;
    }
    normalize(n);
    const f3dPoint normX = jg.GetWingNormX();
    const f3dPoint normY = jg.GetWingNormY();
    f3dPoint offsetX, offsetY;
    if (std::fabs(n * normY) < std::fabs(n * normX)) {
        offsetX = normX;
        offsetY = -jg.GetWingVecX();
    } else {
        offsetX = -jg.GetWingVecY();
        offsetY = normY;
    }
    const double dx = start ? jg.GetStartWingXNormOffset() : jg.GetEndWingXNormOffset();
    const double dy = start ? jg.GetStartWingYNormOffset() : jg.GetEndWingYNormOffset();
    return p0 - offsetX * dx - offsetY * dy;
}

f3dPoint CJgPart::GetStartBerDatumPos()
{
    try {
        return BerDatumPos(*this, true);
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return f3dPoint();
    }
}

f3dPoint CJgPart::GetEndBerDatumPos()
{
    try {
        return BerDatumPos(*this, false);
    } catch (const CPtrException& e) {
        ShowMessage(e.m_sError);
        return f3dPoint();
    }
}

double CJgPart::GetRadWingAngle() const
{
    return std::numbers::pi - cal_angle_of_2vec(normX, normY);
}

double CJgPart::GetDecWingAngle() const
{
    return 180 - cal_angle_of_2vec(normX, normY) * kDegreesPerRadian;
}

void CJgPart::BuildUCS(UCS_STRU& ucs, int style)
{
    ucs.origin = startPos;
    ucs.axis_z = endPos - startPos;
    if (style == 0) {
        ucs.axis_x = ucs.axis_z ^ normX;
        ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
    } else if (style == 1) {
        ucs.axis_y = normY ^ ucs.axis_z;
        ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
    } else {
        // a = -(nX + nY) runs along the leg bisector, b = unit(nX - nY) across it; a +- |a| b
        // are at 90 degrees to each other and, for legs at a right angle, along the two legs.
        const f3dPoint nX = GetWingNormX();
        const f3dPoint nY = GetWingNormY();
        const f3dPoint a = -(nX + nY);
        const f3dPoint b = (nX - nY).normalized();
        ucs.axis_x = a + b * a.mod();
        ucs.axis_y = a - b * a.mod();
    }
    normalize(ucs.axis_x);
    normalize(ucs.axis_y);
    normalize(ucs.axis_z);
}
