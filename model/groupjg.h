// CGroupJgPart: a combined angle of two or four equal angles held apart by a gap.
#pragma once

#include "model/jgpart.h"

// The sub-angles are named by the four sonJgHandle slots; a slot below 0x20 is empty.
struct CGroupJgPart : CJgPart {
    CGroupJgPart() { classFlags = JG_CLASS_PLAIN | JG_CLASS_GROUP; }
};
