// CFootPlank: a tower foot (foot plate and its parts) of the tower's foot list.
#pragma once

#include "model/part.h"

struct CFootPlank : CPart {
    CFootPlank() { partType = PART_TYPE_FOOT; }
};
