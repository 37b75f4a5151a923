// Byte helpers of the collaboration tests: little-endian words built by hand, and where two
// images first differ.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>

namespace collabtest {

inline std::string Le32(uint32_t v)
{
    return {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF), char(v >> 24)};
}

// The offset of the first byte where two images differ (-1 when equal), so a failure names a
// place instead of printing both images.
inline long Difference(const std::string& a, const std::string& b)
{
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i])
            return long(i);
    return a.size() == b.size() ? -1 : long(n);
}

} // namespace collabtest
