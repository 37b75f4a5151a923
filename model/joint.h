// CJoint: an angle joint (splice) of the tower's joint list.
#pragma once

#include "model/part.h"

struct CJoint : CPart {
    CJoint() { partType = PART_TYPE_JOINT; }
};
