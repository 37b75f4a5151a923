// CJgPart::CalWingOddment: the leg oddment of one end where the angle laps onto, is flat-pushed against or
// bends about its datum angle.
#include "model/parts/angle/jgpart_endpos.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jg_utils.h"
#include "model/library/library_lookup.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

using namespace jgpos;

namespace {

// Legs (or a leg and a plane normal) count as lying against each other from this |cos| on.
constexpr double kLegParallelCos = 0.97;
constexpr double kZeroLength = 1e-9;

// First gauge g of the leg: the angle's own when it uses them, else the library row of its
// width. Without a library row the stored set stands (the position design reports that case).
double LegGauge(const CJgPart& jg, int leg)
{
    if (!jg.useOwnGauge) {
        JgZhunJu row {};
        if (GetJgZhunJu(&row, jg.wingWide))
            return row.g;
    }
    return leg == 0 ? jg.gaugeX[0] : jg.gaugeY[0];
}

f3dLine GaugeLine(CJgPart& jg, int leg)
{
    const f3dPoint offset = WingVec(jg, leg) * LegGauge(jg, leg);
    return f3dLine(jg.startPos + offset, jg.endPos + offset);
}

// +distance from the end's gauge point to X when X lies on the gauge segment (ends included),
// -distance when it lies outside it.
double SignedOddment(const f3dLine& gauge, int end, const f3dPoint& X)
{
    const f3dPoint& endPoint = end == 0 ? gauge.startPt : gauge.endPt;
    const double d = (X - endPoint).mod();
    return gauge.PtInLine(X, kZeroLength) > 0 ? d : -d;
}

// Ridge style 3: the leg lies flat on a leg of the datum angle and runs to its gauge line.
double LapOddment(CJgPart& jg, int end, int leg, CNode* node)
{
    CJgPart* D = AsJg(end == 0 ? jg.GetStartDatumJg() : jg.GetEndDatumJg());
    if (!D || D == &jg)
        return 0;
    const f3dPoint norm = WingNorm(jg, leg);
    int w = 1;
    JudgeWorkWing(D, norm, &w);
    const f3dPoint datumNorm = WingNorm(*D, w);
    if (std::fabs(datumNorm * norm) < kLegParallelCos)
        return 0;
    f3dLine L1 = GaugeLine(jg, leg);
    const f3dLine L2 = GaugeLine(*D, w);
    const f3dPoint planeBase = D->startNode == node ? L2.startPt : L2.endPt;
    project_point(L1.startPt, planeBase, datumNorm.normalized());
    project_point(L1.endPt, planeBase, datumNorm.normalized());
    const f3dPoint u1 = (L1.endPt - L1.startPt).normalized();
    const f3dPoint u2 = (L2.endPt - L2.startPt).normalized();
    if (std::fabs(u1 * u2) > kLegParallelCos)
        return 0;
    f3dPoint X;
    if (Int3dpl(L1, L2, X) != 1)
        return 0;
    return SignedOddment(L1, end, X);
}

// Ridge style 0 (and any style but 1 to 3): flat push of the datum angle's end at the node, or
// the bend of the angle's own base point.
double DatumOddment(CJgPart& jg, int end, int leg, CNode* node)
{
    CJgPart* D = AsJg(end == 0 ? jg.GetStartDatumJg() : jg.GetEndDatumJg());
    if (!D)
        return 0;
    const CJgPosPara* R = nullptr;
    if (D->startNode == node)
        R = &D->StartPosPara();
    else if (D->endNode == node)
        R = &D->EndPosPara();
    if (R && R->ridgeStyle == JG_RIDGE_TWO_STEP && R->baseToRidgeStyle == 1) {
        const f3dLine gauge = GaugeLine(jg, leg);
        f3dPoint X;
        if (Int3dlf(&X, gauge, node->pos, R->flatPlaneNorm) != 1)
            return 0;
        return SignedOddment(gauge, end, X);
    }
    const CJgPosPara& own = end == 0 ? jg.StartPosPara() : jg.EndPosPara();
    if (!own.IsHuoQuPos())
        return 0;
    CJgPart* B = nullptr;
    if (CTower* tower = CTower::GetCurTower())
        B = tower->Jg.FromHandle(own.bendDatumJgHandle);
    if (!B)
        B = D;
    const f3dPoint n = ((B->endPos - B->startPos) ^ (jg.endPos - jg.startPos)).normalized();
    if (std::fabs(WingNorm(jg, leg) * n) < kLegParallelCos)
        return 0;
    if (end == 0)
        return -(jg.GetStartDatumPos() - jg.GetStartBerDatumPos()).mod();
    return -(jg.GetEndDatumPos() - jg.GetEndBerDatumPos()).mod();
}

} // namespace

double CJgPart::CalWingOddment(int end, int leg)
{
    CNode* node = end == 0 ? startNode : endNode;
    if (!node)
        return 0;
    const CJgPosPara& para = end == 0 ? StartPosPara() : EndPosPara();
    try {
        switch (para.ridgeStyle) {
        case JG_RIDGE_LINE_PROJ:
        case JG_RIDGE_LINE_FLAT:
            return 0;
        case JG_RIDGE_SPECIFIED:
            return LapOddment(*this, end, leg, node);
        default:
            return DatumOddment(*this, end, leg, node);
        }
    } catch (const CPtrException& error) {
        ShowMessage(error.m_sError);
        return 0;
    }
}
