// Placement styles of angles: the leg normals and end records that follow from a style and a view direction
// or a reference angle.
#include "model/parts/angle/placement.h"

#include "model/parts/angle/groupjg.h"
#include "model/parts/angle/placement_dialog.h"
#include "model/tower/tower.h"
#include "platform/exceptions.h"

#include <cmath>

namespace {

// The angle of a rod handle; null for none and for a bent angle, which has no legs of its own.
CJgPart* AngleOf(CTower* tower, uint32_t h)
{
    CRodPart* rod = tower ? tower->FromRodHandle(h) : nullptr;
    return rod && !(rod->classFlags & JG_CLASS_BENT) ? static_cast<CJgPart*>(rod) : nullptr;
}

bool HasEndNode(const CJgPart* jg, const CNode* node)
{
    return jg->startNode == node || jg->endNode == node;
}

// The self-offsets of an end whose node lies on another angle: the designed leg takes the custom
// offset 0, the other leg the first gauge.
void SetEndOffsets(CJgPosPara& para, bool xDesigned)
{
    para.offsetXStyle = xDesigned ? 4 : 0;
    para.offsetXDist = 0;
    para.offsetYStyle = xDesigned ? 0 : 4;
    para.offsetYDist = 0;
}

// Base-point style of an end on its father angle f: the node itself (f is the angle), the ridge
// line (1), or the gauge line of f's leg lying with the designed leg (2 X leg, 3 Y leg).
int32_t BasePosStyle(CTower* tower, CJgPart* jg, CJgPart* f, const f3dPoint& designedNorm)
{
    if (!f)
        throw CPtrException();
    if (f == jg)
        return 0;
    const double c = std::fabs(f->GetWingNormX() * designedNorm);
    if (f->classFlags & JG_CLASS_GROUP) {
        const CGroupJgPart* group = tower->GroupJg.FromHandle(f->handle);
        if (group != f || group->groupStyle != GROUP_JG_T)
            return 1;
        return c > 0.707 ? 2 : 1;
    }
    return c > 0.707 ? 2 : 3;
}

// Whether the face the member start-end makes with angle `better` looks more squarely at the
// view than the one it makes with `worse`: at a slope change, the upper face through the member
// and the upper piece of the other leg is seen nearly face on (|n . view| about 1), the plane
// through the member and the lower piece is turned some 45° from it.
bool FacesTheViewBetter(const CNode* start, const CNode* end, CJgPart* better, CJgPart* worse, const f3dPoint& viewDir)
{
    auto facing = [&](CJgPart* jg) {
        f3dPoint n = CalFaceNormByLines(start->pos, end->pos, jg->GetStartPos(), jg->GetEndPos());
        const double len = std::sqrt(n * n);
        return len < 1e-9 ? 0.0 : std::fabs(n * viewDir) / len;
    };
    return facing(better) > facing(worse) + 1e-6;
}

} // namespace

int CalJgWingNorm(CJgPart* jg, f3dPoint viewDir, int startBaseOnRidge, int endBaseOnRidge)
{
    if (!jg || !jg->startNode || !jg->endNode)
        throw CPtrException();
    CNode* start = jg->startNode;
    CNode* end = jg->endNode;
    f3dPoint d = end->pos - start->pos;
    const double len = std::sqrt(d * d);
    if (len < 1e-9)
        throw CString("当前角钢始终端点重合,数据错误!");
    d = d / len;
    const double viewLen = std::sqrt(viewDir * viewDir);
    // A zero view direction names no side at all: as wrong as one along the member.
    if (viewLen < 1e-9)
        throw CString("视向指定错误!");
    viewDir = viewDir / viewLen;
    if (std::fabs(d * viewDir) > 0.999999999)
        throw CString("视向指定错误!");

    CJgNormPara& xd = jg->EditNormXDesign();
    CJgNormPara& yd = jg->EditNormYDesign();
    const int style = jg->placeStyle;
    const bool xDesigned = style == 1 || style == 3;
    if (xDesigned) {
        xd.nearNorm = style == 1 ? -viewDir : viewDir;
        xd.byOtherWing = 0;
        yd.byOtherWing = 1;
    } else {
        yd.nearNorm = style == 2 ? viewDir : -viewDir;
        yd.byOtherWing = 0;
        xd.byOtherWing = 1;
    }
    if (start->fatherJgHandle != jg->handle)
        SetEndOffsets(jg->EditStartPosPara(), xDesigned);
    if (end->fatherJgHandle != jg->handle)
        SetEndOffsets(jg->EditEndPosPara(), xDesigned);

    CTower* tower = CTower::GetCurTower();
    CJgPart* a = AngleOf(tower, start->fatherJgHandle);
    CJgPart* b = AngleOf(tower, end->fatherJgHandle);
    CJgPart* ref = nullptr;
    if (start->attachType > 3) {
        if (!a)
            throw FormatText("节点0X%X的的父角钢丢失,肢法线方向计算失败!", start->handle);
        ref = a;
    } else if (end->attachType > 3) {
        if (!b)
            throw FormatText("节点0X%X的父角钢丢失,肢法线方向计算失败!", end->handle);
        ref = b;
    } else if (a && HasEndNode(a, start) && b && !HasEndNode(b, start) && FacesTheViewBetter(start, end, b, a, viewDir)) {
        // The start node ends its father angle where the leg goes on in another piece (a slope
        // change, where the lower piece of the leg ends and the upper one begins): that piece need
        // not lie in the member's face, the angle the far end lies on does, whichever end was
        // picked first. A top node that begins (or ends) its father is no such place: there the
        // father lies in the face and the far end's angle may be the piece below a slope change.
        ref = b;
    } else if (a && !HasEndNode(a, end)) {
        ref = a;
    } else if (b && !HasEndNode(b, start)) {
        ref = b;
    }
    if (ref) {
        (yd.byOtherWing ? xd : yd).refJgHandle = ref->handle;
    } else if (xDesigned) {
        jg->SetWingNormX(xd.nearNorm, 1);
    } else {
        jg->SetWingNormY(yd.nearNorm, 1);
    }
    jg->DesignWingNormX();
    jg->DesignWingNormY();

    const f3dPoint designedNorm = xd.byOtherWing == 0 ? jg->GetWingNormX() : jg->GetWingNormY();
    jg->EditStartPosPara().basePosStyle = BasePosStyle(tower, jg, a, designedNorm);
    jg->EditEndPosPara().basePosStyle = BasePosStyle(tower, jg, b, designedNorm);
    if (startBaseOnRidge && a != jg)
        jg->EditStartPosPara().basePosStyle = 1;
    if (endBaseOnRidge && b != jg)
        jg->EditEndPosPara().basePosStyle = 1;
    jg->CalPosition();
    return 1;
}

int CalWingNormByRefJg(CJgPart* jg, CJgPart* refJg, f3dPoint viewDir, int otherLegFollows, int askStyle)
{
    if (!jg || !refJg)
        throw CPtrException();
    const f3dPoint n
        = CalFaceNormByLines(jg->GetStartPos(), jg->GetEndPos(), refJg->GetStartPos(), refJg->GetEndPos());
    if (std::sqrt(n * n) < 1e-9)
        throw CString("当前角钢与基准角钢重合,数据错误!");

    CJgPlaceDlg& dialog = JgPlaceDlg();
    if (askStyle) {
        if (!dialog.DoModal())
            return 0;
    } else {
        dialog.m_iPlaceMode = jg->placeStyle - 1;
    }
    const int mode = dialog.m_iPlaceMode;

    CJgNormPara& xd = jg->EditNormXDesign();
    CJgNormPara& yd = jg->EditNormYDesign();
    const double side = n * viewDir;
    // The placed leg faces the datum angle: its normal against the view (styles 1 and 4) or along it
    // (styles 3 and 2, and any unknown mode); the other leg may follow it.
    const bool xLeg = mode == 0 || mode == 2;
    const bool against = mode == 0 || mode == 3;
    CJgNormPara& placed = xLeg ? xd : yd;
    CJgNormPara& other = xLeg ? yd : xd;
    placed.refJgHandle = refJg->handle;
    placed.nearNorm = against ? -viewDir : viewDir;
    const f3dPoint placedNorm = (against ? side < 0 : side > 0) ? n : -n;
    if (xLeg)
        jg->SetWingNormX(placedNorm);
    else
        jg->SetWingNormY(placedNorm);
    placed.specified = 0;
    placed.byOtherWing = 0;
    if (otherLegFollows) {
        other.byOtherWing = 1;
        other.specified = 0;
    }
    if (other.byOtherWing) {
        if (xLeg)
            jg->DesignWingNormY();
        else
            jg->DesignWingNormX();
    }
    jg->placeStyle = mode + 1;
    return 1;
}

void SelJgPlaceStyle(CJgPart* jg, int presetStyle)
{
    if (!jg)
        throw CPtrException();
    const char* code = jg->GetLayer();
    const char position = code[2];
    if (code[0] != 'S' || code[1] != 'X' || position == 'T') {
        CJgPlaceDlg& dialog = JgPlaceDlg();
        if (presetStyle > 0)
            dialog.m_iPlaceMode = presetStyle - 1;
        dialog.DoModal();
        jg->placeStyle = dialog.m_iPlaceMode + 1;
        return;
    }
    if (!jg->startNode || !jg->endNode)
        throw CPtrException();
    const f3dPoint& s = jg->startNode->pos;
    const f3dPoint& e = jg->endNode->pos;
    const bool rising = e.z > s.z;
    // u runs along the face: x on the front and back, y on the sides.
    double su, eu;
    bool backOrRight;
    switch (position) {
    case 'H':
    case 'Y':
        backOrRight = true;
        break;
    case 'Q':
    case 'Z':
        backOrRight = false;
        break;
    default:
        return; // quadrant letters: the style stays
    }
    if (position == 'Q' || position == 'H') {
        su = s.x;
        eu = e.x;
    } else {
        su = s.y;
        eu = e.y;
    }
    // Style 1 when the member runs one way along the face, 3 otherwise (also for equal u).
    const bool styleOne = rising == backOrRight ? eu > su : eu < su;
    jg->placeStyle = styleOne ? 1 : 3;
}
