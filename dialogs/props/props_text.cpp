// Handle texts and fixed text fields of the property dialogs.
#include "dialogs/props/props_text.h"

#include "platform/codepage.h"

#include <cctype>
#include <optional>
#include <cstring>
#include <string>

// Its output can be read back by ParseHandleText: 500 becomes "0X1F4".
CString HandleText(uint32_t handle)
{
    CString text;
    text.Format("0X%X", handle);
    return text;
}

bool ParseHandleText(const CString& text, uint32_t& out)
{
    std::string s = text.GetString();
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1])))
        --b;
    s = s.substr(a, b - a);
    if (s.size() >= 2 && s[0] == '0' && (s[1] == 'X' || s[1] == 'x'))
        s = s.substr(2);
    // A bare "0X" is empty by now. Eight digits at most keep the sum below within 32 bits; leading
    // zeros count towards the eight.
    if (s.empty() || s.size() > 8)
        return false;
    uint32_t value = 0;
    for (char c : s) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return false;
        // Each digit shifts the earlier ones by 16: "1F" gives 1, then 1 * 16 + 15 = 31.
        value = value * 16 + static_cast<uint32_t>(std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (std::toupper(c) - 'A' + 10));
    }
    out = value;
    return true;
}

namespace {

// Byte length in the UTF-8 text of its longest start that takes at most maxBytes code page 936
// bytes and at most limit UTF-8 bytes.
size_t Cp936Prefix(const char* s, size_t len, int maxBytes, size_t limit)
{
    size_t at = 0;
    int bytes = 0;
    while (at < len) {
        unsigned char c = static_cast<unsigned char>(s[at]);
        // The lead byte tells the length of the character. A byte that can start none counts as
        // one, so the loop still moves on.
        size_t step = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        if (at + step > len || at + step > limit)
            break;
        std::optional<std::string> cp = TryUtf8ToCp936(std::string_view(s + at, step));
        const int width = cp ? static_cast<int>(cp->size()) : 2;
        // With maxBytes 3, "A中B" takes 1 + 2 bytes; B would make 4, so the result is 4, the UTF-8
        // length of "A中".
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        at += step;
    }
    return at;
}

} // namespace

CString LeftBytes(const CString& text, int maxBytes)
{
    const char* s = text.GetString();
    size_t len = std::strlen(s);
    return CString(s, static_cast<int>(Cp936Prefix(s, len, maxBytes, len)));
}

void CopyTextField(char* field, size_t room, const CString& text, int maxBytes)
{
    // Without this, room - 1 would wrap round to a huge limit.
    if (room == 0)
        return;
    const char* s = text.GetString();
    // One byte is held back for the NUL: a room of 4 takes a single three-byte character.
    size_t n = Cp936Prefix(s, std::strlen(s), maxBytes, room - 1);
    std::memcpy(field, s, n);
    field[n] = '\0';
}
