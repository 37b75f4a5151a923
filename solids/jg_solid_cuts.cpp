// CJgSolidMaker: bolt holes through the angle's legs and the cut legs and cut angles at its ends.
#include "solids/jg_solid_maker.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/settings/syspara.h"
#include "platform/exceptions.h"
#include "solids/ls_hole_maker.h"
#include "solids/solid_faces.h"

#include <cmath>

namespace {

constexpr int kHoleSides = 12;

// The end-outward plane normal: reversed at the start when it points along +z, at the end when it
// points along -z.
f3dPoint OutOfEnd(f3dPoint n, bool atStart)
{
    if ((atStart && n.z > 0) || (!atStart && n.z < 0))
        return -n;
    return n;
}

} // namespace

// A bolt whose normal lies closer to the Y axis (the X-leg normal) belongs to the X leg; a normal
// exactly between the legs (|n.x| = |n.y|) also goes to the X leg.
void CJgSolidMaker::CollectHoles(CJgPart& jg, LegHoles& xLeg, LegHoles& yLeg)
{
    CLsRefList* list = jg.GetLsRefList();
    if (!list)
        return;
    for (CLsRef* ref = list->GetFirst(); ref; ref = list->GetNext()) {
        CLsPart* bolt = ref->GetLsPtr();
        if (!bolt)
            throw CPtrException();
        f3dCircle circle;
        circle.radius = (bolt->GetDiameter() + bolt->holeDIncrement) / 2.0;
        circle.centre = bolt->GetBasePoint();
        coord_trans(circle.centre, ucs, 0);
        circle.norm = bolt->GetWorkNorm();
        vector_trans(circle.norm, ucs, 0);
        normalize(circle.norm);
        if (std::fabs(circle.norm.y) >= std::fabs(circle.norm.x))
            xLeg.circles.push_back(circle);
        else
            yLeg.circles.push_back(circle);
    }
}

// A hole lies in the flat part of a flattened end only when the other leg was flattened and its
// centre lies beyond the flattened end's section (z below a - s at the start, above L + e - a2 at the
// end); it is then cut through the flat part's two broad faces.
void CJgSolidMaker::CutHoles(fBody& body, const LegHoles& leg, bool yLeg, f3dPolyFace* first,
    f3dPolyFace* second, f3dPolyFace* flatStart[2], f3dPolyFace* flatEnd[2])
{
    CLsHoleMaker maker;
    const int otherWing = yLeg ? 0 : 1;
    for (const f3dCircle& circle : leg.circles) {
        f3dPolyFace* f1 = first;
        f3dPolyFace* f2 = second;
        if (flatWing == otherWing) {
            if (flatStart[0] && circle.centre.z < flatA - startOdd) {
                f1 = flatStart[0];
                f2 = flatStart[1];
            } else if (flatEnd[0] && circle.centre.z > length + endOdd - flatA2) {
                f1 = flatEnd[0];
                f2 = flatEnd[1];
            }
        }
        UCS_STRU frame;
        frame.axis_z = circle.norm;
        frame.origin = circle.centre;
        maker.CreateLsHole(frame, circle.radius * 2, f1, f2, &body, kHoleSides);
    }
}

// The cut legs of both ends, then the cut angles of the start (X, Y) and of the end (X, Y). Each plane
// runs through P, P + A and, for a cut leg, P + B; the part beyond it (towards the member's end) goes.
void CJgSolidMaker::CutEnds(CJgPart& jg, fBody& body)
{
    const uint32_t color = PartColor(kColorHuoQu);
    const double w = wingWide;
    const double zs = -startOdd;
    const double ze = length + endOdd;
    const f3dPoint up(0, 1, 0);
    auto cut = [&](const f3dPoint& P, const f3dPoint& N, bool atStart) {
        body.CutByPlane(P, OutOfEnd(N, atStart), color);
    };

    for (int end = 0; end < 2; ++end) {
        const int kind = jg.cutWingSide[end];
        if (kind <= 0)
            continue;
        const double ha = jg.cutWing[end].L; // heel length
        const double rw = jg.cutWing[end].W; // root width
        const double tl = jg.cutWing[end].H; // tip length
        const bool atStart = end == 0;
        const f3dPoint P(0, 0, atStart ? ha - startOdd : ze - ha);
        f3dPoint A;
        f3dPoint B;
        f3dPoint N;
        if (kind == 1) {
            A.Set(w, 0, atStart ? tl - ha : ha - tl);
            B.Set(rw * yd.x, rw * yd.y, atStart ? -ha : ha);
            N = atStart ? (B ^ A) : (A ^ B);
        } else {
            A.Set(w * yd.x, w * yd.y, atStart ? tl - ha : ha - tl);
            B.Set(rw, 0, atStart ? -ha : ha);
            N = atStart ? (A ^ B) : (B ^ A);
        }
        cut(P, N, atStart);
    }

    // cutAngle: start {X length, X width, Y length, Y width}, then the end likewise.
    for (int end = 0; end < 2; ++end) {
        const bool atStart = end == 0;
        const double z = atStart ? zs : ze;
        const double sign = atStart ? 1 : -1;
        const double* v = jg.cutAngle + 4 * end;
        if (v[0] > 0) {
            const double cl = v[0];
            const double cw = v[1];
            const f3dPoint A(cw, 0, sign * cl);
            cut(f3dPoint(w - cw, 0, z), atStart ? (up ^ A) : (A ^ up), atStart);
        }
        if (v[2] > 0) {
            const double cl = v[2];
            const double cw = v[3];
            const f3dPoint A(cw * yd.x, cw * yd.y, sign * cl);
            cut(f3dPoint((w - cw) * yd.x, (w - cw) * yd.y, z), atStart ? (nY ^ A) : (A ^ nY), atStart);
        }
    }
}
