// CWeldPart: a welded assembly of the tower's weldment list.
#pragma once

#include "model/part.h"

struct CWeldPart : CPart {
    CWeldPart() = default;
};
