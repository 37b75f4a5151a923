// The bolts of a joint: side 1 on base angle 1 (one row staggered between the legs, or two rows on
// the gauge lines g1 and g2), side 2 on base angle 2 beyond the gap, continuing side 1's rows.
#include "design/joint/joint_designer.h"

#include "model/base/bitword.h"
#include "model/library/library_bolt.h"
#include "model/library/library_lookup.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/joint/joint.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"

#include <algorithm>
#include <cmath>

namespace {

// The template bolt of a side sized by the library for the diameter and grip; the library's
// message when no size fits.
void SizeTemplate(CLsPart& templ, int d, double grip)
{
    templ.SetDiameter(d);
    if (!SelLsGuiGeByL0(&templ, d, grip)) {
        CString text;
        text.Format("在螺栓规格库中没有找到符合M%dX%.f的螺栓规格", d, grip);
        throw text;
    }
    templ.throughThick = grip;
}

// The foot of pt on the infinite line through the segment.
f3dPoint FootOnLine(const f3dLine& line, const f3dPoint& pt)
{
    const f3dPoint d = line.endPt - line.startPt;
    const double len2 = d.mod2();
    if (len2 < 1e-18)
        return line.startPt;
    // k is not limited to 0..1, so a point beyond an end gives a foot outside the segment: on a
    // line from 0 to 200, a point at -50 gives k = -0.25 and a foot at -50.
    const double k = ((pt - line.startPt) * d) / len2;
    return line.startPt + d * k;
}

} // namespace

// Copies the positioned template into a new bolt of the tower, records where it sits relative to
// its base angle, and adds it to the parts it passes through. pt lies on the outer face of leg 0
// (X) or leg 1 (Y). baseJgLine must already run along the same side's base angle, since the length
// offset is measured on it.
void CJointDesigner::PlaceBolt(CLsPart& templ, const f3dPoint& pt, int leg, double gauge, int side, int rayNo)
{
    CJgPart* base = side == 0 ? baseJg1 : baseJg2;
    const f3dPoint n = leg == 0 ? wingNormX : wingNormY;
    // How deep the bolt's base lies below the outer faces of the base angles: under the side's own
    // leg with an outer wrap only; under the inner angle or plate, which lies under the thicker leg
    // (the fillers make up the thinner one), otherwise.
    double t = side == 0 ? thick1 : thick2;
    const int form = joint->jointStyle;
    // With base legs 10 and 8 thick and an inner angle of 6, both sides get t = 16; with form 0,
    // side 0 gets 10 and side 1 gets 8.
    if (form == 1 || form == 2)
        t = std::max(thick1, thick2) + (jgA ? jgA->GetThick() : 0);
    else if (form >= 3) {
        CPlankPart* plate = leg == 0 ? plankE : plankF;
        t = std::max(thick1, thick2) + (plate ? plate->GetThick() : 0);
    }
    templ.SetWorkNorm(n);
    templ.SetBasePoint(pt - n * t);
    // Zero leaves the template's row word alone; the single-row layouts set it once beforehand for
    // the whole row.
    if (rayNo > 0)
        templ.rayNoWord = NumToBit(rayNo);
    CLsPart* bolt = ctx.tower.Ls.Add(true);
    bolt->CopyProperty(templ);
    bolt->rayNoWord = templ.rayNoWord;
    // The wing number depends on which end of base angle 1 is at the joint, and both sides use
    // that answer: at its start, leg 0 is wing 1 and leg 1 is wing 0; otherwise the reverse.
    const bool jointAtStart1 = baseJg1->startNode && baseJg1->startNode->handle == joint->baseNodeHandle;
    const int wing = leg == 0 ? (jointAtStart1 ? 1 : 0) : (jointAtStart1 ? 0 : 1);
    CLsPosPara& pos = bolt->EditPosDesign();
    pos.posStyle = LS_POS_JG_END;
    pos.datumJg1Handle = base->handle;
    pos.direction = JointEndFlag(*base);
    pos.offsetWing = wing;
    pos.wingOffset = gauge;
    pos.normOffset = -t;

    lsFootPt = FootOnLine(baseJgLine, bolt->GetBasePoint());
    const bool endAtStart = JointEndFlag(*base) == 0;
    const f3dPoint a = endAtStart ? base->GetStartPos() : base->GetEndPos();
    const double odd = endAtStart ? base->startOddment : base->endOddment;
    const double dist = (a - lsFootPt).mod();
    // A foot on the angle's line adds its distance from the joint end to the oddment, one outside
    // subtracts it: with an oddment of 30, a foot 95 along gives 125, and one 10 beyond the end
    // gives 20.
    pos.lenOffset = baseJgLine.PtInLine(lsFootPt, 0.03) > 0 ? odd + dist : odd - dist;

    bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(base->handle);
    bolt->EditNormDesign().norm_wing = wing;
    bolt->EditNormDesign().direction = 0;

    const bool baseAtStart = base->startNode && base->startNode->handle == joint->baseNodeHandle;
    if (baseAtStart)
        base->AppendStartLsRef(bolt->GetLsRef(0), 1);
    else
        base->AppendEndLsRef(bolt->GetLsRef(0), 1);
    // The filler takes the bolt only on the side with the thinner leg: with legs of 8 and 10 that
    // is side 0. Equal legs give false for both sides.
    const bool thinner = side == 0 ? thick1 < thick2 : thick1 > thick2;
    CPlankPart* filler = leg == 0 ? plankG : plankH;
    if (filler && thinner)
        filler->AppendLsRef(bolt->GetLsRef(0), 1);
    CPlankPart* splice = leg == 0 ? plankE : plankF;
    switch (form) {
    case 0:
        jgB->AppendMidLsRef(bolt->GetLsRef(1), 1);
        break;
    case 1:
        jgB->AppendMidLsRef(bolt->GetLsRef(1), 1);
        jgA->AppendMidLsRef(bolt->GetLsRef(0), 1);
        break;
    case 2:
        jgA->AppendMidLsRef(bolt->GetLsRef(1), 1);
        if (splice)
            splice->AppendLsRef(bolt->GetLsRef(0), 1);
        break;
    default:
        jgB->AppendMidLsRef(bolt->GetLsRef(1), 1);
        if (splice)
            splice->AppendLsRef(bolt->GetLsRef(0), 1);
        break;
    }
}

// Moves one staggered pair of lines by step and lays one bolt per leg: X2 with Y1, or X1 with Y2.
// The row points keep the new positions, so the next call goes on from there.
void CJointDesigner::StepStaggeredRows(CLsPart& templ, const f3dPoint& step, bool secondRowFirst, int side)
{
    const int* gauges = side == 0 ? zhunJu1 : zhunJu2;
    const int g1 = gauges[1], g2 = gauges[2];
    const int ray = side * 4;
    if (secondRowFirst) {
        rowPtX2 = rowPtX2 + step;
        rowPtY1 = rowPtY1 + step;
        PlaceBolt(templ, rowPtX2, 0, g2, side, ray + 2);
        PlaceBolt(templ, rowPtY1, 1, g1, side, ray + 3);
    } else {
        rowPtX1 = rowPtX1 + step;
        rowPtY2 = rowPtY2 + step;
        PlaceBolt(templ, rowPtX1, 0, g1, side, ray + 1);
        PlaceBolt(templ, rowPtY2, 1, g2, side, ray + 4);
    }
}

// lsCount is the number of bolts per leg, so n lays 2n bolts. With two rows, the row points and
// secondRowFirst stay in members for side 2 to continue from, hence side 1 must be laid first.
bool CJointDesigner::LayLsSide1()
{
    CLsPart templ;
    const int d = linkPara1.lsDiameter;
    SizeTemplate(templ, d, CalGripThick(0));
    baseJgLine = f3dLine(baseJg1->GetStartPos(), baseJg1->GetEndPos());
    const int n = linkPara1.lsCount;
    if (n <= 0)
        return true;
    const UCS_STRU& u = joint->ucs;
    const f3dPoint O = u.origin;
    const int e = lsSpace1.endSpace;
    if (linkPara1.lsRows == 1) {
        const int s = lsSpace1.singleRowSpace;
        const int g = zhunJu1[0];
        templ.rayNoWord = NumToBit(rayCounter);
        ++rayCounter;
        for (int j = 0; j < n; ++j) {
            if (j == 0) {
                // The legs are staggered by half a pitch: with e = 30, s = 60 and layout 0, the X
                // bolts sit at 30, 90, 150 and the Y bolts at 60, 120, 180.
                const int aX = downLsLayout == 0 ? e : e + s / 2;
                const int aY = downLsLayout == 0 ? e + s / 2 : e;
                singleRowPtX = O + u.axis_z * aX + u.axis_x * g;
                singleRowPtY = O + u.axis_z * aY + u.axis_y * g;
            } else {
                singleRowPtX = singleRowPtX + u.axis_z * s;
                singleRowPtY = singleRowPtY + u.axis_z * s;
            }
            PlaceBolt(templ, singleRowPtX, 0, g, 0, 0);
            PlaceBolt(templ, singleRowPtY, 1, g, 0, 0);
        }
        return true;
    }
    ++rayCounter;
    const int S = lsSpace1.doubleRowSpace;
    const int h = S / 2;
    const int g1 = zhunJu1[1], g2 = zhunJu1[2];
    const bool even = n % 2 == 0;
    // Positions along Z of X1, X2, Y1, Y2.
    int at[4];
    // Parity picks the starting stagger so that the bolt nearest the gap falls on X1 and Y2 for
    // layout 0, and on X2 and Y1 otherwise. With e = 30, S = 80, layout 0 and n = 3, X1 has 30 and
    // 110 and X2 has 70; with n = 4, X2 has 30 and 110 and X1 has 70 and 150.
    if (even == (downLsLayout == 0)) {
        at[0] = e + h, at[1] = e, at[2] = e, at[3] = e + h;
    } else {
        at[0] = e, at[1] = e + h, at[2] = e + h, at[3] = e;
    }
    secondRowFirst = downLsLayout == 0 ? 0 : 1;
    rowPtX1 = O + u.axis_z * at[0] + u.axis_x * g1;
    rowPtX2 = O + u.axis_z * at[1] + u.axis_x * g2;
    rowPtY1 = O + u.axis_z * at[2] + u.axis_y * g1;
    rowPtY2 = O + u.axis_z * at[3] + u.axis_y * g2;
    if (n == 1) {
        if (at[0] == e)
            PlaceBolt(templ, rowPtX1, 0, g1, 0, 1);
        else
            PlaceBolt(templ, rowPtX2, 0, g2, 0, 2);
        if (at[2] == e)
            PlaceBolt(templ, rowPtY1, 1, g1, 0, 3);
        else
            PlaceBolt(templ, rowPtY2, 1, g2, 0, 4);
        return true;
    }
    PlaceBolt(templ, rowPtX1, 0, g1, 0, 1);
    PlaceBolt(templ, rowPtX2, 0, g2, 0, 2);
    PlaceBolt(templ, rowPtY1, 1, g1, 0, 3);
    PlaceBolt(templ, rowPtY2, 1, g2, 0, 4);
    for (int i = 2; i < n; i += 2) {
        const f3dPoint step = u.axis_z * S;
        StepStaggeredRows(templ, step, secondRowFirst, 0);
        if (i + 1 < n)
            StepStaggeredRows(templ, step, !secondRowFirst, 0);
    }
    return true;
}

bool CJointDesigner::LayLsSide2()
{
    CLsPart templ;
    SizeTemplate(templ, linkPara2.lsDiameter, CalGripThick(1));
    baseJgLine = f3dLine(baseJg2->GetStartPos(), baseJg2->GetEndPos());
    if (linkPara2.lsCount <= 0)
        return true;
    if (linkPara2.lsRows == 1)
        LayLsSingleRow(templ);
    else
        LayLsMultiRow(templ);
    return true;
}

// Measures from the joint origin, not from side 1's last bolts: e1 reaches the cut end of base
// angle 1, then come the gap and the end distance. With e1 = 200, gap 10, e2 = 30, s2 = 60 and
// layout 0, X starts at 240 and Y at 270.
bool CJointDesigner::LayLsSingleRow(CLsPart& templ)
{
    templ.rayNoWord = NumToBit(rayCounter);
    ++rayCounter;
    const UCS_STRU& u = joint->ucs;
    const int e1 = upOffset - kJointPlankClearance - JointOriginOffset();
    const int gap = static_cast<int>(AngleGap());
    const int e2 = lsSpace2.endSpace, s2 = lsSpace2.singleRowSpace;
    const int g = zhunJu2[0];
    for (int k = 0; k < linkPara2.lsCount; ++k) {
        if (k == 0) {
            const int aX = e1 + gap + e2 + (downLsLayout == 0 ? 0 : s2 / 2);
            const int aY = e1 + gap + e2 + (downLsLayout == 0 ? s2 / 2 : 0);
            singleRowPtX = u.origin + u.axis_z * aX + u.axis_x * g;
            singleRowPtY = u.origin + u.axis_z * aY + u.axis_y * g;
        } else {
            singleRowPtX = singleRowPtX + u.axis_z * s2;
            singleRowPtY = singleRowPtY + u.axis_z * s2;
        }
        PlaceBolt(templ, singleRowPtX, 0, g, 1, 0);
        PlaceBolt(templ, singleRowPtY, 1, g, 1, 0);
    }
    return true;
}

// i counts the bolts per leg already laid. An odd count is finished inside the pair methods, which
// lay the last single bolt and return false: a count of 5 takes 2 at i = 0 and 3 at i = 2.
bool CJointDesigner::LayLsMultiRow(CLsPart& templ)
{
    UCS_STRU ucs = joint->ucs;
    templ.rayNoWord = NumToBit(rayCounter);
    ++rayCounter;
    for (int i = 0; i < linkPara2.lsCount; i += 2) {
        const bool goOn = i == 0 ? LayLsFirstPair(templ, ucs) : LayLsNextPair(templ, i, ucs);
        if (!goOn)
            break;
    }
    return true;
}

// Lays the first one, two or three bolts per leg beyond the gap and settles secondRowFirst for the
// rest of side 2: when set, X2 and Y1 lie nearer the gap. False means the side is complete.
bool CJointDesigner::LayLsFirstPair(CLsPart& templ, UCS_STRU& ucs)
{
    const int gap = static_cast<int>(AngleGap());
    const int e1 = lsSpace1.endSpace, e2 = lsSpace2.endSpace;
    const int S1 = lsSpace1.doubleRowSpace, S2 = lsSpace2.doubleRowSpace;
    const int g1 = zhunJu2[1], g2 = zhunJu2[2];
    int h[4];
    // Side 1 of one row starts the rows afresh, e2 from base angle 2's cut end. So does side 1 of
    // two rows with one bolt per leg: it laid bolts on two of the four lines only, so the other
    // two have no last bolt to go on from; the pair nearest the gap then lies on the lines side 1
    // ended with ("对眼") or on the other two ("互补").
    const bool fresh = linkPara1.lsRows == 1 || linkPara1.lsCount == 1;
    if (fresh) {
        if (linkPara1.lsRows == 1)
            secondRowFirst = downLsLayout == 0 ? 1 : 0;
        else if (lsArrange == 1)
            secondRowFirst = secondRowFirst ? 0 : 1;
        const int half = S2 / 2;
        h[0] = h[3] = secondRowFirst ? half : 0;
        h[1] = h[2] = secondRowFirst ? 0 : half;
        const int E1 = upOffset - kJointPlankClearance - JointOriginOffset();
        const f3dPoint base = ucs.origin + ucs.axis_z * (E1 + gap + e2);
        rowPtX1 = base + ucs.axis_z * h[0] + ucs.axis_x * g1;
        rowPtX2 = base + ucs.axis_z * h[1] + ucs.axis_x * g2;
        rowPtY1 = base + ucs.axis_z * h[2] + ucs.axis_y * g1;
        rowPtY2 = base + ucs.axis_z * h[3] + ucs.axis_y * g2;
    } else {
        if (lsArrange == 1)
            secondRowFirst = secondRowFirst ? 0 : 1;
        // Side 1's line pairs end S1 / 2 apart; the shifts cancel that lag and set up S2 / 2
        // instead. With S1 = 80 and S2 = 100, keeping the leading pair moves it by 0 and the other
        // by 90; swapping moves the lagging pair by 40 and the other by 50. Either way they end 50
        // apart.
        if (lsArrange == 0) {
            if (secondRowFirst)
                h[0] = S2 / 2 + S1 / 2, h[1] = 0, h[2] = 0, h[3] = S2 / 2 + S1 / 2;
            else
                h[0] = 0, h[1] = S2 / 2 + S1 / 2, h[2] = S2 / 2 + S1 / 2, h[3] = 0;
        } else {
            if (secondRowFirst)
                h[0] = S2 / 2, h[1] = S1 / 2, h[2] = S1 / 2, h[3] = S2 / 2;
            else
                h[0] = S1 / 2, h[1] = S2 / 2, h[2] = S2 / 2, h[3] = S1 / 2;
        }
        const int dg1 = zhunJu2[1] - zhunJu1[1], dg2 = zhunJu2[2] - zhunJu1[2];
        const int across = gap + e1 + e2;
        rowPtX1 = rowPtX1 + ucs.axis_z * (across + h[0]) + ucs.axis_x * dg1;
        rowPtX2 = rowPtX2 + ucs.axis_z * (across + h[1]) + ucs.axis_x * dg2;
        rowPtY1 = rowPtY1 + ucs.axis_z * (across + h[2]) + ucs.axis_y * dg1;
        rowPtY2 = rowPtY2 + ucs.axis_z * (across + h[3]) + ucs.axis_y * dg2;
    }
    const int n2 = linkPara2.lsCount;
    if (n2 == 1) {
        if (secondRowFirst) {
            PlaceBolt(templ, rowPtX2, 0, g2, 1, 6);
            PlaceBolt(templ, rowPtY1, 1, g1, 1, 7);
        } else {
            PlaceBolt(templ, rowPtX1, 0, g1, 1, 5);
            PlaceBolt(templ, rowPtY2, 1, g2, 1, 8);
        }
        return false;
    }
    PlaceBolt(templ, rowPtX1, 0, g1, 1, 5);
    PlaceBolt(templ, rowPtX2, 0, g2, 1, 6);
    PlaceBolt(templ, rowPtY1, 1, g1, 1, 7);
    PlaceBolt(templ, rowPtY2, 1, g2, 1, 8);
    if (n2 == 3) {
        const f3dPoint step = ucs.axis_z * S2;
        // The third bolt goes one pitch beyond the pair nearest the gap, which keeps the spacing
        // even: 0, 50 and 100 for S2 = 100.
        StepStaggeredRows(templ, step, secondRowFirst, 1);
        return false;
    }
    return true;
}

// Moves the four lines on by one full pitch, which keeps the stagger set by LayLsFirstPair.
bool CJointDesigner::LayLsNextPair(CLsPart& templ, int i, UCS_STRU& ucs)
{
    const int S2 = lsSpace2.doubleRowSpace;
    const int g1 = zhunJu2[1], g2 = zhunJu2[2];
    const f3dPoint step = ucs.axis_z * S2;
    rowPtX1 = rowPtX1 + step;
    rowPtX2 = rowPtX2 + step;
    rowPtY1 = rowPtY1 + step;
    rowPtY2 = rowPtY2 + step;
    PlaceBolt(templ, rowPtX1, 0, g1, 1, 5);
    PlaceBolt(templ, rowPtX2, 0, g2, 1, 6);
    PlaceBolt(templ, rowPtY1, 1, g1, 1, 7);
    PlaceBolt(templ, rowPtY2, 1, g2, 1, 8);
    // i bolts per leg were there before and two were just laid, so equality means one is left: i =
    // 2 with a count of 5.
    if (i + 3 == linkPara2.lsCount) {
        StepStaggeredRows(templ, step, secondRowFirst, 1);
        return false;
    }
    return true;
}
