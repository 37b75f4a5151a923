// CJgPart::CheckLsLegality: end, rolled-edge and cut-edge distances of the angle's bolts against the bolt spacing table.
#include "model/parts/angle/jgpart.h"

#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "model/library/library_lookup.h"
#include "model/parts/bolt/lspart.h"
#include "platform/exceptions.h"
#include "platform/text.h"

#include <cmath>
#include <cstring>

namespace {

enum : int {
    kLsCheckPass = 0,
    kLsCheckEnd = -1,
    kLsCheckRolledEdge = -2,
    kLsCheckCut = -3,
    kLsCheckNoSpacing = -4,
    kLsCheckBrokenRef = -5,
};

// A point of a bolt's own leg in the angle's frame: `across` runs over the leg (local x on the
// X leg, y on the Y leg), the other coordinate of the leg's plane is 0.
f3dPoint LegPoint(int leg, double across, double z)
{
    return leg == 0 ? f3dPoint(across, 0, z) : f3dPoint(0, across, z);
}

// The part number as text; the field is not terminated when all 16 bytes are used.
CString PartNoText(const CJgPart& jg)
{
    return CString(jg.partNo, static_cast<int>(strnlen(jg.partNo, sizeof jg.partNo)));
}

// The distance limit of the cut edges for one bolt, evaluated against every cut line of the angle
// that bears on the bolt's leg; the first line closer than the limit names the finding.
struct CutTest {
    const CJgPart& jg;
    int leg;        // 0 X, 1 Y
    f3dPoint p;     // bolt's crossing with its leg, angle frame
    double limit;   // cut-edge distance minus tolerance

    bool Near(const f3dPoint& a, const f3dPoint& b) const { return DistOf3dPtLine(p, a, b, 1e-9) < limit; }

    // Corner cut of one end: "切角" length a along the member, width b from the leg's edge.
    bool CornerCut(int end, double lend) const
    {
        const double* cut = jg.cutAngle + end * 4 + leg * 2;
        const double a = cut[0];
        const double b = cut[1];
        if (!(a > 0 && b > 0))
            return false;
        const double w = jg.wingWide;
        if (end == 0)
            return Near(LegPoint(leg, w - b, -jg.startOddment), LegPoint(leg, w, a - jg.startOddment));
        return Near(LegPoint(leg, w - b, lend), LegPoint(leg, w, lend - a));
    }

    // Leg cut of one end: the cut of the bolt's own leg runs across it, the other leg's cut takes
    // a corner of the width W off this leg at the ridge.
    bool LegCut(int end, double lend) const
    {
        const int side = jg.cutWingSide[end];
        const int ownSide = leg == 0 ? 1 : 2;
        const CJgCutWing& c = jg.cutWing[end];
        const double w = jg.wingWide;
        const double z0 = end == 0 ? c.L - jg.startOddment : lend - c.L;
        if (side == ownSide) {
            const double z1 = end == 0 ? c.L + c.H - jg.startOddment : lend - c.L - c.H;
            if (Near(LegPoint(leg, 0, z0), LegPoint(leg, w, z1)))
                return true;
        }
        if (side == 3 - ownSide) {
            const double z1 = end == 0 ? -jg.startOddment : lend;
            if (Near(LegPoint(leg, 0, z0), LegPoint(leg, c.W, z1)))
                return true;
        }
        return false;
    }
};

} // namespace

int CJgPart::CheckLsLegality(CString& msg, int rolledEdge, int cutEdge, int endDistance, double tol)
{
    if (!rolledEdge && !cutEdge && !endDistance)
        return kLsCheckPass;
    try {
        if (!lsRefList)
            throw CPtrException();
        UCS_STRU frame;
        BuildUCS(frame, 0);
        const double ridgeLen = (endPos - startPos).mod();
        const double lend = ridgeLen + endOddment;
        const CString partNoText = PartNoText(*this);
        for (CLsRef& ref : *lsRefList) {
            const CLsPart* bolt = ref.pLs;
            if (!bolt)
                throw CPtrException();
            const int leg = std::fabs(normX * bolt->workNorm) > std::fabs(normY * bolt->workNorm) ? 0 : 1;
            const char legName = leg == 0 ? 'X' : 'Y';

            LsSpace space {};
            if (!GetLsSpace(&space, bolt->diameter)) {
                // Without a row there are no distances to keep: say so rather than pass the bolt.
                msg.Format("0X%X角钢{%s}上M%d螺栓在螺栓间距表中无记录,无法校核", handle, partNoText,
                    static_cast<int>(bolt->diameter));
                return kLsCheckNoSpacing;
            }

            // The bolt's crossing with its leg's plane, in the angle's frame. An axis lying in
            // that plane has no crossing; its base point stands for it.
            f3dPoint p = bolt->basePos;
            const f3dPoint legPlaneNorm = leg == 0 ? frame.axis_y : frame.axis_x;
            f3dPoint crossing;
            if (Int3dlf(&crossing, bolt->basePos, bolt->workNorm, startPos, legPlaneNorm) == 1)
                p = crossing;
            coord_trans(p, frame, 0);
            const double g = GetLsRefG(&ref);

            // Each finding names the bolt and what it measures against the table, so that the
            // detailer can go to it.
            if (endDistance) {
                const double e = space.endSpace;
                if (e - startOddment - tol > p.z) {
                    msg.Format("0X%X角钢{%s}上始端螺栓不满足端距范围要求(0X%X螺栓端距%.1f,应不小于%d)", handle,
                        partNoText, bolt->handle, p.z + startOddment, space.endSpace);
                    return kLsCheckEnd;
                }
                if (p.z > ridgeLen + endOddment - e + tol) {
                    msg.Format("0X%X角钢{%s}上终端螺栓不满足端距范围要求(0X%X螺栓端距%.1f,应不小于%d)", handle,
                        partNoText, bolt->handle, ridgeLen + endOddment - p.z, space.endSpace);
                    return kLsCheckEnd;
                }
            }
            // A gauge inside the other leg's thickness or beyond the leg's width puts the hole off
            // its leg: no edge distance can be kept there (it was reported as a rolled-edge distance).
            if (rolledEdge && (g < wingThick || g > wingWide)) {
                msg.Format("0X%X角钢{%s}(L%.0fX%.0f:M%d)%c肢上0X%X螺栓孔不在肢上(心距%.1f,应在%.0f至%.0f之间)", handle,
                    partNoText, wingWide, wingThick, static_cast<int>(bolt->diameter), legName, bolt->handle, g, wingThick,
                    wingWide);
                return kLsCheckRolledEdge;
            }
            if (rolledEdge && g > wingWide - space.rollingEdgeSpace + tol) {
                msg.Format("0X%X角钢{%s}(L%.0fX%.0f:M%d)%c肢上螺栓不满足轧制边距要求(0X%X螺栓轧制边距%.1f,应不小于%d)",
                    handle, partNoText, wingWide, wingThick, static_cast<int>(bolt->diameter), legName, bolt->handle,
                    wingWide - g, space.rollingEdgeSpace);
                return kLsCheckRolledEdge;
            }
            if (cutEdge) {
                const CutTest test { *this, leg, p, space.cutEdgeSpace - tol };
                const char* finding = nullptr;
                if (test.CornerCut(0, lend))
                    finding = "始端螺栓不满足切角边距要求";
                else if (test.CornerCut(1, lend))
                    finding = "终端螺栓不满足切角边距要求";
                else if (test.LegCut(0, lend))
                    finding = "始端螺栓不满足切肢边距要求";
                else if (test.LegCut(1, lend))
                    finding = "终端螺栓不满足切肢边距要求";
                if (finding) {
                    msg.Format("0X%X角钢{%s}(L%.0fX%.0f:M%d)%c肢上%s(0X%X螺栓)", handle, partNoText, wingWide, wingThick,
                        static_cast<int>(bolt->diameter), legName, finding, bolt->handle);
                    return kLsCheckCut;
                }
            }
        }
    } catch (const CPtrException& e) {
        // An angle whose bolts cannot all be reached was not checked: a finding, never a pass.
        msg.Format("0X%X角钢{%s}的螺栓引用%s,无法校核", handle, PartNoText(*this), e.m_sError);
        return kLsCheckBrokenRef;
    }
    return kLsCheckPass;
}
