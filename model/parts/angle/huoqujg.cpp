// CHuoQuJgPart: length before bending, bolt count, undoing the bend and the shared part number.
#include "model/parts/angle/huoqujg.h"

#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"

#include <cmath>
#include <cstring>
#include <numbers>
#include <utility>
#include <vector>

namespace {

// Ridge points of consecutive segments closer than this meet at a joint.
constexpr double kSegmentMeetTolerance = 2.0;

// Where two consecutive segments P and C meet: at P's start or end and at C's start or end.
struct Joint {
    bool atPStart;
    bool atCStart;
};

bool Near(const f3dPoint& a, const f3dPoint& b)
{
    return (a - b).mod() < kSegmentMeetTolerance;
}

// The first of four cases that holds; a shared node whose ridge points lie 2 mm or more apart
// does not count, so such segments are taken as meeting end to end.
Joint FindJoint(const CJgPart& p, const CJgPart& c)
{
    if (p.startNode == c.startNode && Near(p.startPos, c.startPos))
        return { true, true };
    if (p.startNode == c.endNode && Near(p.startPos, c.endPos))
        return { true, false };
    if (p.endNode == c.startNode && Near(p.endPos, c.startPos))
        return { false, true };
    return { false, false };
}

// 2 (θR - R tan θ) with θ = π/2 - α/2: the bend arc less the two tangent lengths that the ridge
// lengths count twice. Two segments at a right angle with R = 10 give 2·10·(π/4 - 1) = -4.292.
double JointAllowance(const CJgPart& p, const CJgPart& c, const Joint& joint)
{
    f3dPoint u = p.startPos - p.endPos;
    f3dPoint w = c.endPos - c.startPos;
    if (joint.atPStart == joint.atCStart)
        w = -w; // both directions point away from the joint, or both towards it
    if (u.IsZero() || w.IsZero())
        return 0; // a segment without a ridge has no direction to bend from
    const double alpha = cal_angle_of_2vec(u, w);
    const double theta = std::numbers::pi / 2 - alpha / 2;
    const double r = p.bendRadius;
    return 2 * (theta * r - std::tan(theta) * r);
}

double RidgeLength(const CJgPart& jg)
{
    return (jg.endPos - jg.startPos).mod();
}

// Length of the UTF-8 text cut to at most `limit` bytes without splitting a character.
size_t CutAtCharacter(const char* text, size_t limit)
{
    size_t n = std::strlen(text);
    if (n <= limit)
        return n;
    n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return n;
}

} // namespace

double CHuoQuJgPart::GetLength()
{
    std::vector<CJgPart*> segs;
    for (CJgPart* seg : segList)
        if (seg)
            segs.push_back(seg);
    if (segs.empty())
        return 0;
    segs.back()->BuildUCS(ucs, 0);
    if (segs.size() == 1)
        return segs[0]->GetLength();

    double length = 0;
    bool prevJointAtCStart = false; // where the current segment meets the previous one
    for (size_t i = 0; i + 1 < segs.size(); ++i) {
        const CJgPart& p = *segs[i];
        const CJgPart& c = *segs[i + 1];
        const Joint joint = FindJoint(p, c);
        if (i == 0)
            length += joint.atPStart ? p.endOddment : p.startOddment;
        length += RidgeLength(p) + JointAllowance(p, c, joint);
        prevJointAtCStart = joint.atCStart;
    }
    const CJgPart& last = *segs.back();
    length += RidgeLength(last);
    length += prevJointAtCStart ? last.endOddment : last.startOddment;
    return length;
}

int CHuoQuJgPart::GetLsCount(int16_t d)
{
    int count = 0;
    for (CJgPart* seg : segList)
        if (seg && seg->lsRefList)
            count += seg->lsRefList->GetLsCount(d);
    return count;
}

void CHuoQuJgPart::ClearSegDesign()
{
    for (CJgPart* seg : segList) {
        if (!seg)
            continue;
        seg->startLocked = 0;
        seg->endLocked = 0;
        if (seg->startBent) {
            seg->startBent = 0;
            seg->startPos = std::as_const(*seg).PreBendStart();
        }
        if (seg->endBent) {
            seg->endBent = 0;
            seg->endPos = std::as_const(*seg).PreBendEnd();
        }
        seg->bendEnd = 0;
        seg->bentJgHandle = 0;
        seg->classFlags = JG_CLASS_PLAIN;
    }
}

void CHuoQuJgPart::SetPartNo(const char* text)
{
    if (!text)
        text = "";
    char cut[sizeof(partNo)] = {}; // the text may be one of the fields written below
    std::memcpy(cut, text, CutAtCharacter(text, kPartNoWidth - 1));
    auto copy = [&](char (&field)[sizeof(partNo)]) { std::memcpy(field, cut, sizeof(field)); };
    copy(partNo);
    for (CJgPart* seg : segList)
        if (seg)
            copy(seg->partNo);
}
