// Small text helpers of the NC driver and writer: keyword comparison and integers read the way
// the C library reads them.
#pragma once

#include <algorithm>
#include <cctype>
#include <climits>
#include <string_view>

namespace nctext {

// Equal apart from the case of ASCII letters.
inline bool SameNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// The integer at the start of a text (blanks, sign, digits; 0 without digits), held within the
// 32-bit range: "22" 22, "x" 0, "99999999999" 2147483647.
inline long long LeadingInt(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
        value = std::min<long long>(value * 10 + (text[i] - '0'), INT_MAX);
    return negative ? -value : value;
}

} // namespace nctext
