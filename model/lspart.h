// CLsPart: a bolt of the tower's bolt list.
#pragma once

#include "model/part.h"

struct CLsPart : CPart {
    CLsPart() { partType = PART_TYPE_BOLT; }
};
