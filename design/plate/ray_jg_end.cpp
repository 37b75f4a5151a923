// The connected end of a ray angle: its ridge offset, the collision back-off against the datum angle
// and its neighbours, the bolt layout edited in the angle-end dialog, the bolts with their design
// records, a pad plate where the end needs one, the oddment and the bolt lines of the end.
#include "design/plate/plank_designer.h"

#include "design/plate/combined_faces.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/base/bitword.h"
#include "model/library/library_bolt.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/bolt/ls_washers.h"
#include "model/library/library_lookup.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"
#include "solids/jg_seg_body.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kOddmentLimit = 1000;
// How far a bolt of other parts may be left from the angle that moves under it, in mm.
constexpr double kLeftBehindTolerance = 0.5;
// What a measure of a ray's lean gives where moving its end cannot settle it.
constexpr double kUnsettledLean = -1e9;
constexpr const char* kOddmentLimitText = "正负头超出极限，设计失败";

double DistToLine(const f3dPoint& p, const f3dPoint& a, const f3dPoint& b)
{
    f3dPoint u = b - a;
    if (normalize(u) == 0)
        return (p - a).mod();
    return ((p - a) ^ u).mod();
}

// The point of line a0 + s ua nearest the line c0 + t uc (both directions unit): where two gauge
// lines of one plane cross, on the first.
f3dPoint CrossOnFirst(const f3dPoint& a0, const f3dPoint& ua, const f3dPoint& c0, const f3dPoint& uc)
{
    const double b = ua * uc;
    const f3dPoint w = a0 - c0;
    const double denom = 1 - b * b;
    const double s = std::fabs(denom) < 1e-12 ? 0 : (b * (uc * w) - (ua * w)) / denom;
    return a0 + ua * s;
}

// Whether a bolt of the given diameter at `base`, its axis `norm`, stands nearer to a bolt the plate
// holds already, on a parallel axis through the same parts, than the single-row spacing of the
// larger of the two.
bool NearerThanSpacing(CLsRefList& plateBolts, const f3dPoint& base, const f3dPoint& norm, int diameter, double grip)
{
    for (CLsRef& ref : plateBolts) {
        const CLsPart* other = ref.GetLsPtr();
        if (!other || std::fabs(other->workNorm * norm) < 0.999)
            continue;
        f3dPoint d = other->basePos - base;
        if (std::fabs(d * norm) > std::max(grip, other->throughThick) + 1)
            continue;
        d = d - norm * (d * norm);
        LsSpace space {};
        if (!GetLsSpace(space, std::max(diameter, static_cast<int>(other->diameter))))
            continue;
        if (d.mod() < space.singleRowSpace - 0.5)
            return true;
    }
    return false;
}

// Where a slab lies along a bolt's axis, measured from the bolt's base: the slab `thick` deep below
// the plane through `top` with normal n. False when the axis runs along the plane.
bool SlabAlongBolt(const CLsPart& bolt, const f3dPoint& top, const f3dPoint& n, double thick, double& lo, double& hi)
{
    const double c = bolt.workNorm * n;
    if (std::fabs(c) < 1e-6)
        return false;
    const double s0 = ((top - bolt.basePos) * n) / c;
    const double s1 = ((top - n * thick - bolt.basePos) * n) / c;
    lo = std::min(s0, s1);
    hi = std::max(s0, s1);
    return true;
}

void SizeText(char* out, size_t room, const CLsPart& bolt)
{
    std::snprintf(out, room, "%sM%dX%.0f", bolt.grade, bolt.diameter, bolt.validLen);
}

} // namespace

// The other end of the ray laid `offset` off its datum angle as the near end was, where that datum
// is of half the gap given (0 a single angle) and no design has laid that end yet (its leg's offset
// 0, as linked), unless the move would leave bolts behind.
// The datum angle of the ray's other end: the one its position design names, or its node's father.
static const CJgPart* OtherEndDatum(CTower& tower, CJgPart& ray, bool start)
{
    CNode* node = start ? ray.endNode : ray.startNode;
    if (!node)
        return nullptr;
    const CJgPosPara& para = start ? ray.EndPosPara() : ray.StartPosPara();
    const uint32_t datumHandle = para.datumJgHandle > 0x20 ? para.datumJgHandle : node->fatherJgHandle;
    const CJgPart* datum = tower.GroupJg.FromHandle(datumHandle);
    return datum ? datum : tower.Jg.FromHandle(datumHandle);
}

static void MoveOtherEndAlike(CTower& tower, CJgPart& ray, bool start, int wing, double offset, double halfGap,
    const CPlankPart* own)
{
    const CJgPart* datum = OtherEndDatum(tower, ray, start);
    CJgPosPara& para = start ? ray.EditEndPosPara() : ray.EditStartPosPara();
    const f3dPoint legNorm = wing == 0 ? ray.GetWingNormX() : ray.GetWingNormY();
    if (!datum || datum == &ray || std::fabs(HalfGapOfTheFace(tower, datum, legNorm) - halfGap) > 1e-6)
        return;
    int32_t& style = wing == 0 ? para.offsetXStyle : para.offsetYStyle;
    double& dist = wing == 0 ? para.offsetXDist : para.offsetYDist;
    if (style != 4 || dist != 0)
        return;
    const CJgPosPara was = para;
    const f3dPoint from = start ? ray.GetEndPos() : ray.GetStartPos();
    dist = offset;
    ray.ClearCalFlags();
    start ? ray.CalEndPos() : ray.CalStartPos();
    const f3dPoint move = (start ? ray.GetEndPos() : ray.GetStartPos()) - from;
    bool behind = false;
    if (ray.lsRefList)
        for (CLsRef& ref : *ray.lsRefList) {
            const CLsPart* bolt = ref.GetLsPtr();
            if (bolt && !(own && own->lsRefList && own->lsRefList->FromHandle(bolt->handle)))
                behind = behind || LeftBehindByEndMove(ray, *bolt, !start, move) > kLeftBehindTolerance;
        }
    if (behind) {
        para = was;
        start ? ray.SetEndPos(from) : ray.SetStartPos(from);
        return;
    }
    ray.SetModified();
}

void LayOtherEndAlike(CTower& tower, CJgPart& ray, bool start, int wing, double offset, double halfGap,
    const CPlankPart* own)
{
    // Only the offset a plate at a combined angle of this gap gives, on either side of the plate.
    if (halfGap <= 0 || std::fabs(offset + halfGap) > 1e-6)
        return;
    MoveOtherEndAlike(tower, ray, start, wing, offset, halfGap, own);
}

// Where a ray runs between the flange of a T-shaped combined angle and its stem (the legs at the
// two ends of a face turned one against the other), a plate of this thickness at its other end
// would lay it there by another offset: the plate on a flange lies on the legs' outer face, the one
// in a stem's gap half the gap into them. Its other end, not laid by a design yet, is laid so,
// unless the move would leave bolts behind; moved at this end only, the ray leaned by half the gap
// and more over its length, and at its crossing with another diagonal the two stood 3 mm apart.
static void LayOtherEndAcrossATee(CTower& tower, CJgPart& ray, bool start, int wing, int faceSide, double halfGap,
    double plateThick, const CJgPart* datum, const CPlankPart* own)
{
    const CJgPart* other = OtherEndDatum(tower, ray, start);
    auto tee = [&](const CJgPart* jg) {
        const CGroupJgPart* group = CombinedMemberOf(tower, jg);
        return group && group->groupStyle == GROUP_JG_T;
    };
    if (!other || other == &ray || !(tee(datum) || tee(other)))
        return;
    const f3dPoint legNorm = wing == 0 ? ray.GetWingNormX() : ray.GetWingNormY();
    const double otherHalf = HalfGapOfTheFace(tower, other, legNorm);
    if (std::fabs(otherHalf - halfGap) < 1e-6)
        return;
    const double offset = faceSide == 1 ? -otherHalf : otherHalf - plateThick;
    if (std::fabs(offset) > 1e-6)
        MoveOtherEndAlike(tower, ray, start, wing, offset, otherHalf, own);
}

void CPlankDesigner::CalRayJgBerOffset()
{
    if (curJg == datumJg || (datumNode && datumNode->fatherJgHandle == curJg->handle))
        return;
    curJg->ClearCalFlags();
    const double half = HalfGapOfTheFace(ctx.tower, datumJg, plank->ucs.axis_z);
    int wing = 0;
    const int faceSide = GetJgWorkWing(curJg, &wing);
    const bool endLinked = std::find(endLinkJgList.begin(), endLinkJgList.end(), curJg) != endLinkJgList.end();
    const double datumThick = datumJg ? datumJg->GetThick() : 0;
    if (endLinked && faceSide == 1)
        berOffset = -datumThick - half;
    else if (usePlank)
        berOffset = faceSide == 1 ? -half : half - plankThick;
    else
        berOffset = faceSide == 1 ? -datumThick - half : half;
    const bool start = GetJgLinkEnd(curJg) == 0;
    const CJgPosPara& para = start ? curJg->StartPosPara() : curJg->EndPosPara();
    if (para.IsInDatumJgBer())
        return;
    ApplyRayJgBerOffset();
}

void CPlankDesigner::ApplyRayJgBerOffset()
{
    if (curJg == datumJg || (datumNode && datumNode->fatherJgHandle == curJg->handle))
        return;
    curJg->ClearCalFlags();
    int wing = 0;
    GetJgWorkWing(curJg, &wing);
    const bool start = GetJgLinkEnd(curJg) == 0;
    CJgPosPara& para = start ? curJg->EditStartPosPara() : curJg->EditEndPosPara();
    const CJgPosPara was = para;
    const f3dPoint from = start ? curJg->GetStartPos() : curJg->GetEndPos();
    if (wing == 0) {
        para.offsetXStyle = 4;
        para.offsetXDist = berOffset;
    } else {
        para.offsetYStyle = 4;
        para.offsetYDist = berOffset;
    }
    if (start)
        curJg->CalStartPos();
    else
        curJg->CalEndPos();
    const f3dPoint to = start ? curJg->GetStartPos() : curJg->GetEndPos();
    if (LeftBehindByMove(curJg, start, to - from) <= kLeftBehindTolerance) {
        const double half = HalfGapOfTheFace(ctx.tower, datumJg, plank->ucs.axis_z);
        LayOtherEndAlike(ctx.tower, *curJg, start, wing, berOffset, half, plank);
        // A ray on a single angle whose leg faces away from the plate moves out by the plate's
        // thickness at this end: moved at this end only it would lean back into the plate, by 0.6 mm
        // at the far bolt of a 6 mm plate on a diagonal of 2.8 m, and a cross plate laid on it later
        // would take the lean. Its other end, on a single angle and not laid by a design yet, moves
        // out alike; the plate at that end finds it where its own thickness puts it.
        // A piece continuing the datum angle (a leg's next piece) is no such ray.
        const f3dPoint axis = (curJg->GetEndPos() - curJg->GetStartPos()).normalized();
        const bool continuesDatum = datumJg && std::fabs(axis * (datumJg->GetEndPos() - datumJg->GetStartPos()).normalized()) > 0.9;
        // A ray connected by its end lies on the datum angle's leg, not against the plate.
        const bool endLinked = std::find(endLinkJgList.begin(), endLinkJgList.end(), curJg) != endLinkJgList.end();
        if (half <= 0 && usePlank && plankThick > 0 && !continuesDatum && !endLinked && std::fabs(berOffset + plankThick) < 1e-6
            && (to - from).mod() > 0.5)
            MoveOtherEndAlike(ctx.tower, *curJg, start, wing, berOffset, 0, plank);
        if (usePlank && plankThick > 0 && !continuesDatum && !endLinked)
            LayOtherEndAcrossATee(ctx.tower, *curJg, start, wing, GetJgWorkWing(curJg), half, plankThick, datumJg, plank);
        return;
    }
    if (CarryCrossPlateWith(curJg, start, to - from))
        return;
    // The angle carries bolts of other parts (a cross plate's, a single bolt's) that the move
    // would leave behind: it stays where it is, and the plate is laid to it as it stands, as long
    // as its leg lies where the plate's face wants it.
    para = was;
    if (start)
        curJg->SetStartPos(from);
    else
        curJg->SetEndPos(from);
    const double depth = (to - from) * GetFaceNorm(GetJgLinkFace(curJg));
    if (std::fabs(depth) > kLeftBehindTolerance) {
        CString text;
        text.Format("射线角钢0X%X上已有其它构件的螺栓,不能移动,而它的肢离节点板面%.1fmm!",
            curJg->handle, std::fabs(depth));
        throw text;
    }
}

namespace {

// The top of a plate's material on one face and that face's normal: the material lies from the
// face's plane (through the plate's origin, or its bend line) up by the thickness.
void PlateFaceTop(const CPlankPart& plate, int face, double thick, f3dPoint& top, f3dPoint& n)
{
    n = plate.ucs.axis_z;
    f3dPoint underside = plate.ucs.origin;
    if (face >= 2 && face <= 3) {
        n = plate.Bends().huoQuNorm[face - 2];
        f3dPoint along;
        BendLineInModel(plate, face - 2, underside, along);
    }
    top = underside + n * thick;
}

// The face of a designed plate nearest square to a bolt.
int FaceSquareTo(const CPlankPart& plate, const CLsPart& bolt)
{
    int face = 1;
    double best = std::fabs(bolt.workNorm * plate.ucs.axis_z);
    for (int k = 2; k <= std::min<int>(plate.faceCount, 3); ++k) {
        const double square = std::fabs(bolt.workNorm * plate.Bends().huoQuNorm[k - 2]);
        if (square > best) {
            best = square;
            face = k;
        }
    }
    return face;
}

// How far an angle's leg stands off a plate along a bolt they share (negative where it stands
// inside the plate), and the way along the bolt from the plate to the leg.
bool LegClearance(const CLsPart& bolt, CJgPart& jg, int wing, const f3dPoint& top, const f3dPoint& n, double thick,
    double& gap, f3dPoint& away)
{
    const f3dPoint legNorm = wing == 0 ? jg.GetWingNormX() : jg.GetWingNormY();
    double plateLo = 0, plateHi = 0, legLo = 0, legHi = 0;
    if (!SlabAlongBolt(bolt, top, n, thick, plateLo, plateHi)
        || !SlabAlongBolt(bolt, jg.GetStartPos(), legNorm, jg.GetThick(), legLo, legHi))
        return false;
    const bool beyond = legLo + legHi > plateLo + plateHi;
    gap = beyond ? legLo - plateHi : plateLo - legHi;
    away = bolt.workNorm * (beyond ? 1.0 : -1.0);
    return true;
}

} // namespace

bool CPlankDesigner::MoveRayEndOut(bool start, int wing, const std::function<double(f3dPoint&)>& needed,
    const std::vector<const CPlankPart*>& moving)
{
    CJgPart* jg = curJg;
    f3dPoint away;
    double want = needed(away);
    if (want == 0 || want == kUnsettledLean)
        return false;
    CJgPosPara& para = start ? jg->EditStartPosPara() : jg->EditEndPosPara();
    int32_t& style = wing == 0 ? para.offsetXStyle : para.offsetYStyle;
    double& dist = wing == 0 ? para.offsetXDist : para.offsetYDist;
    if (style != 4)
        return false;
    const CJgPosPara was = para;
    const double laid = dist;
    const f3dPoint from = start ? jg->GetStartPos() : jg->GetEndPos();
    auto place = [&](double offset) {
        dist = offset;
        jg->ClearCalFlags();
        if (start)
            jg->CalStartPos();
        else
            jg->CalEndPos();
        return (start ? jg->GetStartPos() : jg->GetEndPos()) - from;
    };
    auto recalc = [&] {
        for (CLsRef& ref : *jg->GetLsRefList())
            if (CLsPart* bolt = ref.GetLsPtr()) {
                for (const CPlankPart* plate : moving)
                    if (plate->lsRefList && plate->lsRefList->FromHandle(bolt->handle)) {
                        bolt->CalBasePos();
                        bolt->CalWorkNorm();
                        break;
                    }
            }
    };
    // How far the end moves along `away` for each millimetre of its ridge offset.
    const double rate = place(laid + 1) * away;
    place(laid);
    bool settled = std::fabs(rate) >= 0.5;
    for (int pass = 0; settled && pass < 4 && std::fabs(want) > 0.005; ++pass) {
        const double moved = ((start ? jg->GetStartPos() : jg->GetEndPos()) - from) * away;
        place(laid + (moved + want) / rate);
        recalc();
        f3dPoint again;
        want = needed(again);
        settled = want != kUnsettledLean && (again.mod() == 0 || again * away > 0);
    }
    settled = settled && std::fabs(want) <= 0.005;
    if (settled) {
        // The bolts of other parts than the plates moved with the end are not left behind.
        const f3dPoint move = (start ? jg->GetStartPos() : jg->GetEndPos()) - from;
        for (CLsRef& ref : *jg->GetLsRefList()) {
            const CLsPart* bolt = ref.GetLsPtr();
            bool carried = false;
            for (const CPlankPart* plate : moving)
                carried = carried || (bolt && plate->lsRefList && plate->lsRefList->FromHandle(bolt->handle));
            if (bolt && !carried && LeftBehindByEndMove(*jg, *bolt, start, move) > kLeftBehindTolerance)
                settled = false;
        }
    }
    if (!settled) {
        para = was;
        if (start)
            jg->SetStartPos(from);
        else
            jg->SetEndPos(from);
        recalc();
        return false;
    }
    jg->SetModified();
    return true;
}

void CPlankDesigner::SettleRayLegOnThePlate()
{
    if (!usePlank || !plank || !curJg || curJg == datumJg || (datumNode && datumNode->fatherJgHandle == curJg->handle))
        return;
    const int face = GetJgLinkFace(curJg);
    if (face < 1 || face > 3)
        return;
    int wing = 0;
    GetJgWorkWing(curJg, &wing);
    const bool start = GetJgLinkEnd(curJg) == 0;
    // A lean stands the leg in the plate, or off it, by a millimetre or two; a leg farther off or
    // deeper in lies there for another reason and is not this step's to move.
    constexpr double kMostLean = 2.5;
    // The share of a move of the end given that a point of the angle takes, by where it lies.
    auto share = [&](bool atStart, const f3dPoint& p) {
        const f3dPoint endPt = atStart ? curJg->GetStartPos() : curJg->GetEndPos();
        f3dPoint axis = (atStart ? curJg->GetEndPos() : curJg->GetStartPos()) - endPt;
        const double len = axis.mod();
        return len < 1 ? 0.0 : 1 - ((p - endPt) * axis) / (len * len);
    };
    auto boltsIn = [&](const CPlankPart& plate) {
        std::vector<CLsPart*> bolts;
        for (CLsRef& ref : *curJg->GetLsRefList()) {
            CLsPart* bolt = ref.GetLsPtr();
            if (bolt && plate.lsRefList && plate.lsRefList->FromHandle(bolt->handle))
                bolts.push_back(bolt);
        }
        return bolts;
    };

    // The other end, laid out farther on the node plate there while this end still lay in, leaves
    // the leg off that plate now that this end is out too: it rests on that plate again.
    const CPlankPart* other = nullptr;
    std::vector<CLsPart*> otherBolts;
    for (CPlankPart& p : ctx.tower.Plank) {
        if (&p == plank || p.designType != 0 || p.vertexList.GetNodeNum() < 3)
            continue;
        std::vector<CLsPart*> bolts = boltsIn(p);
        bool far = !bolts.empty();
        for (CLsPart* bolt : bolts)
            far = far && share(!start, bolt->basePos) > 0.5;
        if (far) {
            if (other)
                return;
            other = &p;
            otherBolts = bolts;
        }
    }
    if (other) {
        MoveRayEndOut(!start, wing, [&](f3dPoint& away) {
            double least = 1e9;
            for (CLsPart* bolt : otherBolts) {
                f3dPoint top, n, toLeg;
                PlateFaceTop(*other, FaceSquareTo(*other, *bolt), other->GetThick(), top, n);
                double gap = 0;
                if (!LegClearance(*bolt, *curJg, wing, top, n, other->GetThick(), gap, toLeg))
                    continue;
                const double part = share(!start, bolt->basePos);
                if (gap < -0.005 || gap > kMostLean || part < 0.25)
                    return kUnsettledLean;
                if (away.mod() == 0)
                    away = toLeg;
                else if (away * toLeg < 0)
                    return kUnsettledLean;
                least = std::min(least, gap / part);
            }
            // Moved in (back along `away`) by the least clearance: it rests on the plate at one bolt.
            return least > kMostLean || least < 0.01 ? 0.0 : -least;
        }, { other, plank });
    }

    // This end: out farther until the leg lies on the plate at its deepest bolt.
    const std::vector<CLsPart*> shared = boltsIn(*plank);
    f3dPoint top, n;
    PlateFaceTop(*plank, face, plankThick, top, n);
    MoveRayEndOut(start, wing, [&](f3dPoint& away) {
        double most = 0;
        for (CLsPart* bolt : shared) {
            bolt->CalBasePos();
            bolt->CalWorkNorm();
            double gap = 0;
            f3dPoint toLeg;
            if (!LegClearance(*bolt, *curJg, wing, top, n, plankThick, gap, toLeg) || gap >= 0)
                continue;
            const double part = share(start, bolt->basePos);
            if (-gap > kMostLean || part < 0.25)
                return kUnsettledLean;
            if (away.mod() == 0)
                away = toLeg;
            else if (away * toLeg < 0)
                return kUnsettledLean;
            most = std::max(most, -gap / part);
        }
        // A little beyond touching, so that the leg rests on the face and not a hair inside it.
        return most <= 0.01 ? 0.0 : most + 0.02;
    }, { plank });
}

CPlankPart* CPlankDesigner::NewPadPlank(double thick, const f3dPoint& normal, const f3dPoint& along,
    const f3dPoint& origin, uint32_t node, uint32_t angle)
{
    CPlankPart* pad = ctx.tower.Plank.Add(true);
    NoteNewPlank(pad->handle);
    pad->SetThick(static_cast<int>(std::lround(thick)));
    pad->datumNodeHandle = node;
    pad->datumJgHandle = angle;
    pad->plankStyle = PLANK_STYLE_PAD;
    pad->ucs.axis_z = normal;
    pad->ucs.axis_x = along ^ normal;
    pad->ucs.axis_y = normal ^ pad->ucs.axis_x;
    normalize(pad->ucs.axis_x);
    normalize(pad->ucs.axis_y);
    pad->ucs.origin = origin;
    return pad;
}

bool CPlankDesigner::CarryCrossPlateWith(CJgPart* jg, bool start, const f3dPoint& move)
{
    CTower& tower = ctx.tower;
    // Every bolt of the diagonal but this plate's is held by one and the same cross plate, and
    // by no other plate: the diagonal carries nothing else that the move would leave behind.
    auto heldBy = [&](const CLsPart* bolt, auto&& accept) {
        std::vector<CPlankPart*> holders;
        for (CPlankPart& p : tower.Plank)
            if (&p != plank && p.lsRefList && p.lsRefList->FromHandle(bolt->handle))
                holders.push_back(&p);
        return holders.size() == 1 && accept(holders.front()) ? holders.front() : nullptr;
    };
    CPlankPart* cross = nullptr;
    std::vector<CLsPart*> bolts;
    for (CLsRef& ref : *jg->GetLsRefList()) {
        CLsPart* bolt = ref.GetLsPtr();
        if (!bolt || plank->lsRefList->FromHandle(bolt->handle))
            continue;
        CPlankPart* holder = heldBy(bolt, [&](CPlankPart* p) { return p->designType == 2 && (!cross || p == cross); });
        if (!holder)
            return false;
        cross = holder;
        bolts.push_back(bolt);
    }
    if (!cross)
        return false;
    // The move goes square to the cross plate, besides along the diagonal's own line (its end
    // laid to the datum angle's gauge line), by a whole thickness, and opens a gap between the
    // diagonal's leg and the plate: its leg lay against the plate's face on the side it moves to.
    const f3dPoint z = cross->ucs.axis_z.normalized();
    const double t = cross->GetThick();
    const double along = move * z;
    const double depth = std::fabs(along);
    const f3dPoint shift = z * along;
    // The line as it lay before the near end moved.
    const f3dPoint axis = start ? (jg->GetEndPos() - (jg->GetStartPos() - move)).normalized()
                                : ((jg->GetEndPos() - move) - jg->GetStartPos()).normalized();
    const f3dPoint rest = move - shift;
    if (depth < 1 || std::fabs(depth - std::lround(depth)) > 0.01 || (rest - axis * (rest * axis)).mod() > 0.01)
        return false;
    const f3dPoint& o = cross->ucs.origin;
    int wing = 0;
    GetJgWorkWing(jg, &wing);
    const f3dPoint legNorm = wing == 0 ? jg->normX : jg->normY;
    // The leg's span along z before the move (the near end has moved already).
    const f3dPoint farFrom = start ? jg->GetEndPos() : jg->GetStartPos();
    const double ridge = (farFrom - o) * z;
    const double lo = legNorm * z > 0 ? ridge - jg->GetThick() : ridge;
    const double hi = lo + jg->GetThick();
    const bool below = std::fabs(hi) <= 0.5 && along < 0;
    const bool above = std::fabs(lo - t) <= 0.5 && along > 0;
    if (!below && !above)
        return false;

    // The far end moves out by as much, laid by the same ridge offset.
    const bool farStart = !start;
    CJgPosPara& farPara = farStart ? jg->EditStartPosPara() : jg->EditEndPosPara();
    const CJgPosPara farWas = farPara;
    if (wing == 0) {
        farPara.offsetXStyle = 4;
        farPara.offsetXDist = berOffset;
    } else {
        farPara.offsetYStyle = 4;
        farPara.offsetYDist = berOffset;
    }
    jg->ClearCalFlags();
    if (farStart)
        jg->CalStartPos();
    else
        jg->CalEndPos();
    // The far end moves by as much square to the plate, and at most along the line.
    const f3dPoint farTo = farStart ? jg->GetStartPos() : jg->GetEndPos();
    const f3dPoint farRest = farTo - farFrom - shift;
    if ((farRest - axis * (farRest * axis)).mod() > 0.01) {
        farPara = farWas;
        if (farStart)
            jg->SetStartPos(farFrom);
        else
            jg->SetEndPos(farFrom);
        return false;
    }

    // The cross plate's bolts through the diagonal: those based on its side move with it, and
    // each grip takes the filler in.
    const double mid = t / 2;
    for (CLsPart* bolt : bolts)
        NoteMovedBolt(*bolt);
    std::vector<f3dPoint> wanted;
    for (CLsPart* bolt : bolts) {
        const double s = (bolt->basePos - o) * z;
        const bool onItsSide = below ? s < mid : s > mid;
        wanted.push_back(onItsSide ? f3dPoint(bolt->basePos + shift) : f3dPoint(bolt->basePos));
        bolt->SetBasePoint(wanted.back());
        bolt->throughThick += depth;
        if (!bolt->CalGuiGe()) {
            CString text;
            text.Format("在螺栓规格库中没有找到符合M%dX%.f的螺栓规格", bolt->GetDiameter(), bolt->throughThick);
            throw text;
        }
    }
    // Their designed places follow: the offset along the axis makes up what the diagonal's move
    // changed.
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t i = 0; i < bolts.size(); ++i) {
            CLsPart* bolt = bolts[i];
            bolt->CalBasePos();
            const double off = (wanted[i] - bolt->basePos) * bolt->workNorm;
            if (std::fabs(off) > 1e-6) {
                bolt->EditPosDesign().normOffset += off;
                bolt->CalBasePos();
            }
        }
    }
    for (size_t i = 0; i < bolts.size(); ++i) {
        if ((bolts[i]->basePos - wanted[i]).mod() > 0.01) {
            CString text;
            text.Format("交叉板0X%X上的螺栓0X%X不能随射线角钢0X%X移动!", cross->handle, bolts[i]->handle, jg->handle);
            throw text;
        }
    }

    // The filler between the diagonal's leg and the cross plate.
    CPlankPart* filler = NewPadPlank(depth, z, (jg->GetEndPos() - jg->GetStartPos()).normalized(),
        o + z * (below ? -depth : t), cross->datumNodeHandle, jg->handle);
    filler->material = cross->material;
    for (CLsPart* bolt : bolts)
        filler->AppendLsRef(bolt->GetLsRef(kHoleOnly), 1);
    filler->DesignRectProfile();
    filler->designType = 8;
    return true;
}

double CPlankDesigner::LeftBehindByMove(CJgPart* jg, bool start, const f3dPoint& move) const
{
    double most = 0;
    for (CLsRef& ref : *jg->GetLsRefList()) {
        const CLsPart* bolt = ref.GetLsPtr();
        if (bolt && !plank->lsRefList->FromHandle(bolt->handle))
            most = std::max(most, LeftBehindByEndMove(*jg, *bolt, start, move));
    }
    return most;
}

void CPlankDesigner::ShiftJgLink(CJgPart* jg, int distance, bool start)
{
    f3dPoint d = start ? jg->GetEndPos() - jg->GetStartPos() : jg->GetStartPos() - jg->GetEndPos();
    const f3dPoint n = GetFaceNorm(GetJgLinkFace(jg));
    d = d - n * (d * n);
    normalize(d);
    const f3dPoint move = d * distance;
    for (CLsRef* ref = jg->lsRefList->GetFirst(); ref; ref = jg->lsRefList->GetNext()) {
        if (!ref->pLs)
            throw CPtrException();
        if (plank->lsRefList->FromHandle(ref->pLs->handle))
            ref->pLs->SetBasePoint(ref->pLs->basePos + move);
    }
    f3dPoint local = move;
    vector_trans(local, plank->ucs, 0);
    for (f3dPoint* v = plank->vertexList.GetFirst(); v; v = plank->vertexList.GetNext()) {
        if (static_cast<uint32_t>(v->id) == jg->handle) {
            v->x += local.x;
            v->y += local.y;
        }
    }
    CJgEndLinkPara& link = start ? jg->startLink : jg->endLink;
    for (f3dLine* line : { &link.LsLine1(), &link.LsLine2() }) {
        line->startPt = line->startPt + move;
        line->endPt = line->endPt + move;
    }
}

void CPlankDesigner::ShiftJgStartLink(CJgPart* jg, int distance)
{
    ShiftJgLink(jg, distance, true);
}

void CPlankDesigner::ShiftJgEndLink(CJgPart* jg, int distance)
{
    ShiftJgLink(jg, distance, false);
}

// The datum angle's connected end reaching on past the node (its bolts lie on both sides of the
// node) runs into the angle that goes on beyond it there, a leg's upper piece above the lower one
// the plate is designed on: when the plate does not take that angle as a ray, it gives way as a
// ray does, its end held back the vertex gap from the datum angle's end. An angle with bolts of its
// own where it would give way is left as it is and the design refused, naming it.
void CPlankDesigner::GiveWayToTheDatumsEnd()
{
    const int linkEnd = GetJgLinkEnd(datumJg);
    if (!datumNode || (linkEnd != 0 && linkEnd != 2))
        return;
    const double reach = EndOddment(*datumJg, linkEnd == 0);
    if (reach <= 0)
        return;
    f3dPoint outward = linkEnd == 0 ? datumJg->GetStartPos() - datumJg->GetEndPos() : datumJg->GetEndPos() - datumJg->GetStartPos();
    if (normalize(outward) == 0)
        return;
    const f3dPoint at = linkEnd == 0 ? datumJg->GetStartPos() : datumJg->GetEndPos();
    for (CJgPart& jg : ctx.tower.Jg) {
        const bool start = jg.startNode == datumNode;
        if (&jg == datumJg || (!start && jg.endNode != datumNode)
            || std::find(allJgList.begin(), allJgList.end(), &jg) != allJgList.end())
            continue;
        f3dPoint away = start ? jg.GetEndPos() - jg.GetStartPos() : jg.GetStartPos() - jg.GetEndPos();
        if (normalize(away) == 0 || away * outward < 0.9999)
            continue;
        const double before = EndOddment(jg, start);
        const double wanted = -(reach + vertexGap);
        if (before <= wanted)
            continue;
        // Its end after giving way, along the datum angle from the node; a bolt of its own short of
        // that (with the end distance) would be left off it.
        LsSpace table {};
        for (CLsRef* ref = jg.GetFirstLsRef(); ref; ref = jg.GetNextLsRef()) {
            const CLsPart* bolt = ref->GetLsPtr();
            if (!bolt || !GetLsSpace(table, bolt->diameter))
                continue;
            if ((bolt->basePos - at) * outward < -wanted + table.endSpace) {
                CString text;
                text.Format("基准角钢0X%X端头伸入节点另一侧的角钢0X%X,该角钢端部已有螺栓0X%X,不能退让,"
                            "请把它选为射线角钢或修改设计!",
                    datumJg->handle, jg.handle, bolt->handle);
                throw text;
            }
        }
        SaveJgSnapshot(&jg);
        SetEndOddmentUnlocked(jg, start, wanted);
        jg.SetModified();
    }
}

// Lowers the oddment of the angle that gives way while it collides; the other angle's leg is the
// test region.
void CPlankDesigner::BackOffFrom(CJgPart* other)
{
    if (!other || other == curJg)
        return;
    int otherWing = 0;
    GetJgWorkWing(other, &otherWing);
    auto collides = [&] { return BuildJgSegBody(other, otherWing, curJg, 1, vertexGap) != 0; };
    CJgPart* giver = nullptr;
    while (collides()) {
        if (!giver) {
            if (other == datumJg) {
                giver = curJg;
            } else {
                ShowPrompt("系统检测到有两根角钢发生碰撞(缺省为当前角钢),请选择要退出的角钢");
                ctx.view.SetEntitySelected(other->handle, 1);
                std::optional<uint32_t> picked = ctx.view.PickLine(0);
                ShowPrompt("");
                ctx.view.SetEntitySelected(other->handle, 0);
                if (picked)
                    giver = *picked == other->handle ? other : curJg;
                else
                    giver = curJg->GetWidth() > other->GetWidth() ? other : curJg;
            }
        }
        const bool start = GetJgLinkEnd(giver) == 0;
        const double before = EndOddment(*giver, start);
        if (giver != curJg && std::fabs(before) > kOddmentLimit)
            throw kOddmentLimitText;
        SetEndOddmentUnlocked(*giver, start, before - 5);
        if (giver != curJg) {
            if (start)
                ShiftJgStartLink(giver, 5);
            else
                ShiftJgEndLink(giver, 5);
        } else if (std::fabs(EndOddment(*giver, start)) > kOddmentLimit) {
            throw kOddmentLimitText;
        }
    }
}

void CPlankDesigner::LayTheEndBackOffTheBendLine(bool start, const f3dPoint& axis, const f3dPoint& legDir, int face)
{
    // A ray of a bent face ends square across its axis, but the bend line crosses the axis aslant:
    // laid on the line, the end's leg corner reached 11 to 19 mm over it into face 1 (the upper leg
    // piece at a slope change, whose leg slopes against the horizontal along which the plate
    // bends). The end is laid back from the node until both corners of its end stay on its own
    // face's side of the line; its bolts keep their end distance from it, and so do the bolts of
    // other parts it holds near its end (a plate on its other leg).
    if (face < 2)
        return;
    const f3dPoint at = start ? curJg->GetStartPos() : curJg->GetEndPos();
    const double least = std::max(-kOddmentLimit, ShortestEndKeepingOtherBolts(curJg, start));
    double odd = EndOddment(*curJg, start);
    for (int step = 0; step < 200 && odd > least; ++step) {
        const f3dPoint corner = at - axis * odd;
        double rate = 0;
        const double d = std::min(FromTheBendLines(corner, face, axis, &rate),
            FromTheBendLines(corner + legDir * curJg->GetWidth(), face, axis));
        if (d >= 0 || rate < 0.2)
            break;
        odd = std::max(least, odd - std::max(1.0, std::ceil(-d / rate)));
    }
    if (odd != EndOddment(*curJg, start)) {
        if (std::fabs(odd) > kOddmentLimit)
            throw kOddmentLimitText;
        SetEndOddmentUnlocked(*curJg, start, odd);
    }
}

void CPlankDesigner::DesignRayJgEnd(CJgPart* neighbour)
{
    CTower& tower = ctx.tower;
    const bool start = GetJgLinkEnd(curJg) == 0;
    f3dPoint axis = start ? curJg->GetEndPos() - curJg->GetStartPos() : curJg->GetStartPos() - curJg->GetEndPos();
    normalize(axis);
    const f3dPoint endPt = start ? curJg->GetStartPos() : curJg->GetEndPos();
    int wing = 0;
    const int faceSide = GetJgWorkWing(curJg, &wing);
    const f3dPoint legDir = wing == 0 ? curJg->GetWingVecX() : curJg->GetWingVecY();
    const f3dPoint legNorm = wing == 0 ? curJg->normX : curJg->normY;
    const int face = GetJgLinkFace(curJg);
    if (face < 1 || face > 3)
        throw "系统暂时还不能处理三面以上的连接板";
    const f3dPoint faceNorm = GetFaceNorm(face);
    const bool endLinked = std::find(endLinkJgList.begin(), endLinkJgList.end(), curJg) != endLinkJgList.end();
    const double tCur = curJg->GetThick();
    const double tDatum = datumJg ? datumJg->GetThick() : 0;
    const int end = lsSpace.endSpace;
    const double single = lsSpace.singleRowSpace;

    CLsPart temp;
    temp.SetWorkNorm(faceNorm);
    LsPosItem ordinary;
    // An angle laid with the one across the plate's gap: the bolts grip its leg too.
    const int across = usePlank && sonAcross ? static_cast<int>(sonAcross->GetThick()) : 0;
    if (usePlank)
        ordinary.depthOffset = faceSide == 1 ? -tCur : -plankThick - across;
    else
        ordinary.depthOffset = faceSide == 1 ? -(tDatum + tCur) : -tDatum;
    int grip = usePlank ? static_cast<int>(tCur) + plankThick + across : static_cast<int>(tDatum) + static_cast<int>(tCur);
    if (faceSide == 1 && endLinked) {
        grip += static_cast<int>(tDatum);
        // The washers stand in for the datum angle's leg, between the ray's leg and what lies beyond.
        DesignWashersInGap(temp, tDatum, tCur);
    }
    if (!SelLsGuiGeByL0(&temp, lsDiameter, grip)) {
        CString text;
        text.Format("系统螺栓库中找不到与M%dX%d相匹配的螺栓", lsDiameter, grip);
        if (!SizeForShortGrip(temp, lsDiameter, grip))
            throw text;
        ShowMessage(ShortGripNotice(lsDiameter, grip, temp));
        temp.gasket = DIANQUAN_STRU(); // each bolt makes its own grip up where it is made
    }
    SizeText(ordinary.size, sizeof(ordinary.size), temp);
    ordinary.gripThick = grip;
    ordinary.wingPos = zhunJu[0];
    const int32_t ray = ++plank->lsRayCounter;
    ordinary.rayNo = ray;

    // The datum angle's work leg and gauge.
    int datumWing = 0;
    if (datumJg)
        GetJgWorkWing(datumJg, &datumWing);
    const f3dPoint datumLegDir = !datumJg ? f3dPoint() : datumWing == 0 ? datumJg->GetWingVecX() : datumJg->GetWingVecY();

    std::vector<LsPosItem> proposal;
    if (endLinked) {
        SetEndOddmentUnlocked(*curJg, start, end);
        const double odd = end;
        LsPosItem datumItem;
        if (datumLs)
            SizeText(datumItem.size, sizeof(datumItem.size), *datumLs);
        datumItem.lenPos = odd;
        datumItem.wingPos = zhunJu[0];
        datumItem.gripThick = datumLs ? datumLs->throughThick : 0;
        datumItem.depthOffset = datumLs ? datumLs->PosDesign().normOffset : 0;
        datumItem.datumLsFlag = 1;
        datumItem.rayNo = ray;
        proposal.push_back(datumItem);
        // The datum gauge u on the datum angle's work leg, by the node's gauge selector.
        JgZhunJu zj { 0, 0, 0, 0 };
        GetJgZhunJu(zj, datumJg->GetWidth());
        int32_t g[4] = { zj.g, zj.g1, zj.g2, zj.g3 };
        if (datumJg->useOwnGauge)
            std::copy_n(datumWing == 0 ? datumJg->gaugeX : datumJg->gaugeY, 4, g);
        const int style = datumWing == 0 ? datumNode->wingXOffsetStyle : datumNode->wingYOffsetStyle;
        const double u = style >= 0 && style <= 3 ? g[style] : (datumWing == 0 ? datumNode->wingXOffsetDist : datumNode->wingYOffsetDist);
        const f3dPoint g0 = datumJg->GetStartPos() + datumLegDir * u;
        const f3dPoint g1 = datumJg->GetEndPos() + datumLegDir * u;
        const double prod = axis * datumLegDir;
        double position = odd + single;
        for (int step = 0; step < 2000; ++step) {
            const f3dPoint q = plank->ucs.origin + axis * (position - odd);
            const double dist = DistToLine(q, g0, g1);
            const bool clash = (prod < 0 && dist < u + outerHoleGap)
                || (prod > 0 && dist < datumJg->GetWidth() + outerHoleGap - u);
            if (!clash)
                break;
            position += 5;
        }
        for (int i = 1; i < lsCount; ++i) {
            LsPosItem item = ordinary;
            item.lenPos = position;
            proposal.push_back(item);
            position += single;
        }
    } else {
        // An end that holds bolts of another plate keeps the length that plate gave it.
        if (!CarriesOtherBoltsAtItsEnd(curJg))
            SetEndOddmentUnlocked(*curJg, start, firstLsOnBase ? end : 0);
        if (datumJg) {
            while (BuildJgSegBody(datumJg, datumWing, curJg, 1, vertexGap)) {
                SetEndOddmentUnlocked(*curJg, start, EndOddment(*curJg, start) - 5);
                if (std::fabs(EndOddment(*curJg, start)) > kOddmentLimit)
                    throw kOddmentLimitText;
            }
        }
        BackOffFrom(prevRayJg);
        BackOffFrom(neighbour);
        LayTheEndBackOffTheBendLine(start, axis, legDir, face);
        // An angle of a combined member laid after its fellows is offered their shortest end.
        double together = 0;
        if (ShortestSonEndLaid(curJg, together) && together < EndOddment(*curJg, start)
            && together >= ShortestEndKeepingOtherBolts(curJg, start))
            SetEndOddmentUnlocked(*curJg, start, together);
        double position = end;
        if (lsRows == 2)
            ++plank->lsRayCounter;
        for (int i = 0; i < lsCount; ++i) {
            LsPosItem item = ordinary;
            if (lsRows == 2) {
                const bool second = (i % 2 == 1) != (lsArrange != 0);
                item.wingPos = second ? zhunJu[2] : zhunJu[1];
                item.rayNo = second ? ray + 1 : ray;
                item.lenPos = position;
                position += lsSpace.doubleRowSpace / 2.0;
            } else {
                if (lsArrange == 1 && i == 0)
                    position += single / 2;
                item.lenPos = position;
                position += single;
            }
            proposal.push_back(item);
        }
    }

    // The angle-end dialog.
    CJgOddLsDlg dlg;
    dlg.m_nG = zhunJu[0];
    dlg.m_nG1 = zhunJu[1];
    dlg.m_nG2 = zhunJu[2];
    dlg.m_sJgGuiGe.Format("L%.0fX%.0f", curJg->GetWidth(), curJg->GetThick());
    dlg.m_fOddment = EndOddment(*curJg, start);
    const double wingOdd = curJg->CalWingOddment(start ? 0 : 1, wing);
    if (static_cast<int>(wingOdd) != 0)
        dlg.m_sWingOddment.Format("%+.0f", wingOdd);
    dlg.m_lsList = proposal;
    LsSpace table {};
    GetLsSpace(table, lsDiameter);
    const int cut = table.cutEdgeSpace;
    dlg.m_nBerSideWidth = std::clamp(zhunJu[0], cut, 2 * cut);
    dlg.m_nWingSideWidth = std::clamp(static_cast<int>(curJg->GetWidth()) - zhunJu[0], cut, 2 * cut);
    dlg.m_bWidthsLocked = profileStyle == 1 ? 1 : 0;
    if (RunDialog(dlg) != IDOK)
        throw "设计中途取消";
    jgEndDesign.oddment = dlg.m_fOddment;
    jgEndDesign.autoCorrect = dlg.m_bAutoCorrect;
    jgEndDesign.lsPosList = dlg.m_lsList;
    CJgEndLinkPara& link = start ? curJg->startLink : curJg->endLink;
    link.LsLine1().feature = dlg.m_nBerSideWidth;
    link.LsLine2().feature = dlg.m_nWingSideWidth;

    // The bolts.
    const double odd = jgEndDesign.oddment;
    SetEndOddmentUnlocked(*curJg, start, odd);
    const int datumEnd = datumJg ? GetJgLinkEnd(datumJg) : 1;
    const int curEnd = GetJgLinkEnd(curJg);
    // Where a bolt actually is: its lateral distance from the ridge line in the leg's plane and
    // its signed position along the member from the end point.
    auto measure = [&](const CLsPart& bolt, LsPosItem& item) {
        f3dPoint p = bolt.basePos;
        p = p - legNorm * ((p - endPt) * legNorm);
        item.lenPos = (p - endPt) * axis;
        item.wingPos = DistToLine(p, curJg->GetStartPos(), curJg->GetEndPos());
    };
    std::vector<CLsPart*> padBolts;
    CLsPart* previous = nullptr;
    double pushed = 0; // how far the end's bolts were moved off the plate's bolts
    double minLen = 5000, maxLen = -5000, minLat = curJg->GetWidth(), maxLat = 0;
    auto track = [&](const LsPosItem& item) {
        minLen = std::min(minLen, item.lenPos);
        maxLen = std::max(maxLen, item.lenPos);
        minLat = std::min(minLat, item.wingPos);
        maxLat = std::max(maxLat, item.wingPos);
    };
    for (LsPosItem& item : jgEndDesign.lsPosList) {
        if (item.datumLsFlag && datumLs) {
            datumLs->rayNoWord |= NumToBit(item.rayNo);
            AppendLsRefAtEnd(*curJg, start ? 0 : 2, datumLs->GetLsRef(kHoleOnly), 1);
            NoteNewLsRef(curJg->handle, datumLs->handle);
            measure(*datumLs, item);
            track(item);
            continue;
        }
        const int mode = item.posMode == 2 && !previous ? 0 : item.posMode;
        f3dPoint base;
        if (mode == 1) {
            f3dPoint ud = datumJg->GetEndPos() - datumJg->GetStartPos();
            normalize(ud);
            f3dPoint ur = curJg->GetEndPos() - curJg->GetStartPos();
            normalize(ur);
            base = CrossOnFirst(datumJg->GetStartPos() + datumLegDir * item.lenPos, ud,
                       curJg->GetStartPos() + legDir * item.wingPos, ur)
                + faceNorm * item.depthOffset;
        } else if (mode == 2) {
            base = previous->basePos - previous->workNorm * previous->PosDesign().normOffset + faceNorm * item.depthOffset
                + legDir * item.wingPos + axis * item.lenPos;
        } else {
            item.lenPos += pushed;
            base = endPt + axis * (item.lenPos - odd) + legDir * item.wingPos + faceNorm * item.depthOffset;
        }
        // A bolt laid where the plate holds a bolt already, nearer than the spacing, would be taken
        // for that one by the plate and leave its hole in this angle alone: it moves away from the
        // end along the angle until clear, and the end's later bolts with it.
        // A bolt nearer a bend line of its face than the cut-edge distance (the first bolt of the
        // upper leg piece at a bent leg, laid at the end distance from the piece's end, stood 23.6 mm
        // from the line where M20 needs 28) moves away from the end until it stands clear, and the
        // end's later bolts with it, where the angle leads away from the line.
        auto pushOffTheBendLine = [&] {
            double rate = 0;
            const double d = FromTheBendLines(base, face, axis, &rate);
            if (d >= cut || rate < 0.2)
                return;
            const double shift = std::ceil((cut - d) / rate);
            base = base + axis * shift;
            item.lenPos += shift;
            pushed += mode == 0 ? shift : 0;
        };
        if (mode != 1) {
            pushOffTheBendLine();
            for (int step = 0;
                 step < 400 && NearerThanSpacing(*plank->lsRefList, base, faceNorm, lsDiameter, item.gripThick); ++step) {
                base = base + axis * 5.0;
                item.lenPos += 5;
                pushed += mode == 0 ? 5 : 0;
            }
        }
        temp.SetBasePoint(base);
        temp.throughThick = item.gripThick;
        temp.rayNoWord = NumToBit(item.rayNo);
        ParseLsGuiGeStr(item.size, &temp);
        CLsPart* bolt = tower.Ls.Add(true);
        NoteNewBolt(bolt->handle);
        bolt->CopyProperty(temp);
        bolt->throughThick = temp.throughThick;
        bolt->rayNoWord = temp.rayNoWord;
        CLsPosPara& pos = bolt->EditPosDesign();
        pos.direction = start ? 0 : 1;
        pos.offsetWing = wing;
        pos.normOffset = item.depthOffset;
        if (mode == 1) {
            pos.posStyle = LS_POS_JG_CROSS;
            pos.datumJg1Handle = datumJg->handle;
            pos.datumJg2Handle = curJg->handle;
            pos.datumNodeHandle = datumNode ? datumNode->handle : 0;
            pos.gauge1 = static_cast<int>(item.lenPos);
            pos.gauge2 = static_cast<int>(item.wingPos);
            bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(datumJg->handle);
            bolt->EditNormDesign().norm_wing = datumWing;
            bolt->EditNormDesign().direction = faceNorm * (datumWing == 0 ? datumJg->normX : datumJg->normY) < 0 ? 1 : 0;
        } else {
            pos.posStyle = mode == 2 ? LS_POS_LS_RELATIVE : LS_POS_JG_END;
            if (mode == 2)
                pos.datumLsHandle = previous->handle;
            pos.datumJg1Handle = curJg->handle;
            pos.gauge1 = pos.wingOffset = static_cast<int>(item.wingPos);
            pos.lenOffset = static_cast<int>(item.lenPos);
            bolt->EditNormDesign().hDatumPart = static_cast<int32_t>(curJg->handle);
            bolt->EditNormDesign().norm_wing = wing;
            bolt->EditNormDesign().direction = faceNorm * legNorm < 0 ? 1 : 0;
        }
        const CLsRef ref = bolt->GetLsRef(kHoleOnly);
        const bool inRay
            = mode == 0 ? curJg->IsLsInWing(bolt) != 0 : mode == 2 || (item.wingPos >= 0 && item.wingPos <= curJg->GetWidth());
        const bool inDatum = datumJg && datumJg->IsLsInWing(bolt);
        // A bolt off the ray's leg and off the datum angle's would hold the plate alone: the end is
        // refused rather than laid with a hole that joins nothing.
        if (!inRay && !inDatum) {
            CString text;
            text.Format("射线角钢0X%X端的螺栓(肢向%.0fmm,纵向%.0fmm)不在该角钢的肢上,也不在基准角钢上,不能连接,设计失败!",
                curJg->handle, item.wingPos, item.lenPos);
            tower.DelLsPart(bolt->handle);
            throw text;
        }
        plank->AppendLsRef(bolt->GetLsRef(kCounted), 1);
        if (inRay) {
            AppendLsRefAtEnd(*curJg, mode == 0 ? (start ? 0 : 2) : curEnd, ref, 1);
            if (across)
                AppendLsRefAtEnd(*sonAcross, mode == 0 ? (start ? 0 : 2) : curEnd, ref, 1);
        }
        if (inDatum) {
            AppendLsRefAtEnd(*datumJg, datumEnd, ref, 1);
            bolt->gasket = DIANQUAN_STRU();
            if (mode != 2 && usePlank) {
                bolt->throughThick += tDatum;
                bolt->CalGuiGe();
                if (faceSide == 0)
                    pos.normOffset = mode == 0 ? pos.normOffset - tDatum : -tDatum;
            }
        } else if (endLinked && faceSide == 1) {
            padBolts.push_back(bolt);
        }
        if (mode == 0)
            item.lenPos -= odd;
        else
            measure(*bolt, item);
        track(item);
        MakeUpGripWithWashers(*bolt);
        previous = bolt;
    }

    // A pad plate under the bolts beside the datum leg.
    if (padBolts.size() > 1) {
        CPlankPart* pad = NewPadPlank(tDatum, plank->ucs.axis_z, axis,
            padBolts.front()->basePos + padBolts.front()->workNorm * tCur, datumNode ? datumNode->handle : 0,
            curJg->handle);
        for (size_t i = 0; i < padBolts.size(); ++i) {
            CLsPart* bolt = padBolts[i];
            bolt->gasket = DIANQUAN_STRU();
            bolt->gasket.gasketType = 1;
            bolt->gasket.padHandle = pad->handle;
            bolt->gasket.padMaster = i == 0 ? 1 : 0;
            pad->AppendLsRef(bolt->GetLsRef(kHoleOnly), 0); // the plate counts the bolt
        }
        pad->DesignRectProfile();
        pad->designType = 8;
        if (std::optional<CString> number = InputText("需要垫板，请输入垫板编号:"))
            StoreTextField(pad->partNo, sizeof(pad->partNo), number->Str(), 16, kPartNoWidth);
    }

    if (jgEndDesign.autoCorrect) {
        jgEndDesign.oddment = end - minLen;
        SetEndOddmentUnlocked(*curJg, start, jgEndDesign.oddment, 1);
    }
    f3dPoint b = start ? curJg->GetStartBerDatumPos() : curJg->GetEndBerDatumPos();
    f3dPoint ridge = curJg->GetEndPos() - curJg->GetStartPos();
    normalize(ridge);
    b = curJg->GetStartPos() + ridge * ((b - curJg->GetStartPos()) * ridge);
    if (maxLen < minLen)
        maxLen = minLen = 0;
    link.LsLine1().endPt = b + axis * maxLen + legDir * minLat;
    link.LsLine2().endPt = b + axis * maxLen + legDir * maxLat;
}

double EndOddment(const CJgPart& jg, bool start)
{
    return start ? jg.startOddment : jg.endOddment;
}

void SetEndOddmentUnlocked(CJgPart& jg, bool start, double value, int shift)
{
    int32_t& locked = start ? jg.startLocked : jg.endLocked;
    const int32_t was = locked;
    locked = 0;
    if (start)
        jg.SetStartOddment(value, shift);
    else
        jg.SetEndOddment(value, shift);
    locked = was;
}

void AppendLsRefAtEnd(CJgPart& jg, int linkEnd, const CLsRef& ref, int reuse)
{
    if (linkEnd == 0)
        jg.AppendStartLsRef(ref, reuse);
    else if (linkEnd == 2)
        jg.AppendEndLsRef(ref, reuse);
    else
        jg.AppendMidLsRef(ref, reuse);
}
