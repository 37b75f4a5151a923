// Leg-normal design of an angle: kept, derived from the other leg, or from the plane spanned with a
// reference angle; the plane normal of two lines; and the removal of an opened or closed leg angle.
#include "model/parts/angle/jgpart_legnorm.h"

#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/huoqujg.h"
#include "model/parts/angle/jgpart.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <vector>

namespace {

constexpr double kZeroLength = 1e-9;
constexpr double kLinesParallelCos = 0.99;
constexpr double kParallelCos = 0.999999999;

// Angles whose leg-normal design is running on this thread, innermost last.
thread_local std::vector<const CJgPart*> tDesigns;

// The ridge line of the reference rod; a bent angle runs from its first segment's start to its
// last segment's end. False when there is no such rod.
bool RefRidge(uint32_t h, f3dPoint& start, f3dPoint& end)
{
    CTower* tower = CTower::GetCurTower();
    CRodPart* rod = tower ? tower->FromRodHandle(h) : nullptr;
    if (!rod)
        return false;
    if (!(rod->classFlags & JG_CLASS_BENT)) {
        const CJgPart* jg = static_cast<const CJgPart*>(rod);
        start = jg->GetStartPos();
        end = jg->GetEndPos();
        return true;
    }
    CJgPart* first = nullptr;
    CJgPart* last = nullptr;
    for (CJgPart* seg : static_cast<CHuoQuJgPart*>(rod)->segList) {
        if (!seg)
            continue;
        if (!first)
            first = seg;
        last = seg;
    }
    if (!first)
        return false;
    start = first->GetStartPos();
    end = last->GetEndPos();
    return true;
}

CString HandleText(const char* format, uint32_t handle)
{
    CString text;
    text.Format(format, handle);
    return text;
}

// The counter is 0 outside a design; a caller's ClearCalFlags inside a design may already have
// set it back, so it never goes below 0 here.
class NestingCount {
public:
    explicit NestingCount(int32_t& count)
        : m_count(++count)
    {
    }
    ~NestingCount()
    {
        if (m_count > 0)
            --m_count;
    }
    NestingCount(const NestingCount&) = delete;
    NestingCount& operator=(const NestingCount&) = delete;

private:
    int32_t& m_count;
};

// The normal of the leg from the plane with the reference angle, turned to the near normal's
// side. Returns the message that stops the design (the record is then specified), or "".
CString NormalByRefJg(CJgPart& jg, bool xLeg, f3dPoint& norm)
{
    const CJgNormPara& design = xLeg ? jg.NormXDesign() : jg.NormYDesign();
    const auto specify = [&] { (xLeg ? jg.EditNormXDesign() : jg.EditNormYDesign()).specified = 1; };
    // Written only when it is returned: a whole-tower design runs here twice for every angle.
    const auto conflict = [&] {
        return HandleText(xLeg ? "角钢0X%X--X肢法线设计依据角钢与近似法线相冲突,肢法线计算可能不准!"
                               : "角钢0X%X--Y肢法线设计依据角钢与近似法线相冲突,肢法线计算可能不准!",
            jg.handle);
    };
    f3dPoint refStart, refEnd;
    f3dPoint n;
    if (RefRidge(design.refJgHandle, refStart, refEnd))
        n = CalFaceNormByLines(jg.startPos, jg.endPos, refStart, refEnd);
    if (n.mod() < kZeroLength) {
        // Without a near normal either the leg keeps the normal it has: an empty one would leave
        // the angle without a plane for its legs.
        if (design.nearNorm.mod() >= kZeroLength || norm.mod() < kZeroLength)
            norm = design.nearNorm;
        specify();
        return conflict();
    }
    if (!xLeg && std::fabs(n * design.nearNorm) < kZeroLength) {
        norm = n;
        specify();
        return conflict();
    }
    normalize(n);
    norm = n * design.nearNorm < 0 ? -n : n;
    return CString();
}

void DesignLeg(CJgPart& jg, bool xLeg)
{
    if (CJgNormDesignMark::IsCycle(jg)) {
        ShowMessage(HandleText("角钢0X%X肢法线经其它角钢循环依附自身,肢法线计算错误", jg.handle), MB_OK);
        return;
    }
    CJgNormDesignMark mark(jg);
    NestingCount nesting(jg.normCalCount);
    CString stop;
    try {
        if (jg.normCalCount > 2) {
            stop = HandleText("角钢0X%X肢法线X\\Y肢互相依附,肢法线计算错误", jg.handle);
        } else {
            jg.SetModified();
            // Read afresh each time: the design below may make the record.
            const auto design = [&]() -> const CJgNormPara& { return xLeg ? jg.NormXDesign() : jg.NormYDesign(); };
            f3dPoint& norm = xLeg ? jg.normX : jg.normY;
            const bool byOther = design().byOtherWing || (!xLeg && (!jg.startNode || !jg.endNode));
            if (design().specified) {
                normalize(norm);
            } else if (byOther) {
                f3dPoint d = jg.endPos - jg.startPos;
                normalize(d);
                if (xLeg) {
                    jg.DesignWingNormY();
                    norm = d ^ jg.normY;
                } else {
                    jg.DesignWingNormX();
                    norm = jg.normX ^ d;
                }
            } else {
                stop = NormalByRefJg(jg, xLeg, norm);
            }
            if (stop.IsEmpty()) {
                const f3dPoint designed = norm;
                if (xLeg)
                    jg.SetWingNormX(designed, design().specified);
                else
                    jg.SetWingNormY(designed, design().specified);
            }
        }
    } catch (const CPtrException& e) {
        stop = e.m_sError;
    }
    if (!stop.IsEmpty())
        ShowMessage(stop, MB_OK);
}

} // namespace

CJgNormDesignMark::CJgNormDesignMark(const CJgPart& jg)
{
    tDesigns.push_back(&jg);
}

CJgNormDesignMark::~CJgNormDesignMark()
{
    tDesigns.pop_back();
}

int CJgNormDesignMark::IsCycle(const CJgPart& jg)
{
    for (size_t i = tDesigns.size(); i-- > 0;) {
        if (tDesigns[i] == &jg)
            return 0; // the innermost running design is this angle's own: its legs' loop
        for (size_t k = 0; k < i; ++k) {
            if (tDesigns[k] == &jg)
                return 1; // running further out, another angle's design in between
        }
        return 0;
    }
    return 0;
}

int CJgNormDesignMark::Depth()
{
    return static_cast<int>(tDesigns.size());
}

void CJgPart::DesignWingNormX()
{
    DesignLeg(*this, true);
}

void CJgPart::DesignWingNormY()
{
    DesignLeg(*this, false);
}

void CJgPart::ClearKaiHeAngle()
{
    DesignWingNormX();
    DesignWingNormY();
    f3dPoint b = normX + normY;
    normalize(b);
    f3dPoint a = endPos - startPos;
    normalize(a);
    if ((b ^ normX) * a < 0)
        b = -b;
    f3dPoint p = a ^ b;
    normalize(p);
    f3dPoint x = b + p;
    f3dPoint y = b - p;
    normalize(x);
    normalize(y);
    SetWingNormX(x, 1);
    SetWingNormY(y, 1);
}

// Worked case: a1 (0,0,0)-a2 (1,0,0) and b1 (0,1,0)-b2 (1,1,0) are parallel, so the diagonals
// (1,1,0) and (0,1,0) - (1,0,0) = (-1,1,0) span the plane: the result is (0,0,1).
f3dPoint CalFaceNormByLines(f3dPoint a1, f3dPoint a2, f3dPoint b1, f3dPoint b2)
{
    auto unitCross = [](const f3dPoint& u, const f3dPoint& v) {
        f3dPoint n = u ^ v;
        normalize(n);
        return n;
    };
    f3dPoint d1 = a2 - a1;
    f3dPoint d2 = b2 - b1;
    if (is_zero_vector(d1)) {
        d1 = b1 - a1;
        if (is_zero_vector(d1) || is_zero_vector(d2))
            return f3dPoint();
        return unitCross(d1, d2);
    }
    if (is_zero_vector(d2)) {
        d2 = b1 - a1;
        if (is_zero_vector(d2))
            return f3dPoint();
        return unitCross(d1, d2);
    }
    normalize(d1);
    normalize(d2);
    if (std::fabs(d1 * d2) <= kLinesParallelCos)
        return unitCross(d1, d2);
    d1 = b2 - a1;
    d2 = b1 - a2;
    normalize(d1);
    normalize(d2);
    if (std::fabs(d1 * d2) <= kParallelCos)
        return unitCross(d1, d2);
    d1 = b2 - a2;
    d2 = b1 - a1;
    normalize(d1);
    normalize(d2);
    if (std::fabs(d1 * d2) <= kParallelCos)
        return unitCross(d1, d2);
    return f3dPoint();
}
