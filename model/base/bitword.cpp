// Bit words of user and leg numbers.
#include "model/base/bitword.h"

uint32_t NumToBit(int32_t n)
{
    if (n == 0)
        return 0;
    uint32_t bit = 1;
    for (int32_t i = 1; i < n; ++i)
        bit *= 2; // wraps to 0 past bit 31
    return bit;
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
