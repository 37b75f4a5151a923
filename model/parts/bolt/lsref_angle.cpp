// The bolt operations of an angle on its bolt reference list.
#include "model/parts/bolt/lsref_angle.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

namespace {

// The cosine of about 14 degrees; callers compare the absolute value, so a bolt pointing either
// way along a leg normal counts.
constexpr double kParallelCos = 0.97;

// The angle's coordinate system: origin at the ridge start, z along the member; style 0 puts x
// along the X leg, style 1 y along the Y leg. The angle's own builder is used when it has one.
template <class Jg>
UCS_STRU JgUcs(Jg& jg, int style)
{
    UCS_STRU ucs;
    if constexpr (requires { jg.BuildUCS(ucs, style); }) {
        jg.BuildUCS(ucs, style);
    } else {
        ucs.origin = jg.startPos;
        ucs.axis_z = jg.endPos - jg.startPos;
        if (style == 0) {
            // Crossing twice with the z axis makes y run against normX (z = (0,0,1) and normX =
            // (0,-1,0) give x = (1,0,0), y = (0,1,0)); style 1 likewise makes x run against normY.
            // The sign handling further down relies on this.
            ucs.axis_x = ucs.axis_z ^ jg.normX;
            ucs.axis_y = ucs.axis_z ^ ucs.axis_x;
        } else {
            ucs.axis_y = jg.normY ^ ucs.axis_z;
            ucs.axis_x = ucs.axis_y ^ ucs.axis_z;
        }
        normalize(ucs.axis_x);
        normalize(ucs.axis_y);
        normalize(ucs.axis_z);
    }
    return ucs;
}

CLsRefList& RequireList(CJgPart& jg)
{
    if (!jg.lsRefList)
        throw CPtrException();
    return *jg.lsRefList;
}

} // namespace

CLsRef* JgAppendLsRef(CJgPart& jg, CLsRef ref, uint16_t posFlag, int reuse)
{
    try {
        ref.posFlag = posFlag;
        CLsRefList& list = RequireList(jg);
        if (reuse) {
            if (!ref.pLs)
                throw CPtrException();
            CLsRef* found = list.FindLsByPosNorm(ref.pLs->basePos, ref.pLs->workNorm, ref.pLs->diameter);
            if (found) {
                if (!found->pLs)
                    throw CPtrException();
                // The entry found is returned as it stands: its posFlag is not changed to the one
                // passed in, and the bolt gains no count.
                if (found->pLs->diameter == ref.pLs->diameter)
                    return found;
            }
        }
        return list.Append(ref.pLs, ref.GetFlagWord(), ref.attr1, ref.attr2);
    } catch (const CPtrException&) {
        ShowCurrentException();
        return nullptr;
    }
}

double JgGetLsG(CJgPart& jg, const CLsPart& bolt, double* normOffset)
{
    return JgGetLsGByPosNorm(jg, bolt.workNorm, bolt.basePos, normOffset);
}

double JgGetLsRefG(CJgPart& jg, const CLsRef* ref, double* normOffset)
{
    if (!ref || !ref->pLs)
        throw CPtrException();
    return JgGetLsG(jg, *ref->pLs, normOffset);
}

double JgGetLsGByPosNorm(CJgPart& jg, const f3dPoint& norm, const f3dPoint& pos, double* normOffset)
{
    jg.ucs = JgUcs(jg, 0);
    // The bolt belongs to the leg whose normal is closer to its axis, however oblique it is; there
    // is no parallel limit here.
    const bool legX = std::fabs(jg.normY * norm) < std::fabs(jg.normX * norm);  // a tie gives Y
    const f3dPoint n = legX ? jg.normX : jg.normY;
    f3dPoint foot;
    SnapPerp(&foot, jg.startPos, jg.endPos, pos, nullptr);
    f3dPoint onLeg = pos;
    // Dropping the point into the leg's plane through the ridge removes its height, so a bolt 35
    // along the leg and 40 off it has a gauge of 35.
    project_point(onLeg, foot, n);
    double g = DistOf3dPtLine(onLeg, jg.startPos, jg.endPos, 1e-9);
    f3dPoint side = (jg.endPos - jg.startPos).normalized() ^ (onLeg - jg.startPos).normalized();
    // For a point on the leg's own side of the ridge, the cross product runs against normX on the
    // X leg but along normY on the Y leg, hence the opposite tests.
    if (legX ? side * jg.normX > 0 : side * jg.normY < 0)
        g = -g;
    if (normOffset) {
        // On both legs the offset is positive towards the leg normal: local y and local x run
        // against normX and normY, so their signs are turned.
        f3dPoint local = pos;
        coord_trans(local, jg.ucs, 0);
        if (legX) {
            *normOffset = -local.y;
        } else {
            double d = (pos - onLeg).mod();
            *normOffset = local.x > 0 ? -d : d;
        }
    }
    return g;
}

void JgSetLsPosInWing(CJgPart& jg, CLsRef* ref, int leg, double l, double g, double h)
{
    if (!ref || !ref->pLs)
        throw CPtrException();
    f3dPoint u = (jg.endPos - jg.startPos).normalized();
    f3dPoint wingVec = leg == 0 ? jg.GetWingVecX() : jg.GetWingVecY();
    f3dPoint wingNorm = leg == 0 ? jg.normX : jg.normY;
    // The bolt itself is moved, not the entry, so every other reference to the same bolt sees the
    // new place.
    ref->pLs->SetBasePoint(jg.startPos + u * l + wingVec * g + wingNorm * h);
}

int JgIsLsInWing(CJgPart& jg, const CLsPart* bolt, int* leg)
{
    if (!bolt)
        return 0;
    const double length = (jg.endPos - jg.startPos).mod();
    double clearance;
    switch (bolt->diameter) {
    case 12: clearance = 8; break;
    case 16: clearance = 10; break;
    case 20: clearance = 13; break;
    default: clearance = 15; break;
    }
    int tested;
    if (std::fabs(bolt->workNorm * jg.normX) > kParallelCos)
        tested = 0;
    else if (std::fabs(bolt->workNorm * jg.normY) > kParallelCos)
        tested = 1;
    else
        return 0;
    f3dPoint local = bolt->basePos;
    coord_trans(local, JgUcs(jg, tested), 0);
    const double u = tested == 0 ? local.x : local.y;  // across the leg
    const double v = tested == 0 ? local.y : local.x;  // along the leg's inward normal
    const double width = jg.wingWide;
    // Oddments lengthen or shorten the extent: length 1000 with oddments 5 and -10 accepts z from
    // -5 to 990, both ends included.
    if (local.z < -jg.startOddment || local.z > length + jg.endOddment)
        return 0;
    if (!(u > 0 && u < width))
        return 0;
    const f3dPoint& legNorm = tested == 0 ? jg.normX : jg.normY;
    // This is the offset of a second point, one leg width along the bolt's axis from its base
    // point. With width 100 and diameter 20, v = 105 fails by itself, but a bolt pointing along
    // the leg normal gives 5, inside -13 to 100.
    const double vOther = bolt->workNorm * legNorm > 0 ? v - width : v + width;
    const bool inThickness = (v > -clearance && v < width) || (vOther > -clearance && vOther < width);
    if (!inThickness)
        return 0;
    if (leg)
        *leg = tested;
    return 1;
}

int JgShiftEndLs(CJgPart& jg, int end, double d)
{
    try {
        // The walk throws at the first entry without a bolt, so bolts ahead of it keep their
        // changed offset even though 0 is returned.
        RequireList(jg).ShiftEndLs(end, d);
        return 1;
    } catch (const CPtrException&) {
        ShowCurrentException();
        return 0;
    }
}
