// Angle geometry utilities shared by the designers and the angle position design.
#include "model/parts/angle/jg_utils.h"

#include "geometry/algorithms/vector_math.h"
#include "model/parts/angle/jgpart.h"
#include "model/parts/bolt/lspart.h"
#include "model/parts/node/node.h"
#include "platform/text.h"

#include <algorithm>
#include <cmath>

namespace {

// cos 45 degrees, rounded down: a direction between the legs qualifies for neither.
constexpr double kLegCos = 0.707;

// A node lies on the datum angle when the angle is its father angle or one of its end nodes.
bool NodeOnJg(const CNode* node, const CJgPart& jg)
{
    // A null node lies on no angle, so an unset start node sends CalPosOnHuoQuJg on to the end
    // node.
    return node && (node->fatherJgHandle == jg.handle || node == jg.startNode || node == jg.endNode);
}

} // namespace

int JudgeWorkWing(CJgPart* jg, f3dPoint v, int* leg)
{
    if (!jg)
        return 0;
    // Neither v nor the normals are made unit here: the length of v scales both products alike and
    // cannot change the choice. A zero v counts as a tie and returns 0.
    const double a = jg->GetWingNormX() * v;
    const double b = jg->GetWingNormY() * v;
    if (std::fabs(b) >= std::fabs(a)) {
        if (leg)
            *leg = 1;
        return b > 0 ? 1 : 0;
    }
    if (leg)
        *leg = 0;
    return a > 0 ? 1 : 0;
}

int CheckJgWingDirect(CJgPart* jg, f3dPoint v)
{
    if (jg) {
        f3dPoint nX = jg->GetWingNormX();
        f3dPoint nY = jg->GetWingNormY();
        normalize(nX);
        normalize(nY);
        normalize(v);
        const double a = nX * v;
        const double b = nY * v;
        // The X leg is tested first, so it decides when both products pass the limit. A v leaning
        // towards the member axis, with products such as 0.5 and 0.5, reaches the throw.
        if (std::fabs(a) > kLegCos)
            return a > 0 ? 1 : 0;
        if (std::fabs(b) > kLegCos)
            return b > 0 ? 1 : 0;
    }
    throw CString("角钢肢方向与指定方向不符,数据错误!");
}

int CalPosOnHuoQuJg(CJgPart* bendJg, CJgPart* rayJg, int flag)
{
    if (!bendJg)
        throw CString("没有这个火曲基准角钢,数据输入错误!");
    if (!rayJg)
        throw CString("缺少火曲面上的射线角钢,数据输入错误!");
    // u points away from the datum angle; if both end nodes lie on it, the start counts as the
    // touching end.
    f3dPoint u;
    if (NodeOnJg(rayJg->startNode, *bendJg))
        u = rayJg->GetEndPos() - rayJg->GetStartPos();
    else if (NodeOnJg(rayJg->endNode, *bendJg))
        u = rayJg->GetStartPos() - rayJg->GetEndPos();
    else
        throw CString("选择了错误的火曲基准角钢,数据输入错误!");
    const f3dPoint n = flag ? bendJg->GetWingNormX() : bendJg->GetWingNormY();
    return n * u > 0 ? 1 : 0;
}

int CalHuoQuOffsetPos(f3dPoint& out, const HUOQU_OFFSET_PARA& para)
{
    const f3dPoint A = para.faceNorm;
    f3dPoint N = para.otherNorm;
    // Reversing N keeps the turn within 90 degrees: normals 135 degrees apart give 45.
    if (A * N < 0)
        N = -N;
    double theta = cal_angle_of_2vec(A, N);
    if (para.flag == 0)
        theta = -theta;
    // Swapping the bend line's ends flips this sign together with the axis, so the point still
    // turns the same way.
    if ((N ^ A) * (para.bendLine.endPt - para.bendLine.startPt) < 0)
        theta = -theta;
    f3dPoint p = para.pos;
    const int done = rotate_point_around_axis(p, theta, para.bendLine.startPt, para.bendLine.endPt);
    out = p;
    return done;
}

double LeftBehindByEndMove(const CJgPart& jg, const CLsPart& bolt, bool start, const f3dPoint& move)
{
    const f3dPoint fixed = start ? jg.GetEndPos() : jg.GetStartPos();
    f3dPoint u = (start ? jg.GetStartPos() : jg.GetEndPos()) - fixed;
    const double len = u.mod();
    if (len < 1e-9)
        return 0;
    u = u * (1 / len);
    // With length 8000, a bolt 6000 from the fixed end has share 0.75, so a move of 20 gives 15;
    // at 1600 the share 0.2 gives 0. Bolts beyond the moving end count as 1.
    const double share = std::clamp(((bolt.basePos - fixed) * u) / len, 0.0, 1.0);
    return share < 0.25 ? 0 : move.mod() * share;
}
