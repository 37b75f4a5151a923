// Bit words of user and leg numbers.
#include "model/base/bitword.h"

uint32_t NumToBit(int32_t n)
{
    // The same values the doubling of stored words always gave, without a loop: a number read
    // from a damaged file may be anything.
    if (n == 0)
        return 0;
    if (n < 0)
        return 1;
    if (n > 32)
        return 0;
    return uint32_t(1) << (n - 1);
}

uint32_t GetPermWord(int32_t userNo)
{
    return userNo == 0 ? 0x80000000u : NumToBit(userNo);
}

CString BitWordToNoText(uint32_t word)
{
    CString text;
    for (int32_t n = 1; n <= 32; ++n) {
        if ((word & (1u << (n - 1))) == 0)
            continue;
        if (!text.IsEmpty())
            text += ",";
        text.AppendFormat("%d", n);
    }
    return text;
}
