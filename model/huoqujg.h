// CHuoQuJgPart: a bent angle ("火曲"), one manufactured angle made of several segment angles.
#pragma once

#include "model/handlelist.h"
#include "model/rodpart.h"

struct CJgPart;

// The segments are angles of the tower's angle list, in bending order; the list does not own them.
struct CHuoQuJgPart : CRodPart {
    CHandleList<CJgPart*> segList;

    CHuoQuJgPart()
    {
        classFlags = JG_CLASS_BENT;
        permission = kDefaultPermission;
        statMatNo = 0;
    }
};
