// Filling the angle NC writer with a part: its sizes and number, and the holes of a straight,
// combined or bent angle, the bent angle's holes placed along its unfolded length.
#include "output/nc/jg_nc_writer.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/tower/part_size.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace {

// Ends of consecutive segments meet at one node with ridge points less than 2 mm apart.
constexpr double kMeetTolerance = 2.0;
// A bend whose segments come back within this angle of each other (a fold of nearly 180°) has
// no unfolded length: the correction 2r(θ - tan θ) grows without bound as θ nears π/2.
constexpr double kMinUnfoldAngle = std::numbers::pi / 180;

bool Meet(const CNode* a, const f3dPoint& pa, const CNode* b, const f3dPoint& pb)
{
    return a == b && (pa - pb).mod() < kMeetTolerance;
}

double RidgeLength(const CJgPart& jg)
{
    return (jg.endPos - jg.startPos).mod();
}

// The segment's own system, turned round when the walk runs from its end to its start: origin
// at the ridge end, z reversed, x and y exchanged.
UCS_STRU SegmentUcs(CJgPart& seg, bool backwards)
{
    UCS_STRU ucs;
    seg.BuildUCS(ucs, 0);
    if (backwards) {
        f3dPoint z = ucs.axis_z;
        normalize(z);
        ucs.origin = ucs.origin + z * RidgeLength(seg);
        ucs.axis_z = -ucs.axis_z;
        std::swap(ucs.axis_x, ucs.axis_y);
    }
    return ucs;
}

} // namespace

int CJgNcWriter::SetPart(CRodPart* part)
{
    holesX.clear();
    holesY.clear();
    prefix.Empty();
    if (!part)
        return 0;
    if (part->classFlags & JG_CLASS_GROUP) {
        // The members' holes accumulate; the fields end as those of the last member found.
        CTower* tower = CTower::GetCurTower();
        const auto* group = static_cast<const CJgPart*>(part);
        for (uint32_t h : group->sonJgHandle)
            if (CJgPart* member = tower && h > kFirstHandle ? tower->Jg.FromHandle(h) : nullptr)
                CollectJgHoles(member);
        return 1;
    }
    if (part->classFlags == JG_CLASS_BENT)
        return CollectHuoQuJgHoles(static_cast<CHuoQuJgPart*>(part));
    return CollectJgHoles(static_cast<CJgPart*>(part));
}

void CJgNcWriter::TakePartFields(const CRodPart& rod, double partLength)
{
    wingWide = rod.GetWidth();
    wingThick = rod.GetThick();
    length = partLength;
    partNo = rod.partNo;
    material = rod.material;
}

void CJgNcWriter::AddHole(const CJgPart& jg, const UCS_STRU& ucs, const CLsRef& ref, double offset, bool swapLegs)
{
    const CLsPart* bolt = ref.GetLsPtr();
    if (!bolt)
        throw CPtrException();
    CJgPart& angle = const_cast<CJgPart&>(jg);
    f3dPoint base = bolt->GetBasePoint();
    coord_trans(base, ucs, 0);
    const f3dPoint n = bolt->GetWorkNorm();
    const double onX = std::fabs(dot_prod(n, angle.GetWingNormX()));
    const double onY = std::fabs(dot_prod(n, angle.GetWingNormY()));
    // A tie goes to the Y leg; a segment walked backwards has its legs exchanged.
    const bool xLeg = swapLegs ? onY > onX : onY < onX;
    f3dCircle hole;
    hole.centre = f3dPoint(offset + base.z, angle.GetLsRefG(&ref), 0);
    hole.radius = bolt->GetDiameter() / 2.0;
    std::vector<f3dCircle>& leg = xLeg ? holesX : holesY;
    for (const f3dCircle& other : leg)
        if (other.centre == hole.centre)
            return;
    leg.push_back(hole);
}

int CJgNcWriter::CollectJgHoles(CJgPart* jg)
{
    if (!jg)
        return 0;
    TakePartFields(*jg, AngleSize(*jg).length);
    UCS_STRU ucs;
    jg->BuildUCS(ucs, 0);
    if (jg->lsRefList)
        for (const CLsRef& ref : *jg->lsRefList)
            AddHole(*jg, ucs, ref, jg->startOddment, false);
    return 1;
}

int CJgNcWriter::CollectHuoQuJgHoles(CHuoQuJgPart* bent)
{
    if (!bent)
        return 0;
    std::vector<CJgPart*> segs;
    for (CJgPart* seg : bent->segList)
        if (seg)
            segs.push_back(seg);
    TakePartFields(*bent, BentAngleSize(*bent).length);
    auto collect = [this](CJgPart& seg, bool backwards, double offset) {
        const UCS_STRU ucs = SegmentUcs(seg, backwards);
        if (seg.lsRefList)
            for (const CLsRef& ref : *seg.lsRefList)
                AddHole(seg, ucs, ref, offset, backwards);
    };
    if (segs.empty())
        return 1;
    // One segment is a straight angle under the bent angle's number.
    if (segs.size() == 1) {
        collect(*segs[0], false, segs[0]->startOddment);
        return 1;
    }

    double offset = 0;
    bool lastBackwards = false;
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
        CJgPart& prev = *segs[i];
        CJgPart& next = *segs[i + 1];
        bool prevBackwards = false, nextBackwards = false;
        if (Meet(prev.startNode, prev.startPos, next.startNode, next.startPos))
            prevBackwards = true;
        else if (Meet(prev.startNode, prev.startPos, next.endNode, next.endPos))
            prevBackwards = nextBackwards = true;
        else if (!Meet(prev.endNode, prev.endPos, next.startNode, next.startPos))
            nextBackwards = true;
        if (i == 0)
            offset = prevBackwards ? prev.endOddment : prev.startOddment;
        collect(prev, prevBackwards, offset);

        f3dPoint u = prev.startPos - prev.endPos;
        f3dPoint w = next.endPos - next.startPos;
        if (prevBackwards != nextBackwards)
            w = -w;
        normalize(u);
        normalize(w);
        const double a = cal_angle_of_2vec(u, w);
        if (a < kMinUnfoldAngle) {
            CString msg;
            msg.Format("0X%X火曲角钢的火曲角接近180°,无法展开,未生成NC数据", bent->handle);
            throw msg;
        }
        const double theta = std::numbers::pi / 2 - a / 2;
        offset += RidgeLength(prev) + 2 * prev.bendRadius * (theta - std::tan(theta));
        lastBackwards = nextBackwards;
    }
    collect(*segs.back(), lastBackwards, offset);
    return 1;
}

CString CJgNcWriter::GeometryFault() const
{
    if (!(length > 0))
        return "角钢长度为0,不能生成NC数据";
    for (const std::vector<f3dCircle>* leg : { &holesX, &holesY }) {
        for (const f3dCircle& hole : *leg) {
            const double along = hole.centre.x, gauge = hole.centre.y;
            if (!HoleOnAngle(along, length))
                return FormatText("孔位置%.1f在角钢长度%.0f之外,不能生成NC数据", along, length);
            if (!(gauge >= wingThick - 1e-6 && gauge <= wingWide + 1e-6))
                return FormatText("孔的准距%.1f不在肢上(肢厚%.0f,肢宽%.0f),不能生成NC数据", gauge, wingThick, wingWide);
        }
    }
    return CString();
}
