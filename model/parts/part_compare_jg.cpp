// Angle comparison for numbering: CJgPart::IsEqual in both directions along the member, and the bolt
// pattern comparison CompareJgLsPos.
#include "model/parts/part_compare.h"

#include "geometry/algorithms/ucs_funcs.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>

namespace {

// Cut legs and cut angles agree when they differ by no more than this (2.0 itself passes).
constexpr double kCutTolerance = 2.0;
// A bolt axis counts as along an axis of the system from this |cos| on.
constexpr double kAxisCos = 0.97;

bool Near(double a, double b)
{
    return std::fabs(a - b) <= kCutTolerance;
}

bool CutWingNear(const CJgCutWing& a, const CJgCutWing& b)
{
    return Near(a.L, b.L) && Near(a.W, b.W) && Near(a.H, b.H);
}

// Corner k (0 start X leg, 1 start Y leg, 2 end X leg, 3 end Y leg): value 0 its length, 1 its width.
double Corner(const CJgPart& jg, int k, int value)
{
    return jg.cutAngle[2 * k + value];
}

int LsCount(const CJgPart& jg)
{
    return jg.lsRefList ? jg.lsRefList->GetNodeNum() : 0;
}

// The same-direction cut tests of pass `pass` (0 the start, 1 the end).
bool SameDirectionCutsAgree(const CJgPart& a, const CJgPart& b, int pass)
{
    if (a.cutWingSide[pass] != b.cutWingSide[pass])
        return false;
    if (a.cutWingSide[pass] > 0 && !CutWingNear(a.cutWing[pass], b.cutWing[pass]))
        return false;
    for (int k = 0; k < 4; ++k)
        if (!Near(Corner(a, k, pass), Corner(b, k, pass)))
            return false;
    return true;
}

void SetMessage(CString* msg, const char* text)
{
    if (msg)
        *msg = text;
}

int Compare(CJgPart& a, CJgPart& b, double tol, CString* msg)
{
    if (a.classFlags != b.classFlags) {
        SetMessage(msg, "角钢类型不同");
        return 0;
    }
    // Both systems start at the physical start of the part: the ridge start less the oddment.
    UCS_STRU ucsA, ucsB;
    a.BuildUCS(ucsA, 2);
    b.BuildUCS(ucsB, 2);
    ucsA.origin = ucsA.origin - ucsA.axis_z * a.startOddment;
    ucsB.origin = ucsB.origin - ucsB.axis_z * b.startOddment;

    if (std::fabs(a.GetLength() - b.GetLength()) > tol) {
        SetMessage(msg, "长度不同");
        return 0;
    }
    if (a.wingWide != b.wingWide) {
        SetMessage(msg, "肢宽不同");
        return 0;
    }
    if (a.wingThick != b.wingThick) {
        SetMessage(msg, "肢厚不同");
        return 0;
    }
    if (a.material != b.material) {
        SetMessage(msg, "材质不同");
        return 0;
    }

    // Same direction: a failure here only sends the comparison on to the reversed direction.
    if (SameDirectionCutsAgree(a, b, 0) && SameDirectionCutsAgree(a, b, 1)) {
        if (LsCount(a) != LsCount(b)) {
            SetMessage(msg, "螺栓数量不同");
            return 0;
        }
        if (CompareJgLsPos(a.lsRefList, &ucsA, b.lsRefList, &ucsB, tol))
            return 1;
    }

    // A turned end for end: its system starts at the physical end, x and y exchanged, z reversed.
    UCS_STRU rev;
    rev.axis_x = ucsA.axis_y;
    rev.axis_y = ucsA.axis_x;
    rev.axis_z = -ucsA.axis_z;
    rev.origin = a.endPos - rev.axis_z * a.endOddment;
    for (int pass = 0; pass < 2; ++pass) {
        const int e = pass; // end of A
        const int eb = 1 - pass; // the end of B that meets it
        const int sideA = a.cutWingSide[e];
        const int sideB = b.cutWingSide[eb];
        if (sideA != sideB && sideA + sideB != 3) {
            SetMessage(msg, "切肢或螺栓信息数据不同");
            return 0;
        }
        if (sideA > 0 && !CutWingNear(a.cutWing[e], b.cutWing[eb])) {
            SetMessage(msg, "切肢或螺栓信息数据不同");
            return 0;
        }
        for (int k = 0; k < 4; ++k) {
            if (!Near(Corner(a, k, pass), Corner(b, 3 - k, pass))) {
                SetMessage(msg, "切角或螺栓信息数据不同");
                return 0;
            }
        }
    }
    if (!CompareJgLsPos(a.lsRefList, &rev, b.lsRefList, &ucsB, tol)) {
        SetMessage(msg, "螺栓信息不同");
        return 0;
    }
    return 1;
}

} // namespace

int CompareJgLsPos(
    CLsRefList* list1, const UCS_STRU* ucs1, CLsRefList* list2, const UCS_STRU* ucs2, double tol)
{
    if (!list1)
        return list2 ? 0 : 1;
    if (!list2)
        return 0;
    if (list1->GetNodeNum() != list2->GetNodeNum())
        return 0;
    if (list1->GetNodeNum() == 0)
        return 1;
    if (!ucs1 || !ucs2)
        throw CPtrException();
    const f3dPoint x = ucs1->axis_x.normalized();
    const f3dPoint y = ucs1->axis_y.normalized();
    for (CLsRef& ref : *list1) {
        const CLsPart* bolt = ref.pLs;
        if (!bolt)
            throw CPtrException();
        f3dPoint p = bolt->basePos;
        coord_trans(p, *ucs1, 0);
        const f3dPoint n = bolt->workNorm;
        int axis = 2;
        if (std::fabs(n * x) > kAxisCos)
            axis = 0;
        else if (std::fabs(n * y) > kAxisCos)
            axis = 1;
        CLsRef* found = list2->FindLsByPos(p, *ucs2, axis, tol);
        if (!found)
            return 0;
        if (!found->pLs)
            throw CPtrException();
        if (found->pLs->diameter != bolt->diameter)
            return 0;
    }
    return 1;
}

int CJgPart::IsEqual(CJgPart* other, double tol, CString* msg)
{
    try {
        if (!other)
            throw CPtrException();
        return Compare(*this, *other, tol, msg);
    } catch (const CPtrException& e) {
        // A comparison that could not be made is a difference with its reason: a caller that
        // asks for the reason lists it, the others are told here.
        if (msg)
            *msg = FormatText("螺栓引用%s,无法比较", e.m_sError.GetString());
        else
            ShowMessage(e.m_sError);
        return 0;
    }
}
