// CLsPart designs: the axis from a datum angle's leg normal and the base point by position styles 1 to 6.
#include "model/parts/bolt/lspart.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/vector_math.h"
#include "model/tower/tower.h"
#include "model/base/utilities.h"
#include "platform/ui.h"

#include <cmath>
#include <unordered_set>

namespace {

// Datum angles are plain or combined angles. A bent angle has no ridge line or leg normals of
// its own, so a handle naming one is treated as a missing datum.
CJgPart* FindDatumJg(CTower* tower, uint32_t h)
{
    if (!tower || h < kFirstHandle)
        return nullptr;
    if (CJgPart* jg = tower->Jg.FromHandle(h))
        return jg;
    return tower->GroupJg.FromHandle(h);
}

CLsPart* FindLs(CTower* tower, uint32_t h)
{
    return tower && h >= kFirstHandle ? tower->Ls.FromHandle(h) : nullptr;
}

CNode* FindNode(CTower* tower, uint32_t h)
{
    return tower && h >= kFirstHandle ? tower->Node.FromHandle(h) : nullptr;
}

// The leg of the angle whose normal is closer to the direction; a tie gives the Y leg.
int WorkWingOf(CJgPart& jg, const f3dPoint& dir)
{
    double dX = dir * jg.GetWingNormX();
    double dY = dir * jg.GetWingNormY();
    return std::fabs(dY) >= std::fabs(dX) ? 1 : 0;
}

f3dPoint WingVec(const CJgPart& jg, int leg)
{
    return leg == 0 ? jg.GetWingVecX() : jg.GetWingVecY();
}

// Where a node sits on the angle's ridge line. The angle's own datum-point design is used when
// the angle class has it; otherwise the end nodes give the ridge end points and any other node
// the foot of its position on the ridge line.
template <class Jg>
f3dPoint NodeRidgePoint(Jg& jg, CNode* node)
{
    if constexpr (requires { jg.GetDatumPosBer(node); }) {
        return jg.GetDatumPosBer(node);
    } else {
        if (node == jg.startNode)
            return jg.startPos;
        if (node == jg.endNode)
            return jg.endPos;
        f3dPoint foot;
        SnapPerp(&foot, jg.startPos, jg.endPos, node->pos, nullptr);
        return foot;
    }
}

// Unit vector along the angle for a measuring direction: 0 start -> end, 1 end -> start.
bool AlongJg(const CJgPart& jg, int direction, f3dPoint& origin, f3dPoint& u)
{
    if (direction == 0) {
        origin = jg.startPos;
        u = (jg.endPos - jg.startPos).normalized();
        return true;
    }
    if (direction == 1) {
        origin = jg.endPos;
        u = (jg.startPos - jg.endPos).normalized();
        return true;
    }
    return false;
}

// Styles 4 and 5 redesign their datum bolt first. A chain of datum bolts that comes back to a
// bolt already on it would never end; such a design is refused.
bool DatumChainLoops(CTower* tower, const CLsPart* start)
{
    std::unordered_set<const CLsPart*> seen{start};
    const CLsPart* bolt = start;
    while (bolt->PosDesign().posStyle == LS_POS_LS_MIRROR || bolt->PosDesign().posStyle == LS_POS_LS_QUAD) {
        const CLsPart* next = FindLs(tower, bolt->PosDesign().datumLsHandle);
        if (!next)
            return false;
        if (!seen.insert(next).second)
            return true;
        bolt = next;
    }
    return false;
}

} // namespace

void CLsPart::CalWorkNorm()
{
    if (NormDesign().bManual)
        return;
    CJgPart* jg = FindDatumJg(CTower::GetCurTower(), uint32_t(NormDesign().hDatumPart));
    if (!jg)
        return;
    f3dPoint norm = NormDesign().norm_wing == 0 ? jg->GetWingNormX() : jg->GetWingNormY();
    if (NormDesign().direction == 1)
        norm = -norm;
    SetWorkNorm(norm);
}

int CLsPart::CalBasePos()
{
    try {
        return CalBasePosChecked();
    } catch (...) {
        ShowCurrentException();
        return 0;
    }
}

int CLsPart::CalBasePosChecked()
{
    CTower* tower = CTower::GetCurTower();
    const CLsPosPara& para = PosDesign();
    f3dPoint p;
    switch (para.posStyle) {
    case LS_POS_JG_CROSS: {
        CJgPart* jg1 = FindDatumJg(tower, para.datumJg1Handle);
        CJgPart* jg2 = FindDatumJg(tower, para.datumJg2Handle);
        if (!jg1 || !jg2)
            return 0;
        f3dPoint v1 = WingVec(*jg1, WorkWingOf(*jg1, workNorm));
        f3dPoint v2 = WingVec(*jg2, WorkWingOf(*jg2, workNorm));
        f3dPoint a1 = jg1->startPos + v1 * para.gauge1;
        f3dPoint a2 = jg1->endPos + v1 * para.gauge1;
        f3dPoint b1 = jg2->startPos + v2 * para.gauge2;
        f3dPoint b2 = jg2->endPos + v2 * para.gauge2;
        const f3dPoint base = jg1->startPos;
        for (f3dPoint* q : {&a1, &a2, &b1, &b2})
            project_point(*q, base, workNorm);
        f3dPoint cross;
        int ret = Int3dll(a1, a2, b1, b2, cross);
        if (ret == 0 || ret == -1)
            return 0;  // parallel, skew or degenerate; crossings beyond the ends are accepted
        SnapPerp(&p, jg1->startPos, jg1->endPos, cross, nullptr);
        p += v1 * para.gauge1;
        break;
    }
    case LS_POS_JG_END: {
        CJgPart* jg = FindDatumJg(tower, para.datumJg1Handle);
        if (!jg)
            return 0;
        f3dPoint origin, u;
        if (!AlongJg(*jg, para.direction, origin, u))
            return 1;
        // lenOffset counts from the actual end of the angle, its oddment included.
        double oddment = para.direction == 0 ? jg->startOddment : jg->endOddment;
        p = origin + u * (para.lenOffset - oddment);
        p += WingVec(*jg, para.offsetWing == 0 ? 0 : 1) * para.wingOffset;
        break;
    }
    case LS_POS_NODE: {
        CJgPart* jg = FindDatumJg(tower, para.datumJg1Handle);
        CNode* node = FindNode(tower, para.datumNodeHandle);
        if (!jg || !node)
            return 0;
        f3dPoint origin, u;
        if (!AlongJg(*jg, para.direction, origin, u))
            return 1;
        p = NodeRidgePoint(*jg, node) + u * para.lenOffset;
        p += WingVec(*jg, para.offsetWing == 0 ? 0 : 1) * para.wingOffset;
        break;
    }
    case LS_POS_LS_MIRROR:
    case LS_POS_LS_QUAD: {
        if (DatumChainLoops(tower, this))
            return 0;
        CLsPart* datum = FindLs(tower, para.datumLsHandle);
        if (!datum)
            return 1;
        datum->CalBasePos();
        f3dPoint out;
        int done = para.posStyle == LS_POS_LS_MIRROR ? MirPosPara(out, datum->basePos, para.direction)
                                                     : CalQuadPoint(out, datum->basePos, para.direction);
        if (done)
            SetBasePoint(out);
        return 1;
    }
    case LS_POS_LS_RELATIVE: {
        CJgPart* jg = FindDatumJg(tower, para.datumJg1Handle);
        CLsPart* datum = FindLs(tower, para.datumLsHandle);
        if (!jg || !datum)
            return 0;
        f3dPoint origin, u;
        if (!AlongJg(*jg, para.direction, origin, u))
            return 1;
        // The datum bolt's base point without its own normal offset.
        p = datum->basePos - datum->workNorm * datum->PosDesign().normOffset;
        p += u * para.lenOffset;
        p += WingVec(*jg, para.offsetWing == 0 ? 0 : 1) * para.wingOffset;
        break;
    }
    default:
        return 0;
    }
    SetBasePoint(p + workNorm * para.normOffset);
    return 1;
}
