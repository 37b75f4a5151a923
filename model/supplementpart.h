// CSupplementPart: a bill-of-material item of the tower that is not modelled in three dimensions.
#pragma once

#include "model/part.h"

struct CSupplementPart : CPart {
    CSupplementPart() = default;
};
