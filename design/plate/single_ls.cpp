// The single bolt that joins two ray angles to the datum angle at a node without a plate: one ray
// on each side of the datum leg, each ending at the node with a one-bolt connection.
#include "design/plate/plank_designer.h"

#include "commands/cut_angle.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/utilities.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/node/node.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"

namespace {

// The first two of the first three face-1 angles that are not the datum angle.
bool TwoRays(const std::vector<CJgPart*>& face1, const CJgPart* datum, CJgPart*& a, CJgPart*& b)
{
    // Both outputs are reset first, so a false return can still leave one or both of them set;
    // callers use them only after true.
    a = b = nullptr;
    for (size_t i = 0; i < face1.size() && i < 3; ++i) {
        if (face1[i] == datum)
            continue;
        if (!a)
            a = face1[i];
        else if (!b)
            b = face1[i];
        else
            return false; // three rays
    }
    // False too when fewer than two rays turn up, for example with an empty list.
    return a && b;
}

} // namespace

// Answers 1 only for a datum angle with two rays on opposite sides of it, each ending at the node
// with one bolt. DesignSingleLs checks none of this again except that there are two rays, so this
// test has to pass before it.
int CPlankDesigner::CanDesignSingleBolt()
{
    const std::vector<CJgPart*>& face1 = faceJgList[0];
    if (face1.size() != 3 || !datumJg)
        return 0;
    CJgPart *a = nullptr, *b = nullptr;
    if (!TwoRays(face1, datumJg, a, b))
        return 0;
    if (GetJgWorkWing(a) == GetJgWorkWing(b))
        return 0;
    for (CJgPart* jg : { a, b }) {
        const int end = GetJgLinkEnd(jg);
        // End 0 is the start and 2 the end; 1 means the angle runs through the node, which a ray
        // may not do.
        if (end == 1)
            return 0;
        if ((end == 0 ? jg->startLink : jg->endLink).lsCount != 1)
            return 0;
    }
    return 1;
}

// Returns 0 before touching anything when the datum angle or a ray is lacking. Refusals further on
// are thrown, either as CString or as a plain string, so a caller has to catch both types.
int CPlankDesigner::DesignSingleLs()
{
    CJgPart *a = nullptr, *b = nullptr;
    if (!datumJg || !TwoRays(faceJgList[0], datumJg, a, b))
        return 0;
    CTower& tower = ctx.tower;
    const double t0 = datumJg->GetThick();
    const double tA = a->GetThick(), tB = b->GetThick();
    const f3dPoint z = plank->ucs.axis_z;

    // A scratch bolt collects normal, size and base point; the tower's own bolt is added only
    // after the last throw below, so a refusal leaves no bolt behind.
    CLsPart temp;
    temp.SetWorkNorm(z);
    const int d = SelLsDByWingWide(std::min(a->GetWidth(), b->GetWidth()));
    LsSpace space {};
    GetLsSpace(space, d);
    // The bolt clamps all three legs: rays of 5 and 6 on a datum leg of 8 give a grip of 19.
    const double grip = tA + tB + t0;
    if (!SelLsGuiGeByL0(&temp, d, grip)) {
        CString text;
        text.Format("在螺栓规格库中没有找到符合M%dX%.f的螺栓规格", d, grip);
        throw text;
    }
    int legA = 0, legB = 0;
    const int sA = GetJgWorkWing(a, &legA);
    GetJgWorkWing(b, &legB);
    const CJgPosPara& aPara = GetJgLinkEnd(a) == 0 ? a->StartPosPara() : a->EndPosPara();
    // The datum leg is taken from the first ray's placement alone; 0 is the X leg, 1 the Y leg.
    int leg = 0;
    if (aPara.IsInDatumJgWingX())
        leg = 0;
    else if (aPara.IsInDatumJgWingY())
        leg = 1;
    else
        throw "射线角钢连接端位置不正确，不能进行单螺栓设计";
    f3dPoint p = leg == 0 ? datumJg->GetDatumPosWingX(datumNode) : datumJg->GetDatumPosWingY(datumNode);
    double h = 0;
    // The base point is set back along z by the datum leg and the ray beyond it, the one whose
    // work wing is 1. With t0 = 8 and that ray 6 thick, h is -14; the other ray's thickness counts
    // only in the grip.
    if (sA == 1) {
        p = p - z * (tA + t0);
        h = -(t0 + tA);
    } else {
        p = p - z * (tB + t0);
        h = -(t0 + tB);
    }
    temp.SetBasePoint(p);

    // The datum angle's gauges: its own, or the library row taken over as its own set.
    if (!datumJg->useOwnGauge) {
        JgZhunJu zj {};
        GetJgZhunJu(zj, datumJg->GetWidth());
        const int32_t row[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
        std::copy(row, row + 4, datumJg->gaugeX);
        std::copy(row, row + 4, datumJg->gaugeY);
    }
    // Styles 0 to 3 pick g, g1, g2 or g3; any other value takes the node's own distance, cut to
    // whole millimetres (37.8 becomes 37).
    const int selector = leg == 0 ? datumNode->wingXOffsetStyle : datumNode->wingYOffsetStyle;
    const int32_t* gauges = leg == 0 ? datumJg->gaugeX : datumJg->gaugeY;
    const double wingOffset = selector >= 0 && selector <= 3
        ? gauges[selector]
        : static_cast<int>(leg == 0 ? datumNode->wingXOffsetDist : datumNode->wingYOffsetDist);

    CLsPart* bolt = tower.Ls.Add(true);
    NoteNewBolt(bolt->handle);
    CLsPosPara& pos = bolt->EditPosDesign();
    pos.posStyle = LS_POS_NODE;
    pos.datumJg1Handle = datumJg->handle;
    pos.datumNodeHandle = datumNode->handle;
    pos.lenOffset = 0;
    pos.direction = 0;
    pos.offsetWing = leg;
    pos.wingOffset = wingOffset;
    const f3dPoint legNorm = leg == 0 ? datumJg->normX : datumJg->normY;
    bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(datumJg->handle);
    bolt->EditNormDesign().norm_wing = leg;
    bolt->EditNormDesign().direction = temp.GetWorkNorm() * legNorm > 0 ? 0 : 1;
    bolt->CopyProperty(temp);
    // The same set-back as in the base point p, so that the position design and the base point
    // agree.
    pos.normOffset = h;

    const int cutClearance = ctx.settings.vertexGap > 0 ? ctx.settings.vertexGap : 5;
    const CLsRef ref = bolt->GetLsRef(kHoleOnly);
    for (CJgPart* x : { a, b }) {
        // Taken before the offsets, oddment and cut change, so that it holds the ray as it was.
        SaveJgSnapshot(x);
        const bool starts = GetJgLinkEnd(x) == 0;
        CJgPosPara& para = starts ? x->EditStartPosPara() : x->EditEndPosPara();
        int wing = 0;
        if (GetJgWorkWing(x, &wing) == 1) {
            // The ray lies beyond the datum leg.
            if (wing == 0) {
                para.offsetXStyle = 4;
                para.offsetXDist = -t0;
            } else {
                para.offsetYStyle = 4;
                para.offsetYDist = -t0;
            }
        }
        // The flags are cleared after the offset is set and before the end is calculated, so that
        // the new offset enters the result.
        x->ClearCalFlags();
        if (starts) {
            x->CalStartPos();
            x->SetStartOddment(space.endSpace, 0);
        } else {
            x->CalEndPos();
            x->SetEndOddment(space.endSpace, 0);
        }
        CalCutJg(datumJg, x, starts ? 1 : 0, cutClearance, 1);
        x->SetModified();
        NoteNewLsRef(x->handle, bolt->handle);
        if (starts)
            x->AppendStartLsRef(ref, 1);
        else
            x->AppendEndLsRef(ref, 1);
    }
    NoteNewLsRef(datumJg->handle, bolt->handle);
    // Unlike the rays, the datum angle may run through the node, hence the third case for its
    // middle bolts.
    const int datumEnd = GetJgLinkEnd(datumJg);
    if (datumEnd == 0)
        datumJg->AppendStartLsRef(ref, 1);
    else if (datumEnd == 2)
        datumJg->AppendEndLsRef(ref, 1);
    else
        datumJg->AppendMidLsRef(ref, 1);
    plank->AppendLsRef(bolt->GetLsRef(kCounted), 1); // the plate counts the bolt, the angles hold the hole
    ctx.view.ClearSelection();
    return 1;
}
