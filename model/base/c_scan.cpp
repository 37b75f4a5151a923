// Locale-free readers of "%lf" and "%d" numbers.
#include "model/base/c_scan.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// Longer than any double written in fixed point with 14 decimals (at most 309 + 1 + 14
// characters and a sign); anything longer is not a number of ours and is refused rather than
// collected without end.
constexpr size_t kMaxNumberChars = 400;

bool IsBlank(int ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\v' || ch == '\f';
}
bool IsDigit(int ch)
{
    return ch >= '0' && ch <= '9';
}

} // namespace

void SkipBlanks(CharSource& in)
{
    int ch = in.Get();
    while (IsBlank(ch))
        ch = in.Get();
    // The first non-blank goes back so that the next reader starts on it; at the end of input ch
    // is EOF, which both sources ignore.
    in.Unget(ch);
}

ScanStatus ScanDouble(CharSource& in, double* value)
{
    SkipBlanks(in);
    int ch = in.Get();
    if (ch == EOF)
        return ScanStatus::end;
    std::string token;
    // Appends the current character and moves ch to the next one, so ch is always one character
    // ahead of token. False once token holds more than kMaxNumberChars, which stops endless digits
    // from filling memory.
    auto take = [&]() {
        token.push_back(static_cast<char>(ch));
        ch = in.Get();
        return token.size() <= kMaxNumberChars;
    };
    if (ch == '+')
        ch = in.Get(); // from_chars takes no plus sign; the number is the same without it
    else if (ch == '-' && !take())
        return ScanStatus::garbled;
    // Counts digits on both sides of the point together: "5." and ".5" are numbers, "." and "-"
    // are not.
    int digits = 0;
    while (IsDigit(ch)) {
        ++digits;
        if (!take())
            return ScanStatus::garbled;
    }
    if (ch == '.') {
        if (!take())
            return ScanStatus::garbled;
        while (IsDigit(ch)) {
            ++digits;
            if (!take())
                return ScanStatus::garbled;
        }
    }
    if (digits == 0) {
        in.Unget(ch);
        return ScanStatus::garbled;
    }
    // Once the 'e' is taken the number must have an exponent: only the last character read is
    // given back, so "1e" followed by a blank is garbled, not 1.
    if (ch == 'e' || ch == 'E') {
        if (!take())
            return ScanStatus::garbled;
        if ((ch == '+' || ch == '-') && !take())
            return ScanStatus::garbled;
        int exponentDigits = 0;
        while (IsDigit(ch)) {
            ++exponentDigits;
            if (!take())
                return ScanStatus::garbled;
        }
        if (exponentDigits == 0) {
            in.Unget(ch);
            return ScanStatus::garbled;
        }
    }
    in.Unget(ch);

    double parsed = 0;
    const char* first = token.data();
    const char* last = first + token.size();
    // Parses into a local, so *value stays untouched on failure; "1e999" comes back as out of
    // range and is garbled.
    auto [ptr, ec] = std::from_chars(first, last, parsed, std::chars_format::general);
    if (ec != std::errc() || ptr != last || !std::isfinite(parsed))
        return ScanStatus::garbled;
    *value = parsed;
    return ScanStatus::ok;
}

ScanStatus ScanInt(CharSource& in, int* value)
{
    SkipBlanks(in);
    int ch = in.Get();
    if (ch == EOF)
        return ScanStatus::end;
    bool negative = false;
    if (ch == '+' || ch == '-') {
        negative = ch == '-';
        ch = in.Get();
    }
    int digits = 0;
    int64_t magnitude = 0;
    while (IsDigit(ch)) {
        ++digits;
        // Stops growing above 2147483648, so magnitude never exceeds 21474836489 and cannot
        // overflow int64_t; further digits are still consumed as part of the number. The + 1
        // leaves room for the magnitude of INT_MIN.
        if (magnitude <= int64_t(INT_MAX) + 1)
            magnitude = magnitude * 10 + (ch - '0');
        ch = in.Get();
    }
    in.Unget(ch);
    if (digits == 0)
        return ScanStatus::garbled;
    // The sign is applied in 64 bits, where 2147483648 can be negated; "-2147483648" stays exact,
    // while "99999999999" stops at 9999999999 and is clamped to INT_MAX.
    int64_t signedValue = negative ? -magnitude : magnitude;
    if (signedValue > INT_MAX)
        signedValue = INT_MAX;
    if (signedValue < INT_MIN)
        signedValue = INT_MIN;
    *value = static_cast<int>(signedValue);
    return ScanStatus::ok;
}
