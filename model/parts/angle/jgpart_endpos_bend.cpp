// CJgPart end position design: the base point on the bend line of a bent datum angle (base point styles 7 to
// 14).
#include "model/parts/angle/jgpart_endpos.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "geometry/entities/ucs.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/node/node.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

namespace jgpos {

namespace {

    f3dPoint Unit(f3dPoint v)
    {
        normalize(v);
        return v;
    }

    // Direction of an angle between its nodes' datum points: on the given angle, or on each node's
    // own father angle when jg is null.
    f3dPoint NodeDirection(const CJgPart& owner, CJgPart* on)
    {
        if (!owner.startNode || !owner.endNode)
            throw CPtrException();
        return owner.endNode->GetDatumPosOnJg(on) - owner.startNode->GetDatumPosOnJg(on);
    }

    // Work leg of the bend datum angle H for base datum angle B.
    int BendWorkWing(const EndRef& e, CJgPart& H, CJgPart& B)
    {
        const CJgPosPara& R = e.para;
        if (R.bendWorkWing == 1)
            return 0;
        if (R.bendWorkWing == 2)
            return 1;
        if (&H == &B && R.IsInDatumJgWingX())
            return 0;
        if (&H == &B && R.IsInDatumJgWingY())
            return 1;
        f3dPoint v;
        if (R.IsInDatumJgWingX()) {
            v = B.GetWingNormX();
        } else if (R.IsInDatumJgWingY()) {
            v = B.GetWingNormY();
        } else {
            // Ridge codes 7 and 10: the normal of the plane of the two members. The start design
            // measures its own direction on itself, the end design on the nodes' father angles.
            f3dPoint dH = NodeDirection(H, &H);
            f3dPoint dA = NodeDirection(e.jg, e.end == 0 ? &e.jg : nullptr);
            v = Unit(dH ^ dA);
        }
        int leg = 1;
        JudgeWorkWing(&H, v, &leg);
        return leg;
    }

} // namespace

f3dPoint BendBasePoint(const EndRef& e)
{
    CJgPart& jg = e.jg;
    const CJgPosPara& R = e.para;
    CJgPart* B = BaseDatumJg(e);
    CJgPart* H = B;
    if (R.bendDatumJgHandle > kFirstHandle) {
        CTower* tower = CTower::GetCurTower();
        if (CJgPart* found
            = AsJg(tower ? tower->FromRodHandle(R.bendDatumJgHandle) : nullptr, e.node ? &e.node->pos : nullptr))
            H = found;
    }
    const int w = BendWorkWing(e, *H, *B);
    const f3dPoint nH = WingNorm(*H, w);
    const f3dPoint aH = WingVec(*H, w);
    const int ridgeSide = CalPosOnHuoQuJg(H, &jg, w);

    // The angle's own line through its base point on B, running towards its other end.
    f3dPoint P0 = e.DatumPos();
    const f3dPoint P1 = P0 + (e.OtherPos() - e.pos);
    P0 += nH * R.baseNormOffset;

    // The bend line: H's ridge moved past the leg (or the gap) on the side the angle leaves.
    f3dPoint shift = ridgeSide == 1 ? aH * -R.bendGap : aH * (H->wingWide + R.bendGap);
    shift += nH * R.baseNormOffset;
    const f3dPoint Q0 = H->startPos + shift;
    const f3dPoint Q1 = H->endPos + shift;

    const f3dPoint U = Q1 - Q0;
    const f3dPoint V = P1 - P0;
    const f3dPoint n = U ^ V;

    if (R.IsOffsetZhunLine()) {
        // A line parallel to the bend line at the offset gauge, on the side of the angle's run.
        f3dPoint s = n ^ U;
        if (s * V < 0)
            s = -s;
        s = Unit(s);
        f3dPoint foot;
        SnapPerp(&foot, Q0, Q1, H->GetDatumPosBer(e.node), nullptr);
        return foot + s * R.offsetGauge;
    }

    // Turn the angle's far point onto the plane of H's leg, then cross the two lines in that
    // plane: a local system with z along nH, y along the bend line, flattened to the bend line's z.
    HUOQU_OFFSET_PARA turn;
    turn.faceNorm = nH;
    turn.bendLine = f3dLine(Q0, Q1);
    turn.otherNorm = n;
    turn.pos = P1;
    turn.flag = 1;
    f3dPoint P1t;
    CalHuoQuOffsetPos(P1t, turn);
    UCS_STRU C;
    const f3dPoint z0 = nH.normalized();
    C.axis_y = U.normalized();
    C.axis_x = Unit(C.axis_y ^ z0);
    C.axis_z = C.axis_x ^ C.axis_y;
    C.origin = B->GetDatumPosBer(e.node);
    f3dPoint q0 = Q0, q1 = Q1, p0 = P0, p1 = P1t;
    coord_trans(q0, C, 0);
    coord_trans(q1, C, 0);
    coord_trans(p0, C, 0);
    coord_trans(p1, C, 0);
    q0.z = q1.z;
    p0.z = q1.z;
    p1.z = q1.z;
    f3dPoint P(0, 0, 0);
    f3dPoint crossing;
    if (Int3dpl(f3dLine(q0, q1), f3dLine(p0, p1), crossing) == 1)
        P = crossing;
    coord_trans(P, C, 1);
    return P;
}

} // namespace jgpos
