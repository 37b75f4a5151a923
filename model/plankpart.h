// CPlankPart: a plate of the tower's plate list.
#pragma once

#include "model/part.h"

struct CPlankPart : CPart {
    CPlankPart() { partType = PART_TYPE_PLATE; }
};
