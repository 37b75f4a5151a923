// Construction of the coordinate-system records: every point zero, not the world system.
#include "geometry/entities/ucs.h"

UCS_STRU::UCS_STRU() = default;

UCS_2dSTRU::UCS_2dSTRU() = default;
