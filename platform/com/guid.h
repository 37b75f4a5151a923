// Globally unique identifiers of components and interfaces, with their "{8-4-4-4-12}" text form.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {};

    friend constexpr bool operator==(const GUID&, const GUID&) = default;
    friend constexpr auto operator<=>(const GUID&, const GUID&) = default;
};
using IID = GUID;
using CLSID = GUID;

inline constexpr GUID GUID_NULL{};

namespace vek::com::detail {

constexpr int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reads `digits` hex digits from text at pos; false on a non-hex character.
constexpr bool ReadHex(std::string_view text, size_t pos, int digits, uint64_t& value)
{
    value = 0;
    for (int i = 0; i < digits; ++i) {
        int v = HexValue(text[pos + i]);
        if (v < 0)
            return false;
        value = value * 16 + static_cast<uint64_t>(v);
    }
    return true;
}

} // namespace vek::com::detail

// Parses "{673F28AB-A302-4E24-B136-54049705B823}" (braces optional, any case). Surrounding
// blanks are not accepted; the caller trims.
constexpr std::optional<GUID> ParseGuid(std::string_view text)
{
    using vek::com::detail::ReadHex;
    if (text.size() == 38) {
        if (text.front() != '{' || text.back() != '}')
            return std::nullopt;
        text = text.substr(1, 36);
    }
    if (text.size() != 36 || text[8] != '-' || text[13] != '-' || text[18] != '-' || text[23] != '-')
        return std::nullopt;
    GUID g;
    uint64_t v = 0;
    if (!ReadHex(text, 0, 8, v))
        return std::nullopt;
    g.Data1 = static_cast<uint32_t>(v);
    if (!ReadHex(text, 9, 4, v))
        return std::nullopt;
    g.Data2 = static_cast<uint16_t>(v);
    if (!ReadHex(text, 14, 4, v))
        return std::nullopt;
    g.Data3 = static_cast<uint16_t>(v);
    constexpr size_t bytePos[8] = {19, 21, 24, 26, 28, 30, 32, 34};
    for (int i = 0; i < 8; ++i) {
        if (!ReadHex(text, bytePos[i], 2, v))
            return std::nullopt;
        g.Data4[i] = static_cast<uint8_t>(v);
    }
    return g;
}

// A GUID written in the source; a malformed literal fails to compile.
consteval GUID GuidLiteral(std::string_view text)
{
    std::optional<GUID> g = ParseGuid(text);
    if (!g)
        throw "malformed GUID literal";
    return *g;
}

// Upper-case text form with braces: "{673F28AB-A302-4E24-B136-54049705B823}".
std::string GuidToString(const GUID& guid);
