// CDesignVector::UpdateVector: a design vector follows the leg normal of its datum angle.
#include "model/parts/datum/design_vector.h"

#include "model/parts/datum/datum_lookup.h"
#include "model/tower/tower.h"

int CDesignVector::UpdateVector()
{
    // The datum angle is required even for a typed-in vector, which it then leaves alone.
    CJgPart* jg = vek::datum::FindJg(CTower::GetCurTower(), uint32_t(hDatumPart));
    if (!jg)
        return 0;
    if (bManual)
        return 1;
    if ((norm_wing != 0 && norm_wing != 1) || (direction != 0 && direction != 1))
        return 1;
    f3dPoint norm = norm_wing == 0 ? jg->GetWingNormX() : jg->GetWingNormY();
    vector = direction == 0 ? norm : -norm;
    return 1;
}
