// Comparison of parts for numbering: the bolt patterns of two angles in their own coordinate systems.
#pragma once

#include "geometry/entities/ucs.h"

class CLsRefList;

// TRUE (1) when every bolt of list 1 has a bolt of list 2 at the same place, read in the other
// system within tol across the bolt's axis, and of the same diameter; a bolt of list 2 may serve
// two of list 1. Both lists missing: 1; one missing, or counts that differ: 0. The lists must be
// different lists (the walk of list 2 moves its cursor). A reference without its bolt throws
// CPtrException.
int CompareJgLsPos(
    CLsRefList* list1, const UCS_STRU* ucs1, CLsRefList* list2, const UCS_STRU* ucs2, double tol);
