// CJgPart end position design: entry and guard of each end, base points, ridge offsets and ridge points on a
// line.
#include "model/parts/angle/jgpart_endpos.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/datum/datumitems.h"
#include "model/library/library_lookup.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <numbers>

using namespace jgpos;

namespace {

constexpr double kZeroLength = 1e-9;
// Members whose directions make |cos| of at least this count as running side by side.
constexpr double kNearlyParallelCos = 0.9;

f3dPoint Unit(f3dPoint v)
{
    normalize(v);
    return v;
}

// Member direction from the nodes' datum points on their own father angles.
f3dPoint DirectionByFathers(const CJgPart& jg)
{
    if (!jg.startNode || !jg.endNode)
        throw CPtrException();
    return jg.endNode->GetDatumPosOnJg(nullptr) - jg.startNode->GetDatumPosOnJg(nullptr);
}

bool OnDatumWingX(int code)
{
    return code == 2 || code == 5 || code == 8 || code == 11 || code == 13;
}
bool OnDatumWingY(int code)
{
    return code == 3 || code == 6 || code == 9 || code == 12 || code == 14;
}

// Base point of ridge style 0 by the record's base point style.
f3dPoint BasePoint(const EndRef& e)
{
    const CJgPosPara& R = e.para;
    const int code = R.basePosStyle;
    if (code == 0)
        return e.node->pos;
    if (code >= 1 && code <= 6) {
        CJgPart* D = BaseDatumJg(e);
        Redesign(e.jg, *D);
        f3dPoint planePoint;
        f3dPoint* q = nullptr;
        if (R.flatPlaneBase && code >= 4) {
            planePoint = e.OtherDatumPos();
            q = &planePoint;
        }
        switch (code) {
        case 1:
            return D->GetDatumPosBer(e.node);
        case 2:
            return D->GetDatumPosWingX(e.node);
        case 3:
            return D->GetDatumPosWingY(e.node);
        case 4:
            return D->GetDatumPosBerByFlatPush(e.node, R.flatPlaneNorm, q);
        case 5:
            return D->GetDatumPosWingXByFlatPush(e.node, R.flatPlaneNorm, q);
        default:
            return D->GetDatumPosWingYByFlatPush(e.node, R.flatPlaneNorm, q);
        }
    }
    if (code >= 7 && code <= 14)
        return BendBasePoint(e);
    if (R.baseOnDatumPoint) {
        if (CTower* tower = CTower::GetCurTower()) {
            if (CDatumPoint* point = tower->DatumPoint.FromHandle(R.datumPointHandle)) {
                point->UpdatePos();
                return point->pos;
            }
        }
    }
    return R.specBasePos;
}

// Ridge point of ridge style 0 from the base point P.
void RidgeFromBase(const EndRef& e, const f3dPoint& P, const JgZhunJu& library)
{
    CJgPart& jg = e.jg;
    const CJgPosPara& R = e.para;
    CNode* N = e.node;
    if (R.baseToRidgeStyle == 1 && R.basePosStyle == 0) {
        // Flat push of the node: the ridge moves so that its crossing with the plane lies at N.
        f3dPoint X = jg.GetDatumPosWingXByFlatPush(N, R.flatPlaneNorm, nullptr);
        f3dPoint Y = jg.GetDatumPosWingYByFlatPush(N, R.flatPlaneNorm, nullptr);
        f3dPoint Z = jg.GetDatumPosBerByFlatPush(N, R.flatPlaneNorm, nullptr);
        e.pos = N->pos + (Z - X) + (Z - Y);
        return;
    }
    const f3dPoint normX = jg.GetWingNormX();
    const f3dPoint normY = jg.GetWingNormY();
    const f3dPoint vecX = jg.GetWingVecX();
    const f3dPoint vecY = jg.GetWingVecY();
    f3dPoint eX = -vecY;
    f3dPoint eY = -vecX;
    bool onOtherAngle = false;
    if (N->fatherJgHandle != jg.handle && R.basePosStyle != 0) {
        // The node lies on another angle: offset across whichever leg faces the plane of the two.
        CTower* tower = CTower::GetCurTower();
        CJgPart* F = AsJg(tower ? tower->FromRodHandle(N->fatherJgHandle) : nullptr, &N->pos);
        if (!F)
            throw CPtrException();
        f3dPoint a = Unit(DirectionByFathers(*F));
        f3dPoint b = Unit(DirectionByFathers(jg));
        f3dPoint W = a ^ b;
        if (std::fabs(a * b) >= kNearlyParallelCos) {
            if (OnDatumWingX(R.basePosStyle))
                W = F->GetWingNormX();
            else if (OnDatumWingY(R.basePosStyle))
                W = F->GetWingNormY();
        }
        W = Unit(W);
        const double cX = W * normX;
        const double cY = W * normY;
        if (std::fabs(cY) < std::fabs(cX)) {
            eX = normX;
            eY = -vecX;
        } else {
            eX = -vecY;
            eY = normY;
        }
        onOtherAngle = true;
    }
    if (!jg.useOwnGauge) {
        const int32_t row[4] = { library.g, library.g1, library.g2, library.g3 };
        std::copy(row, row + 4, jg.gaugeX);
        std::copy(row, row + 4, jg.gaugeY);
    }
    const double oX = e.end == 0 ? jg.GetStartWingXNormOffset() : jg.GetEndWingXNormOffset();
    const double oY = e.end == 0 ? jg.GetStartWingYNormOffset() : jg.GetEndWingYNormOffset();
    if (onOtherAngle || R.plainOffset) {
        e.pos = P + eX * oX + eY * oY;
        return;
    }
    // Offsets measured square to each leg: for legs at theta the Y-leg normal offset is taken
    // along normY after the move along -vecY. For 100 degree legs and oX = oY = 40 that is
    // oY' = (40 - cos 100 * 40) / sin 100 = 47.67.
    const double theta = jg.GetRadWingAngle();
    double s = std::sin(theta);
    if (std::fabs(s) < kZeroLength)
        s = 1;
    const double oYs = (oY - std::cos(theta) * oX) / s;
    e.pos = P - vecY * oX + normY * oYs;
}

// Ridge point on the line through the chosen ends of two line datum angles (ridge styles 1, 2).
void RidgeOnLine(const EndRef& e)
{
    CJgPart& jg = e.jg;
    const CJgPosPara& R = e.para;
    CTower* tower = CTower::GetCurTower();
    const f3dPoint* near = e.node ? &e.node->pos : nullptr;
    CJgPart* L1 = AsJg(tower ? tower->FromRodHandle(R.lineStartJgHandle) : nullptr, near);
    CJgPart* L2 = AsJg(tower ? tower->FromRodHandle(R.lineEndJgHandle) : nullptr, near);
    if (!L1 || !L2) {
        CString text;
        text.Format("0X%X角钢丢失位置基准角钢", jg.handle);
        throw text;
    }
    auto endPoint = [](CJgPart* L, int end) {
        if (end == 0) {
            L->CalStartPos();
            return L->startPos;
        }
        L->CalEndPos();
        return L->endPos;
    };
    const f3dPoint A1 = endPoint(L1, R.lineStartJgEnd);
    const f3dPoint A2 = endPoint(L2, R.lineEndJgEnd);
    const f3dPoint normX = jg.GetWingNormX();
    const f3dPoint vecX = jg.GetWingVecX();
    const double phi = std::numbers::pi - jg.GetRadWingAngle();
    double s = std::sin(phi);
    if (std::fabs(s) < kZeroLength)
        s = 1;
    const double t1 = (R.lineStartOffsetY - std::cos(phi) * R.lineStartOffsetX) / s;
    const double t2 = (R.lineEndOffsetY - std::cos(phi) * R.lineEndOffsetX) / s;
    const f3dPoint P1 = A1 + normX * R.lineStartOffsetX - vecX * t1;
    const f3dPoint P2 = A2 + normX * R.lineEndOffsetX - vecX * t2;
    f3dPoint T;
    if (e.node->attachType == NODE_ATTACH_CROSS)
        e.node->CalCrossJgPos(T);
    else
        T = e.node->pos;
    if (R.ridgeStyle == JG_RIDGE_LINE_PROJ) {
        f3dPoint foot;
        SnapPerp(&foot, P1, P2, T, nullptr);
        e.pos = foot;
        return;
    }
    f3dPoint crossing;
    if (Int3dlf(&crossing, f3dLine(P1, P2), T, R.flatPlaneNorm) == 1)
        e.pos = crossing;
}

// The design of one end (0 start, 1 end); see CalStartPos and CalEndPos.
void DesignEnd(CJgPart& jg, int end)
{
    CNode* node = end == 0 ? jg.startNode : jg.endNode;
    const int32_t locked = end == 0 ? jg.startLocked : jg.endLocked;
    if (locked || !node || static_cast<int32_t>(node->fatherJgHandle) < static_cast<int32_t>(kFirstHandle))
        return;
    int32_t& calculated = end == 0 ? jg.startCalculated : jg.endCalculated;
    // The start marks the angle before it tests its flag; the end only when it designs.
    if (end == 0)
        jg.SetModified(1);
    if (calculated)
        return;
    calculated = 1;
    if (end != 0)
        jg.SetModified(1);

    JgZhunJu library {};
    if (!GetJgZhunJu(&library, jg.wingWide)) {
        CString text;
        text.Format("%.0fX%.0f规格的角钢在准距库中找不到,位置计算失败!", jg.wingWide, jg.wingThick);
        if (end != 0)
            throw text;
        ShowMessage(text);
        return;
    }

    DesignScope scope(jg);
    const EndRef e(jg, end);
    try {
        switch (e.para.ridgeStyle) {
        case JG_RIDGE_TWO_STEP:
            // Each step writes the ridge point last, so a failure on the way leaves it as it was.
            RidgeFromBase(e, BasePoint(e), library);
            break;
        case JG_RIDGE_LINE_PROJ:
        case JG_RIDGE_LINE_FLAT:
            RidgeOnLine(e);
            break;
        default:
            break; // the stored ridge point stands
        }
    } catch (const CPtrException& error) {
        ShowMessage(error.m_sError);
    } catch (const CString& text) {
        ShowMessage(text);
    } catch (const CircleError& circle) {
        if (!scope.Outermost())
            throw;
        ShowMessage(circle.Text());
    }
}

} // namespace

void CJgPart::CalPosition()
{
    SetModified(1);
    CalStartPos();
    CalEndPos();
}

void CJgPart::CalStartPos()
{
    DesignEnd(*this, 0);
}

void CJgPart::CalEndPos()
{
    DesignEnd(*this, 1);
}
