// CJgSolidMaker for bent angles: the walk of the segment chain, the segment pieces and the bend zones.
#include "solids/jg_solid_maker.h"

#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/settings/syspara.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"
#include "solids/ls_hole_maker.h"
#include "solids/solid_faces.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kHoleSides = 12;
// Ridge points of two segments closer than this meet at the bend.
constexpr double kBendMeetTolerance = 2.0;
// A bend that turns the member by less than this (radians) is not worth bending.
constexpr double kMinBendDeviation = 0.03;

uint32_t NodeHandle(const CNode* node)
{
    return node ? node->handle : 0;
}

// The record of a segment walked from its start to its end (from == start) or backwards.
CHuoQuFacePts SegRecord(CJgPart& seg, bool fromStart)
{
    CHuoQuFacePts rec;
    rec.segment = seg.handle;
    rec.bendOffset = HuoQuBendOffset(seg);
    if (fromStart) {
        rec.P0 = seg.GetStartPos();
        rec.P1 = seg.GetEndPos();
        rec.nearNode = NodeHandle(seg.startNode);
        rec.farNode = NodeHandle(seg.endNode);
        rec.firstNorm = seg.GetWingNormX();
        rec.secondNorm = seg.GetWingNormY();
    } else {
        rec.P0 = seg.GetEndPos();
        rec.P1 = seg.GetStartPos();
        rec.nearNode = NodeHandle(seg.endNode);
        rec.farNode = NodeHandle(seg.startNode);
        rec.firstNorm = seg.GetWingNormY();
        rec.secondNorm = seg.GetWingNormX();
    }
    return rec;
}

bool Meet(const CNode* a, const f3dPoint& pa, const CNode* b, const f3dPoint& pb)
{
    return NodeHandle(a) == NodeHandle(b) && (pa - pb).mod() < kBendMeetTolerance;
}

// The records of R and its successor S, by the end at which they meet: start-start, start-end,
// end-start, or else end-end. R's record ends (P1) at the common end, S's starts (P0) there.
void PairRecords(CJgPart& R, CJgPart& S, CHuoQuFacePts& recR, CHuoQuFacePts& recS)
{
    bool rAtStart = false;
    bool sAtStart = false;
    if (Meet(R.startNode, R.GetStartPos(), S.startNode, S.GetStartPos())) {
        rAtStart = sAtStart = true;
    } else if (Meet(R.startNode, R.GetStartPos(), S.endNode, S.GetEndPos())) {
        rAtStart = true;
    } else if (Meet(R.endNode, R.GetEndPos(), S.startNode, S.GetStartPos())) {
        sAtStart = true;
    }
    recR = SegRecord(R, !rAtStart);
    recS = SegRecord(S, sAtStart);
}

uint32_t SegColor(const CJgPart& seg)
{
    return PartColor((seg.classFlags & JG_CLASS_SHORT) ? kColorShortJg : kColorJg);
}

// The frame of one segment piece: axis a out of the segment at P0, the two leg normals, the leg
// directions e (first leg) and f (second leg), their bisector m and the half leg angle h.
struct SegFrame {
    f3dPoint a;
    f3dPoint n1;
    f3dPoint n2;
    f3dPoint e;
    f3dPoint f;
    f3dPoint m;
    double h = 0;

    explicit SegFrame(const CHuoQuFacePts& rec)
    {
        a = rec.P0 - rec.P1;
        normalize(a);
        n1 = rec.firstNorm;
        n2 = rec.secondNorm;
        normalize(n1);
        normalize(n2);
        e = n1 ^ a;
        f = a ^ n2;
        normalize(e);
        normalize(f);
        m = Bisect(e, f);
        h = cal_angle_of_2vec(m, f);
    }
};

// The six section points at heel X, appended with merging: heel, outer and inner tip of the second
// leg, inner root, inner and outer tip of the first leg (points 0 to 5 of a straight angle).
void MakeSection(fBody& body, const SegFrame& fr, const f3dPoint& X, double w, double t, f3dPoint* out[6])
{
    const double sinH = std::sin(fr.h);
    const double root = sinH > 1e-9 ? t / sinH : t;
    const f3dPoint p[6] = { X, X + w * fr.f, X + w * fr.f - t * fr.n2, X + root * fr.m,
        X + w * fr.e - t * fr.n1, X + w * fr.e };
    for (int i = 0; i < 6; ++i)
        out[i] = body.vertices.append(p[i], 1);
}

// The point of the line through P along axis in the plane through Q perpendicular to the axis.
f3dPoint OnPlaneAlong(const f3dPoint& P, const f3dPoint& axis, const f3dPoint& Q)
{
    return P + ((Q - P) * axis) * axis;
}

// Q: the point on the bisector b of the two segment directions at the bend point, at the bend offset
// g divided by sin(beta) (beta the angle between b and the direction d), so that the bend sections
// stand g cot(beta) off the bend point along each segment.
f3dPoint BendPlanePoint(const f3dPoint& bendPt, const f3dPoint& d, const f3dPoint& other, double g)
{
    const f3dPoint b = Bisect(d, other);
    const double sinB = std::sin(cal_angle_of_2vec(b, d));
    if (sinB < 1e-9)
        return bendPt;
    return bendPt + (g / sinB) * b;
}

void CollectSegHoles(
    CJgPart& seg, const SegFrame& fr, std::vector<f3dCircle>& first, std::vector<f3dCircle>& second)
{
    CLsRefList* list = seg.GetLsRefList();
    if (!list)
        return;
    for (CLsRef* ref = list->GetFirst(); ref; ref = list->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        if (!bolt)
            throw CPtrException();
        f3dCircle circle;
        circle.centre = bolt->GetBasePoint();
        circle.norm = bolt->GetWorkNorm();
        circle.radius = (bolt->GetDiameter() + bolt->holeDIncrement) / 2.0;
        if (std::fabs(circle.norm * fr.n2) >= std::fabs(circle.norm * fr.n1))
            second.push_back(circle);
        else
            first.push_back(circle);
    }
}

void CutSegHoles(fBody& body, const std::vector<f3dCircle>& circles, f3dPolyFace* a, f3dPolyFace* b)
{
    CLsHoleMaker maker;
    for (const f3dCircle& circle : circles) {
        UCS_STRU frame;
        frame.axis_z = circle.norm;
        frame.origin = circle.centre;
        maker.CreateLsHole(frame, circle.radius * 2, a, b, &body, kHoleSides);
    }
}

f3dPolyFace* Face(fBody& body, std::initializer_list<f3dPoint*> pts, uint32_t color)
{
    return AppendPointFace(body, pts.begin(), static_cast<int>(pts.size()), color);
}

} // namespace

double HuoQuBendOffset(const CJgPart& seg)
{
    return seg.rodAttrA;
}

void CJgSolidMaker::CreateHuoQuJgSolid(CHuoQuJgPart* pHuoQuJg)
{
    if (!pHuoQuJg)
        return;
    CHuoQuJgPart& bent = *pHuoQuJg;
    if (bent.body && !bent.isModified)
        return;
    if (bent.body)
        bent.body->Empty();
    else
        bent.body = new fBody();
    material = bent.material;
    wingWide = bent.GetWidth();
    wingThick = bent.GetThick();
    bool failed = true;
    CString failure;
    try {
        BuildHuoQuJgBody(pHuoQuJg);
        failed = false;
    } catch (const char* text) {
        failure = text;
    } catch (const CString& text) {
        failure = text;
    } catch (const std::string& text) {
        failure = text;
    } catch (const CPtrException& error) {
        failure = error.m_sError;
    }
    bendBody = nullptr;
    if (failed) {
        ShowMessage(failure, MB_OK);
        return;
    }
    bent.isModified = 0;
    bent.MarkModified();
}

void CJgSolidMaker::BuildHuoQuJgBody(CHuoQuJgPart* pHuoQuJg)
{
    CHuoQuJgPart& bent = *pHuoQuJg;
    fBody* body = bent.body;
    if (!body)
        return;
    std::vector<CJgPart*> segs;
    for (CJgPart** p = bent.segList.GetFirst(); p; p = bent.segList.GetNext()) {
        if (*p)
            segs.push_back(*p);
    }
    if (segs.empty())
        return;
    wingWide = segs[0]->GetWidth();
    wingThick = segs[0]->GetThick();
    bendBody = nullptr;
    if (segs.size() == 1) {
        // A single segment (an invalid bent angle, reported by the data check) is drawn as a straight
        // piece with both ends capped.
        const CHuoQuFacePts rec = SegRecord(*segs[0], true);
        AppendHuoQuSegBody(body, nullptr, rec, nullptr, wingWide, wingThick, SegColor(*segs[0]));
        return;
    }
    CHuoQuFacePts prev;
    CHuoQuFacePts cur;
    bool havePrev = false;
    for (size_t i = 1; i < segs.size(); ++i) {
        CHuoQuFacePts recR;
        CHuoQuFacePts recS;
        PairRecords(*segs[i - 1], *segs[i], recR, recS);
        AppendHuoQuSegBody(
            body, havePrev ? &prev : nullptr, recR, &recS, wingWide, wingThick, SegColor(*segs[i - 1]));
        prev = recR;
        havePrev = true;
        cur = recS;
    }
    AppendHuoQuSegBody(body, &prev, cur, nullptr, wingWide, wingThick, SegColor(*segs.back()));
}

// Seen from outside, the near cap (s0 .. s5) faces out along a and the far cap (c0, c5 .. c1)
// against it, like the start and end faces of a straight angle. The bend zone between this piece's
// far section c and the next piece's first section u closes the ring of edges c0 -> c1 -> .. -> c5
// of this piece's leg faces against the ring u1 -> u0, .., u0 -> u5 of the next piece's.
void CJgSolidMaker::AppendHuoQuSegBody(fBody* pBody, const CHuoQuFacePts* prev, const CHuoQuFacePts& cur,
    const CHuoQuFacePts* next, double w, double t, uint32_t color)
{
    if (!pBody)
        return;
    fBody& body = *pBody;
    CTower* tower = CTower::GetCurTower();
    CJgPart* seg = tower ? tower->Jg.FromHandle(cur.segment) : nullptr;
    if (!seg)
        return;
    const SegFrame fr(cur);

    std::vector<f3dCircle> firstHoles;
    std::vector<f3dCircle> secondHoles;
    if (seg->showHoles || sys.showAllHoles)
        CollectSegHoles(*seg, fr, firstHoles, secondHoles);

    const bool startsAtNear = NodeHandle(seg->startNode) == cur.nearNode;
    f3dPoint* s[6];
    if (!prev) {
        const double o = startsAtNear ? seg->startOddment : seg->endOddment;
        MakeSection(body, fr, cur.P0 + o * fr.a, w, t, s);
    } else if (bendBody == pBody && bendSegment == prev->segment) {
        for (int i = 0; i < 6; ++i)
            s[i] = bendSection[i];
    } else {
        f3dPoint d = prev->P0 - prev->P1;
        normalize(d);
        const f3dPoint Q = BendPlanePoint(cur.P0, d, -fr.a, prev->bendOffset);
        MakeSection(body, fr, OnPlaneAlong(cur.P0, fr.a, Q), w, t, s);
    }
    bendBody = nullptr;

    f3dPoint* c[6];
    if (!next) {
        const double o = startsAtNear ? seg->endOddment : seg->startOddment;
        MakeSection(body, fr, cur.P1 - o * fr.a, w, t, c);
    } else {
        f3dPoint d = next->P1 - next->P0;
        normalize(d);
        if (std::numbers::pi - cal_angle_of_2vec(fr.a, d) < kMinBendDeviation)
            throw "火曲角度太小,工程上不需火曲!";
        const f3dPoint Q = BendPlanePoint(cur.P1, fr.a, d, cur.bendOffset);
        MakeSection(body, fr, OnPlaneAlong(cur.P1, fr.a, Q), w, t, c);
        const SegFrame nf(*next);
        f3dPoint* u[6];
        MakeSection(body, nf, OnPlaneAlong(next->P0, nf.a, Q), w, t, u);
        const uint32_t zone = PartColor(kColorHuoQu);
        Face(body, { c[2], u[2], u[3] }, zone);
        Face(body, { c[2], u[3], c[3] }, zone);
        Face(body, { c[1], u[0], u[1] }, zone);
        Face(body, { c[1], c[0], u[0] }, zone);
        Face(body, { c[5], u[5], u[0] }, zone);
        Face(body, { c[5], u[0], c[0] }, zone);
        Face(body, { c[4], u[3], u[4] }, zone);
        Face(body, { c[4], c[3], u[3] }, zone);
        Face(body, { c[4], u[4], u[5] }, zone);
        Face(body, { c[4], u[5], c[5] }, zone);
        Face(body, { c[1], u[1], u[2] }, zone);
        Face(body, { c[1], u[2], c[2] }, zone);
        bendBody = pBody;
        bendSegment = cur.segment;
        for (int i = 0; i < 6; ++i)
            bendSection[i] = u[i];
    }

    if (!prev)
        Face(body, { s[0], s[1], s[2], s[3], s[4], s[5] }, color);
    if (!next)
        Face(body, { c[0], c[5], c[4], c[3], c[2], c[1] }, color);
    f3dPolyFace* secondInner = Face(body, { s[3], s[2], c[2], c[3] }, color);
    f3dPolyFace* secondOuter = Face(body, { s[0], c[0], c[1], s[1] }, color);
    CutSegHoles(body, secondHoles, secondInner, secondOuter);
    f3dPolyFace* firstOuter = Face(body, { s[0], s[5], c[5], c[0] }, color);
    f3dPolyFace* firstInner = Face(body, { s[4], s[3], c[3], c[4] }, color);
    CutSegHoles(body, firstHoles, firstOuter, firstInner);
    const uint32_t edge = PartColor(kColorJgEdge);
    Face(body, { s[5], s[4], c[4], c[5] }, edge);
    Face(body, { s[2], s[1], c[1], c[2] }, edge);
}
