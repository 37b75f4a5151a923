// Bit words of user and leg numbers: owner masks, leg-configuration words and their texts.
#pragma once

#include "platform/text.h"

#include <cstdint>

// 0 for n = 0, otherwise 1 << (n - 1). Computed by doubling, as stored words always were:
// n above 32 gives 0 and a negative n gives 1.
uint32_t NumToBit(int32_t n);

// The owner bit of a user: 0x80000000 for user 0 (not logged in), otherwise NumToBit(n).
uint32_t GetPermWord(int32_t userNo);

// The numbers 1 to 32 whose bits are set, ascending, joined by ","; "" for 0.
// 0x13 gives "1,2,5".
CString BitWordToNoText(uint32_t word);
