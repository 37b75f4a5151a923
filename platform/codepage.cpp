// Code page conversions through iconv, with one cached converter per direction and thread.
#include "platform/codepage.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <memory>

namespace {

// One iconv descriptor, opened on first use in each thread and reset before every conversion.
class Converter {
public:
    // Keeps only the two pointers, so the names must outlive the converter; the functions below
    // pass string literals.
    Converter(const char* to, const char* from) : m_to(to), m_from(from) {}
    ~Converter()
    {
        if (m_cd != reinterpret_cast<iconv_t>(-1))
            iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts the whole input and appends it to out, starting with room for `room` bytes; on
    // failure returns false with the reason and the input offset.
    bool Run(std::string_view in, std::string& out, std::string& reason, size_t& offset, size_t room)
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1)) {
            m_cd = iconv_open(m_to, m_from);
            if (m_cd == reinterpret_cast<iconv_t>(-1)) {
                reason = std::string("no converter from ") + m_from + " to " + m_to;
                offset = 0;
                return false;
            }
        }
        // A run that failed may have left the descriptor in the middle of a state; called with no
        // buffers, iconv returns to the initial one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        size_t used = out.size();
        out.resize(used + room);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        while (srcLeft > 0) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            // iconv moves src and dst forward and lowers both counts even when it stops early, so
            // the next turn resumes where this one stopped.
            size_t rc = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (rc != static_cast<size_t>(-1))
                continue;
            if (errno == E2BIG) {
                // The 8 added bytes make the buffer grow even from size zero. The resize may move
                // the buffer, so dst is worked out afresh from used on each turn.
                out.resize(out.size() * 2 + 8);
                continue;
            }
            // iconv stops before the character it cannot convert, so the consumed count is that
            // character's offset: an input of 5 bytes with 3 left gives 2.
            offset = in.size() - srcLeft;
            reason = errno == EINVAL ? "incomplete character at the end" : "invalid or unconvertible character";
            return false;
        }
        // Flush any shift state (none for these code pages, but it costs nothing).
        for (;;) {
            char* dst = out.data() + used;
            size_t dstLeft = out.size() - used;
            size_t rc = iconv(m_cd, nullptr, nullptr, &dst, &dstLeft);
            used = out.size() - dstLeft;
            if (rc == static_cast<size_t>(-1) && errno == E2BIG) {
                out.resize(out.size() * 2 + 8);
                continue;
            }
            break;
        }
        out.resize(used);
        return true;
    }

private:
    const char* m_to;
    const char* m_from;
    // -1 is what iconv_open returns on failure; here it also stands for not opened yet, and the
    // destructor then closes nothing.
    iconv_t m_cd = reinterpret_cast<iconv_t>(-1);
};

Converter& ToCp936()
{
    // A descriptor carries conversion state and cannot serve two threads at once, hence one for
    // each thread.
    thread_local Converter c("CP936", "UTF-8");
    return c;
}
Converter& FromCp936()
{
    thread_local Converter c("UTF-8", "CP936");
    return c;
}
Converter& FromUtf16()
{
    thread_local Converter c("UTF-8", "UTF-16LE");
    return c;
}
Converter& ToUtf16()
{
    // Naming the byte order keeps iconv from writing a byte order mark in front of the text.
    thread_local Converter c("UTF-16LE", "UTF-8");
    return c;
}

std::optional<std::string> Convert(Converter& conv, std::string_view in, const char* what, std::string* error,
                                   size_t* offsetOut)
{
    std::string out, reason;
    size_t offset = 0;
    // Twice the input covers the usual cases without growing: 10 ASCII characters become 20 bytes
    // of UTF-16 and get room for 28. Run enlarges the buffer if that is too little.
    if (conv.Run(in, out, reason, offset, in.size() * 2 + 8))
        return out;
    char where[64];
    std::snprintf(where, sizeof where, " at byte %zu", offset);
    if (error)
        *error = std::string(what) + ": " + reason + where;
    if (offsetOut)
        *offsetOut = offset;
    return std::nullopt;
}

std::string ConvertOrThrow(Converter& conv, std::string_view in, const char* what)
{
    std::string error;
    size_t offset = 0;
    if (auto out = Convert(conv, in, what, &error, &offset))
        return std::move(*out);
    throw CodePageError(error, offset);
}

// Byte length of the UTF-8 sequence that starts with lead byte c (1 for a stray byte).
size_t Utf8SequenceLength(unsigned char c)
{
    if (c < 0xC0)
        return 1;
    if (c < 0xE0)
        return 2;
    if (c < 0xF0)
        return 3;
    return 4;
}

} // namespace

bool IsAscii(std::string_view text)
{
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::optional<std::string> TryUtf8ToCp936(std::string_view utf8, std::string* error)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    return Convert(ToCp936(), utf8, "UTF-8 to code page 936", error, nullptr);
}

bool AppendUtf8ToCp936(std::string_view utf8, std::string& out)
{
    if (IsAscii(utf8)) {
        out.append(utf8);
        return true;
    }
    // Code page 936 takes at most as many bytes as UTF-8 for every character it has.
    std::string reason;
    size_t offset = 0;
    return ToCp936().Run(utf8, out, reason, offset, utf8.size() + 8);
}

std::optional<std::string> TryCp936ToUtf8(std::string_view cp936, std::string* error)
{
    if (IsAscii(cp936))
        return std::string(cp936);
    return Convert(FromCp936(), cp936, "code page 936 to UTF-8", error, nullptr);
}

std::string Utf8ToCp936(std::string_view utf8)
{
    if (IsAscii(utf8))
        return std::string(utf8);
    return ConvertOrThrow(ToCp936(), utf8, "UTF-8 to code page 936");
}

std::string Cp936ToUtf8(std::string_view cp936)
{
    if (IsAscii(cp936))
        return std::string(cp936);
    return ConvertOrThrow(FromCp936(), cp936, "code page 936 to UTF-8");
}

std::string Utf16LeToUtf8(std::string_view utf16le)
{
    // The offset names the byte left without a partner: 5 bytes give offset 4.
    if (utf16le.size() % 2)
        throw CodePageError("UTF-16 text with an odd number of bytes", utf16le.size() - 1);
    return ConvertOrThrow(FromUtf16(), utf16le, "UTF-16 to UTF-8");
}

// There is no ASCII shortcut here, as ASCII text changes too: each character becomes 2 bytes.
std::string Utf8ToUtf16Le(std::string_view utf8) { return ConvertOrThrow(ToUtf16(), utf8, "UTF-8 to UTF-16"); }

size_t Cp936Length(std::string_view utf8)
{
    if (IsAscii(utf8))
        return utf8.size();
    return Utf8ToCp936(utf8).size();
}

std::string CutToCp936Bytes(std::string_view utf8, size_t maxBytes)
{
    // Converting the whole text first means that a bad character throws even when it lies beyond
    // the cut, and that the walk below meets only valid sequences.
    if (Cp936Length(utf8) <= maxBytes)
        return std::string(utf8);
    // Walk character by character, so that every kept character is the caller's own.
    size_t kept = 0, bytes = 0;
    while (kept < utf8.size()) {
        size_t n = Utf8SequenceLength(static_cast<unsigned char>(utf8[kept]));
        if (kept + n > utf8.size())
            n = utf8.size() - kept;
        size_t width = Cp936Length(utf8.substr(kept, n));
        // 角钢 with maxBytes 3: the first character brings bytes to 2, the second would make it 4,
        // so the result is the first character's 3 UTF-8 bytes.
        if (bytes + width > maxBytes)
            break;
        bytes += width;
        kept += n;
    }
    return std::string(utf8.substr(0, kept));
}

size_t Cp936CharBoundary(std::string_view cp936, size_t maxBytes)
{
    size_t at = 0;
    while (at < cp936.size()) {
        unsigned char c = static_cast<unsigned char>(cp936[at]);
        size_t n = (c >= 0x81 && c <= 0xFE) ? 2 : 1;
        // A character that would cross maxBytes, or whose second byte is missing, is left out
        // whole: 0x41 0xBD 0xC7 with maxBytes 2 gives 1.
        if (at + n > maxBytes || at + n > cp936.size())
            break;
        at += n;
    }
    return at;
}
