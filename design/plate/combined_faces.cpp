// How a plate stands on a combined angle, and the angles of a combined member laid on a plate:
// one whose leg faces another's across the plate's gap is laid with it.
#include "design/plate/combined_faces.h"

#include "design/plate/plank_designer.h"
#include "model/parts/angle/groupjg.h"
#include "model/tower/tower.h"

#include <cmath>

CGroupJgPart* CombinedMemberOf(CTower& tower, const CJgPart* jg)
{
    if (!jg)
        return nullptr;
    if (jg->classFlags & JG_CLASS_GROUP)
        return tower.GroupJg.FromHandle(jg->handle);
    if (jg->classFlags & JG_CLASS_SON)
        return tower.GroupJg.FromHandle(jg->groupJgHandle);
    return nullptr;
}

double HalfGapOfTheFace(CTower& tower, const CJgPart* jg, const f3dPoint& faceNorm)
{
    CGroupJgPart* group = CombinedMemberOf(tower, jg);
    if (!group)
        return 0;
    // The flange of a T: the member's Y leg, both its angles' legs in its plane.
    if (group->groupStyle == GROUP_JG_T
        && std::fabs(faceNorm * group->GetWingNormY()) > std::fabs(faceNorm * group->GetWingNormX()))
        return 0;
    return group->jgSpace / 2;
}

CJgPart* SonAcrossTheGap(CTower& tower, CJgPart* son, const f3dPoint& faceNorm)
{
    if (!son || !(son->classFlags & JG_CLASS_SON))
        return nullptr;
    CGroupJgPart* group = CombinedMemberOf(tower, son);
    if (!group || group->groupStyle == GROUP_JG_DIAGONAL)
        return nullptr;
    const bool onX = std::fabs(faceNorm * son->GetWingNormX()) >= std::fabs(faceNorm * son->GetWingNormY());
    const f3dPoint norm = onX ? son->GetWingNormX() : son->GetWingNormY();
    const f3dPoint leg = onX ? son->GetWingVecX() : son->GetWingVecY();
    for (int slot = 1; slot <= 4; ++slot) {
        CJgPart* other = group->SonJg(slot);
        if (!other || other == son || other->isVirtual)
            continue;
        // A leg running the same way with its face turned to this one's.
        for (int wing = 0; wing < 2; ++wing) {
            const f3dPoint n = wing == 0 ? other->GetWingNormX() : other->GetWingNormY();
            const f3dPoint v = wing == 0 ? other->GetWingVecX() : other->GetWingVecY();
            if (n * norm < -0.999 && v * leg > 0.999)
                return other;
        }
    }
    return nullptr;
}

void CPlankDesigner::DesignSonJgs(CJgPart* member, CJgPart* neighbour, int datum)
{
    const f3dPoint faceNorm = GetFaceNorm(GetJgLinkFace(member));
    for (uint32_t h : member->sonJgHandle) {
        CJgPart* son = h >= kFirstHandle ? ctx.tower.Jg.FromHandle(h) : nullptr;
        if (!son)
            continue;
        // The angle across the gap from one whose leg lies under the plate is laid with it (a ray
        // laid without a plate keeps each angle's own bolts).
        sonAcross = datum || usePlank ? SonAcrossTheGap(ctx.tower, son, faceNorm) : nullptr;
        if (sonAcross && GetJgWorkWing(son) != 1)
            continue;
        DesignRayJgs(son, neighbour, datum);
        if (CJgPart* across = sonAcross) {
            // As long as the angle it is laid with.
            const int end = GetJgLinkEnd(son);
            if (end == 0)
                across->SetStartOddment(son->startOddment, 0);
            else if (end == 2)
                across->SetEndOddment(son->endOddment, 0);
            across->SetModified();
        }
    }
    sonAcross = nullptr;
}
