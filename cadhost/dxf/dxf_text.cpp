// Texts and numbers of the drawing file.
#include "cadhost/dxf/dxf_text.h"

#include "platform/codepage.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace cad::dxf {

namespace {

// One UTF-8 character starting at i; its code point and length (1 for a stray byte). A sequence
// that is cut, has a byte that does not continue it or spells a character in more bytes than it
// takes (0xC0 0x8A for a line feed) is no character: its first byte stands alone.
char32_t NextChar(std::string_view s, std::size_t i, std::size_t& length)
{
    // The lead byte gives the count of continuation bytes: 0xE4 gives 2, and the mask 0x3F >> 2 =
    // 0x0F keeps its low four bits. Each continuation byte then adds six bits, so E4 B8 AD becomes
    // U+4E2D.
    const auto b = static_cast<unsigned char>(s[i]);
    int extra = b >= 0xF8 ? 0 : b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    if (i + extra >= s.size())
        extra = 0;
    char32_t c = extra == 0 ? b : b & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        const auto next = static_cast<unsigned char>(s[i + k]);
        if ((next & 0xC0) != 0x80) {
            length = 1;
            return b;
        }
        c = (c << 6) | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes: the smallest code point that needs that many.
    // 0xC0 0x8A decodes to 0x0A, below 0x80, and is refused, so a line feed cannot slip in under a
    // longer spelling.
    static const char32_t kShortest[] = { 0, 0x80, 0x800, 0x10000 };
    if (c < kShortest[extra] || c > 0x10FFFF) {
        length = 1;
        return b;
    }
    length = 1 + extra;
    return c;
}

// A line break inside a text would end its line of the file: it is written as an escape.
bool BreaksALine(char32_t c) { return c == '\n' || c == '\r'; }

// The inverse of NextChar for one code point. DecodeText calls it with at most 0xFFFF and with
// surrogates already excluded, so the four-byte branch is not reached from there.
void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace

// Goes character by character: plain ASCII is copied, a character with a two-byte form in code
// page 936 takes that form, and the rest become escapes that DecodeText turns back. Text that is
// ASCII without line breaks is returned unchanged at once.
std::string EncodeText(std::string_view utf8)
{
    if (IsAscii(utf8) && utf8.find_first_of("\r\n") == std::string_view::npos)
        return std::string(utf8);
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        std::size_t length = 1;
        const char32_t c = NextChar(utf8, i, length);
        const std::string_view one = utf8.substr(i, length);
        if (c < 0x80 && !BreaksALine(c)) {
            out += static_cast<char>(c);
        } else if (auto converted = TryUtf8ToCp936(one); converted && converted->size() == 2) {
            out += *converted; // single high bytes (0x80 for the euro sign) are not read alike everywhere
        } else {
            char buffer[16];
            // DecodeText reads exactly four hex digits, so a code point above 0xFFFF cannot be
            // spelled and is written as the replacement character FFFD. A line feed becomes
            // \U+000A.
            std::snprintf(buffer, sizeof buffer, "\\U+%04X", static_cast<unsigned>(c > 0xFFFF ? 0xFFFD : c));
            out += buffer;
        }
        i += length;
    }
    return out;
}

std::string DecodeText(std::string_view bytes, bool codePage936)
{
    std::string text;
    // The code page is converted before escapes are looked for, since the second byte of a
    // two-byte character may itself be a backslash (0x5C). Bytes that do not convert are kept as
    // they are.
    if (codePage936 && !IsAscii(bytes)) {
        auto converted = TryCp936ToUtf8(bytes);
        text = converted ? *converted : std::string(bytes);
    } else {
        text = std::string(bytes);
    }
    if (text.find("\\U+") == std::string::npos)
        return text;
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape takes seven characters: three for \U+ and four digits. One cut short by the
        // end of the text, or with a bad digit, is copied as ordinary text.
        if (text.compare(i, 3, "\\U+") == 0 && i + 7 <= text.size()) {
            char32_t c = 0;
            bool ok = true;
            for (int k = 0; k < 4 && ok; ++k) {
                const int d = HexDigit(text[i + 3 + k]);
                ok = d >= 0;
                c = c * 16 + static_cast<char32_t>(d < 0 ? 0 : d);
            }
            // Surrogates are not characters and have no UTF-8 form, so such an escape stays in the
            // text as written.
            if (ok && !(c >= 0xD800 && c <= 0xDFFF)) {
                AppendUtf8(out, c);
                // Six here and one from the loop step over the seven characters.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

std::string RealText(double value)
{
    // Infinity and NaN have no spelling in the file and are written as zero. The next test also
    // turns -0.0 into 0.0.
    if (!std::isfinite(value))
        value = 0.0;
    if (value == 0.0)
        return "0.0";
    char buffer[64];
    // Without a format or precision, to_chars gives the shortest text that reads back to the same
    // double, whatever the locale. A whole number such as 5 comes out as "5" and gets ".0" below;
    // "1e+22" is left as it is.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    if (text.find_first_of(".e") == std::string::npos)
        text += ".0";
    return text;
}

std::string HandleText(Handle handle)
{
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, handle, 16);
    // to_chars writes hex digits in lower case, so 0x1af arrives as "1af" and leaves as "1AF".
    std::string text(buffer, end);
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

namespace {

// from_chars accepts no leading blanks, and the parsers below demand that the whole text be used
// up, so blanks must go first. The trailing \r is what a CRLF line end leaves behind.
std::string_view Trimmed(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::optional<double> ParseReal(std::string_view text)
{
    text = Trimmed(text);
    // from_chars does not accept a plus sign, though numbers may carry one.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The number must fill the text: "1.5x" is refused, and so is an empty text. from_chars also
    // reads "inf" and "nan", which the last test rejects.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// Works like ParseReal, but a fraction is refused: for "12.0" parsing stops at the point, short of
// the end.
std::optional<long long> ParseInt(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long long value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<Handle> ParseHandle(std::string_view text)
{
    text = Trimmed(text);
    Handle value = 0;
    // Base 16 without a prefix: "1AF" gives 0x1AF, while "0x1A" stops at the x and is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

bool IsNumberOutOfRange(std::string_view text)
{
    text = Trimmed(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    const char* const last = text.data() + text.size();
    long long whole = 0;
    // "99999999999999999999" overflows here. "1e400" is read only as far as the 1, so it passes on
    // to the double test, which overflows. Requiring the end to be reached keeps malformed text
    // such as "1e400x" from counting as a number.
    if (const auto [end, ec] = std::from_chars(text.data(), last, whole); ec == std::errc::result_out_of_range && end == last)
        return true;
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), last, value);
    return ec == std::errc::result_out_of_range && end == last;
}

} // namespace cad::dxf
