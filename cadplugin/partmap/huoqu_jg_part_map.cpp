// The bent angle's drawing record: the segments walked from the bent angle's start, each turned
// into the drawing direction on a work angle, the bend allowances, bend notes and bend lines.
#include "cadplugin/partmap/huoqu_jg_part_map.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr double kDegPerRad = 57.29577951308232;
constexpr double kMeetTolerance = 2.0;
// Degrees computed through asin miss a whole bend by a rounding error; a bend of 1.0 degree reads
// as 1.0 against the thresholds.
constexpr double kDegreeSlack = 1e-9;

bool Near(const f3dPoint& a, const f3dPoint& b) { return (a - b).mod() < kMeetTolerance; }

// Leg and datum codes 0 and 1 exchanged, 2 (both or automatic) kept.
int32_t SwapLegCode(int32_t code) { return code == 0 ? 1 : code == 1 ? 0 : code; }

// asin(a / sqrt(a² + b²)); 0 when both vanish.
double AsinOf(double a, double b)
{
    const double r = std::sqrt(a * a + b * b);
    return r > 1e-12 ? std::asin(std::clamp(a / r, -1.0, 1.0)) : 0.0;
}

void FormatNote(char* out, size_t size, char leg, double a, double b)
{
    const char* bend = a > 0 ? "内曲" : "外曲";
    if (std::fabs(b) >= 2.0 - kDegreeSlack)
        std::snprintf(out, size, "%c肢%s%.1f度,同时%s%.0f度", leg, bend, std::fabs(a), b > 0 ? "内扭" : "外扭", std::fabs(b));
    else
        std::snprintf(out, size, "%c肢%s%.1f度", leg, bend, std::fabs(a));
}

} // namespace

double HuoQuAllowance(double a, double r)
{
    const double t = std::numbers::pi / 2 - a / 2;
    return 2 * r * (std::tan(t) - t);
}

double& CHuoQuJgPartMap::Oddment(const CJgPart* seg, bool atStart)
{
    auto found = m_oddments.find(seg);
    if (found == m_oddments.end())
        found = m_oddments.emplace(seg, std::make_pair(seg->startOddment, seg->endOddment)).first;
    return atStart ? found->second.first : found->second.second;
}

void CHuoQuJgPartMap::FillWorkAngle(CJgPart& work, CJgPart* seg, bool turned)
{
    work.CopyFrom(*seg);
    work.useOwnGauge = 0; // the segment's own gauges are not carried over
    work.startLocked = work.endLocked = 0;
    if (turned) {
        work.startPos = seg->endPos;
        work.endPos = seg->startPos;
        std::swap(work.startNode, work.endNode);
        // Set as specified normals, directly: the work angle is no member of the tower, whose
        // modified flag a setter would raise.
        work.normX = seg->normY;
        work.normY = seg->normX;
        work.EditNormXDesign().specified = work.EditNormYDesign().specified = 1;
        work.bendDatumWing = SwapLegCode(seg->bendDatumWing);
        work.openWing = SwapLegCode(seg->openWing);
        work.cutWing[0] = seg->cutWing[1];
        work.cutWing[1] = seg->cutWing[0];
        work.cutWingSide[0] = (3 - seg->cutWingSide[1]) % 3;
        work.cutWingSide[1] = (3 - seg->cutWingSide[0]) % 3;
        // The four cut-angle records {length, width} in reverse order: start X <- end Y,
        // start Y <- end X, end X <- start Y, end Y <- start X.
        for (int r = 0; r < 4; ++r) {
            work.cutAngle[2 * r] = seg->cutAngle[2 * (3 - r)];
            work.cutAngle[2 * r + 1] = seg->cutAngle[2 * (3 - r) + 1];
        }
    }
    // The bolt references as they stand (no count is taken on the bolts).
    work.lsRefList->Empty();
    if (seg->lsRefList)
        for (const CLsRef& ref : *seg->lsRefList)
            *work.lsRefList->AppendNode() = ref;
}

bool CHuoQuJgPartMap::Create(CHuoQuJgPart* bent)
{
    if (!bent)
        return false;
    iXLegLastLabel = iYLegLastLabel = iXLegLastSpaceDim = iYLegLastSpaceDim = -1;
    pHuoQuJg = bent;
    m_oddments.clear();
    std::vector<CJgPart*> segs;
    for (CJgPart* seg : bent->segList)
        if (seg)
            segs.push_back(seg);
    CJgPart work;
    double x = 0.0, s = 0.0, d = 0.0;
    bool first = true;
    for (size_t k = 0; segs.size() >= 2 && k + 1 < segs.size(); ++k) {
        CJgPart* c = segs[k];
        CJgPart* n = segs[k + 1];
        // The current segment, turned when its start lies at the next one.
        const bool turned = (c->startNode == n->startNode && Near(c->startPos, n->startPos))
            || (c->startNode == n->endNode && Near(c->startPos, n->endPos));
        const f3dPoint jointPos = turned ? c->startPos : c->endPos;
        CNode* const jointNode = turned ? c->startNode : c->endNode;
        FillWorkAngle(work, c, turned);
        work.startOddment = Oddment(c, !turned);
        work.endOddment = 0;
        Oddment(c, turned) = 0;

        const bool nStartAtJoint = n->startNode == jointNode && Near(n->startPos, jointPos);
        Oddment(n, nStartAtJoint) = 0;
        const f3dPoint u = turned ? c->endPos - c->startPos : c->startPos - c->endPos;
        const f3dPoint v = nStartAtJoint ? n->endPos - n->startPos : n->startPos - n->endPos;
        const f3dPoint wx = nStartAtJoint ? n->GetWingVecX() : n->GetWingVecY();
        const f3dPoint wy = nStartAtJoint ? n->GetWingVecY() : n->GetWingVecX();

        CreateLsStations(&work);
        CreateOutline(&work, x, first, false);
        first = false;
        CreateLsAndDims(&work, x, s, d);

        const double a = cal_angle_of_2vec(u.normalized(), v.normalized());
        const double dNew = HuoQuAllowance(a, c->bendRadius);
        const double l = work.GetLength();
        x += ModulateX(l);
        s += l - dNew / 2 - d / 2;
        d = dNew;
        AddHuoQuNotes(c, &work, x, v, wx, wy);

        if (k + 2 == segs.size()) {
            // The last segment, turned unless its start lies at the current one.
            const bool nTurned = !((n->startNode == c->startNode && Near(n->startPos, c->startPos))
                                   || (n->startNode == c->endNode && Near(n->startPos, c->endPos)));
            FillWorkAngle(work, n, nTurned);
            work.startOddment = 0;
            work.endOddment = Oddment(n, nTurned);
            Oddment(n, !nTurned) = 0;
            CreateLsStations(&work);
            CreateOutline(&work, x, false, true);
            CreateLsAndDims(&work, x, s, d);
        }
    }
    MergeKaiHeZones(false); // a merged zone keeps its own note
    return true;
}

void CHuoQuJgPartMap::AddHuoQuNotes(CJgPart* c, CJgPart* work, double x, f3dPoint v, f3dPoint wx, f3dPoint wy)
{
    UCS_STRU ucs;
    work->BuildUCS(ucs, c->bendDatumWing);
    vector_trans(v, ucs, 0);
    vector_trans(wx, ucs, 0);
    vector_trans(wy, ucs, 0);
    v.normalize();
    const f3dPoint xAxis(1, 0, 0), yAxis(0, 1, 0);
    const int code = work->bendDatumWing;
    double ax = 0, bx = 0, ay = 0, by = 0;
    if (code == 0 || code == 2)
        ax = AsinOf(v.y, v.z);
    if (code == 1 || code == 2)
        ay = AsinOf(v.x, v.z);
    if (code == 0 || code == 2) {
        RotateVectorAroundVector(wx, ax, xAxis);
        if (code == 2)
            RotateVectorAroundVector(wx, -ay, yAxis);
        wx.z = 0;
        bx = AsinOf(wx.y, wx.x);
    }
    if (code == 1 || code == 2) {
        if (code == 2)
            RotateVectorAroundVector(wy, ax, xAxis);
        RotateVectorAroundVector(wy, -ay, yAxis);
        wy.z = 0;
        by = AsinOf(wy.x, wy.y);
    }
    const double t = code == 2 ? 0.5 : 1.0;
    auto add = [&](char leg, double a, double b) {
        a *= kDegPerRad;
        b *= kDegPerRad;
        if (std::fabs(a) <= t + kDegreeSlack && std::fabs(b) < t - kDegreeSlack)
            return;
        HUOQU_NOTE_STRU note;
        FormatNote(note.note, sizeof note.note, leg, a, b);
        const double side = leg == 'X' ? -1.0 : 1.0;
        note.pos.Set(x, side * thick, 0);
        note.below = leg == 'X' ? 1 : 0;
        huoQuNotes.push_back(note);
        huoQuLines.emplace_back(f3dPoint(x, 0, 0), f3dPoint(x, side * 2 * width, 0));
    };
    if (code == 0 || code == 2)
        add('X', ax, bx);
    if (code == 1 || code == 2)
        add('Y', ay, by);
}

bool CHuoQuJgPartMap::GetHuoQuLine(f3dLine* out, int i) const
{
    if (!out || i < 0 || i >= GetHuoQuLineCount())
        return false;
    out->startPt = huoQuLines[size_t(i)].startPt;
    out->endPt = huoQuLines[size_t(i)].endPt;
    return true;
}

bool CHuoQuJgPartMap::GetHuoQuNote(int i, HUOQU_NOTE_STRU* out) const
{
    if (!out || i < 0 || i >= GetHuoQuNoteCount())
        return false;
    *out = huoQuNotes[size_t(i)];
    return true;
}
