// What a deletion in client mode would do to the parts of other users, found out on a copy of the
// model before the model itself is touched.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CTower;

// The parts that a deletion would change or take away although the logged-in user holds none of
// their masks, or not every one (an angle whose end is another's loses that end's node): the
// deletion is run on a copy of the tower, with the same permission gate, and every such part's
// record is compared before and after. Empty outside client mode, when the user holds every
// part, or when the tower cannot be copied (a bolt reference without its bolt).
std::vector<uint32_t> OthersPartsADeletionChanges(CTower& tower, const std::function<void(CTower&)>& deletion);
