// VerifyNodePlank: how far along an angle the connecting plates of a node reach.
#include "geometry/algorithms/intersect.h"
#include "geometry/algorithms/ucs_funcs.h"
#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jg_utils.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "model/parts/plate/plankpart.h"
#include "model/tower/tower.h"
#include "model/base/utilities.h"
#include "platform/exceptions.h"
#include "platform/ui.h"

#include <cmath>
#include <vector>

namespace {

// K counts as parallel to J beyond this cosine.
constexpr double kParallelCos = 0.999999999;

// The angle's three lines in its own system, over its whole length with oddments: the ridge, the X-leg
// edge and the Y-leg edge.
struct JgLines {
    UCS_STRU ucs;
    f3dLine ridge;
    f3dLine xEdge;
    f3dLine yEdge;

    explicit JgLines(CJgPart& jg)
    {
        jg.BuildUCS(ucs, 0);
        const double w = jg.GetWidth();
        const double z0 = -jg.startOddment;
        const double z1 = jg.GetLength() - jg.startOddment;
        ridge = f3dLine(f3dPoint(0, 0, z0), f3dPoint(0, 0, z1));
        xEdge = f3dLine(f3dPoint(w, 0, z0), f3dPoint(w, 0, z1));
        yEdge = f3dLine(f3dPoint(0, w, z0), f3dPoint(0, w, z1));
    }

    const f3dLine& Edge(bool xLeg) const { return xLeg ? xEdge : yEdge; }

    // A world point in the angle's system, laid onto the leg's plane (y = 0 for the X leg, x = 0 for Y).
    f3dPoint OnLeg(f3dPoint p, bool xLeg) const
    {
        coord_trans(p, ucs, 0);
        if (xLeg)
            p.y = 0;
        else
            p.x = 0;
        return p;
    }
};

struct Range {
    f3dPoint& low;
    f3dPoint& high;

    void Widen(const f3dPoint& p)
    {
        if (p.z < low.z)
            low = p;
        if (p.z > high.z)
            high = p;
    }
    void WidenZ(double z)
    {
        if (z < low.z)
            low.z = z;
        if (z > high.z)
            high.z = z;
    }
};

// Where the segment a-b crosses a line of the angle: the crossing widens the range, as a point or
// by its z only.
void Cross(Range& range, const f3dPoint& a, const f3dPoint& b, const f3dLine& line, bool zOnly)
{
    f3dPoint p;
    if (Int3dll(a, b, line.startPt, line.endPt, p) > 0) {
        if (zOnly)
            range.WidenZ(p.z);
        else
            range.Widen(p);
    }
}

// The outline edges of the plate, taken into the angle's system and laid onto the leg.
void MeasureOutline(Range& range, CPlankPart& plate, const JgLines& lines, bool xLeg)
{
    std::vector<f3dPoint> pts;
    plate.vertexList.ForEach([&](f3dPoint& v) {
        f3dPoint p = v;
        coord_trans(p, plate.ucs, 1);
        pts.push_back(lines.OnLeg(p, xLeg));
        return true;
    });
    const size_t n = pts.size();
    for (size_t i = 0; i < n; ++i) {
        const f3dPoint& a = pts[i];
        const f3dPoint& b = pts[(i + 1) % n];
        range.WidenZ(a.z);
        Cross(range, a, b, lines.Edge(xLeg), false);
        Cross(range, a, b, lines.ridge, false);
    }
}

// A plate without outline: the other angles that start or end at the node stand in for it.
void MeasureMembers(Range& range, CJgPart& J, const CNode& node, const JgLines& lines)
{
    CTower* tower = CTower::GetCurTower();
    if (!tower)
        return;
    const f3dPoint jX = J.GetWingNormX();
    const f3dPoint jY = J.GetWingNormY();
    for (CJgPart& K : tower->Jg) {
        const bool startsHere = K.startNode && K.startNode->handle == node.handle;
        const bool endsHere = K.endNode && K.endNode->handle == node.handle;
        if ((!startsHere && !endsHere) || &K == &J)
            continue;
        f3dPoint dK = K.GetEndPos() - K.GetStartPos();
        normalize(dK);
        if (std::fabs(dK * lines.ucs.axis_z) > kParallelCos)
            continue;
        const f3dPoint kX = K.GetWingNormX();
        const f3dPoint kY = K.GetWingNormY();
        const double p1 = kX * jX;
        const double p2 = kY * jX;
        const double p3 = kX * jY;
        const double p4 = kY * jY;
        // The normal of K's other leg points across the leg lying on J's working leg.
        f3dPoint kNorm = kX;
        bool xLeg = false;
        if (IsMaxAbsValue(p1, p2, p3, p4)) {
            kNorm = kY;
            xLeg = true;
        } else if (IsMaxAbsValue(p2, p1, p3, p4)) {
            xLeg = true;
        } else if (IsMaxAbsValue(p3, p1, p2, p4)) {
            kNorm = kY;
        }
        const f3dPoint offset = -K.GetWidth() * kNorm;
        f3dPoint ridgeStart = K.GetStartPos();
        f3dPoint ridgeEnd = K.GetEndPos();
        if (startsHere)
            ridgeStart = ridgeStart - K.startOddment * dK;
        if (endsHere)
            ridgeEnd = ridgeEnd + K.endOddment * dK;
        const f3dPoint es = lines.OnLeg(ridgeStart + offset, xLeg);
        const f3dPoint ee = lines.OnLeg(ridgeEnd + offset, xLeg);
        const f3dPoint rs = lines.OnLeg(ridgeStart, xLeg);
        const f3dPoint re = lines.OnLeg(ridgeEnd, xLeg);
        Cross(range, es, ee, lines.Edge(xLeg), true);
        Cross(range, es, ee, lines.ridge, true);
        Cross(range, rs, re, lines.Edge(xLeg), true);
        Cross(range, rs, re, lines.ridge, true);
    }
}

} // namespace

int VerifyNodePlank(CJgPart* jg, CNode* node, f3dPoint& low, f3dPoint& high)
{
    if (!jg || !node)
        return 0;
    CJgPart& J = *jg;
    const JgLines lines(J);
    const f3dPoint nX = J.GetWingNormX();
    const f3dPoint nY = J.GetWingNormY();
    CTower* tower = CTower::GetCurTower();
    Range range { low, high };
    int result = 0;
    for (uint32_t& h : node->linkRec.plankHandle) {
        if (h <= kFirstHandle) {
            result = 1;
            continue;
        }
        CPlankPart* plate = tower ? tower->Plank.FromHandle(h) : nullptr;
        if (!plate) {
            CString text;
            text.Format("0X%X节点处0X%X连接板被恶意删除，请查实！", node->handle, h);
            ShowMessage(text, MB_OK);
            h = 0;
            continue;
        }
        if (plate->designType == 6 && plate->lsRefList && plate->lsRefList->GetNodeNum() > 0) {
            CLsRef* first = plate->lsRefList->GetFirst();
            if (!first || !first->GetLsPtr())
                throw CPtrException();
            plate->ucs.axis_z = first->GetLsPtr()->GetWorkNorm();
        }
        const f3dPoint pn = plate->ucs.axis_z;
        const bool xLeg = std::fabs(pn * nX) > std::fabs(pn * nY);
        if (plate->vertexList.GetNodeNum() < 3)
            MeasureMembers(range, J, *node, lines);
        else
            MeasureOutline(range, *plate, lines, xLeg);
        result = 1;
    }
    return result;
}
