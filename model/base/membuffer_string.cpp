// CMemBuffer: strings in the archive's length-prefixed form, code page 936 on the bytes.
#include "model/base/membuffer.h"

#include "platform/archive.h"
#include "platform/codepage.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>

// Strings are stored as a length prefix followed by their bytes. WriteString converts its text and
// hands it to WriteRawString, which joins prefix and bytes for one Write. The readers all start
// with PeekString, which measures the string without moving the position, and they advance only
// once nothing more can fail. UTF-16 strings are understood on reading, but writing produces only
// the narrow form.
int32_t CMemBuffer::WriteRawString(const void* bytes, int32_t n)
{
    if (n < 0)
        n = 0;
    uint8_t prefix[kMaxStringLengthPrefix];
    const size_t prefixBytes = EncodeStringLengthPrefix(uint32_t(n), prefix);
    // One write of prefix and text, so a failed growth leaves nothing half written.
    std::string whole(reinterpret_cast<const char*>(prefix), prefixBytes);
    if (n > 0)
        whole.append(static_cast<const char*>(bytes), size_t(n));
    if (whole.size() > size_t(INT32_MAX))
        throw std::bad_alloc();
    return Write(whole.data(), int32_t(whole.size()));
}

int32_t CMemBuffer::WriteString(const char* text)
{
    std::string bytes;
    // Null and empty text both leave bytes empty, so only the prefix of a zero length is written.
    if (text && *text) {
        std::optional<std::string> converted = TryUtf8ToCp936(text);
        if (!converted)
            throw CArchiveException(CArchiveException::badFormat, FormatText("文字\"%s\"中有不能保存的字符", text));
        bytes = std::move(*converted);
    }
    if (bytes.size() > size_t(INT32_MAX))
        throw std::bad_alloc();
    return WriteRawString(bytes.data(), int32_t(bytes.size()));
}

bool CMemBuffer::PeekString(uint32_t& prefixBytes, uint32_t& textBytes, bool& wide) const
{
    const uint8_t* at = reinterpret_cast<const uint8_t*>(m_data.get()) + m_position;
    const size_t left = size_t(GetRemnantSize());
    StringLengthPrefix prefix;
    // An empty buffer may have no block at all, so the test for zero bytes left must come before
    // the decoder looks at them.
    if (left == 0 || DecodeStringLengthPrefix(at, left, prefix) != PrefixStatus::ok)
        return false;
    // A wide length counts two-byte units: 5 units are 10 bytes. The product is taken in 64 bits
    // because a large stored count would wrap in 32.
    const uint64_t text = prefix.wide ? uint64_t(prefix.length) * 2 : prefix.length;
    if (text > left - prefix.prefixBytes)
        return false;  // the text would run past the end: refuse before anyone allocates
    prefixBytes = uint32_t(prefix.prefixBytes);
    textBytes = uint32_t(text);
    wide = prefix.wide;
    return true;
}

int32_t CMemBuffer::ReadStringLength()
{
    uint32_t prefixBytes, textBytes;
    bool wide;
    if (!PeekString(prefixBytes, textBytes, wide))
        return kStringError;
    if (wide) {
        m_position += 3;  // the 0xFF and the mark word; the length in units follows
        return kWideStringMark;
    }
    m_position += int32_t(prefixBytes);
    // The cast cannot overflow, as PeekString has limited the text to the bytes that remain.
    return int32_t(textBytes);
}

bool CMemBuffer::ReadRawString(std::string& bytes)
{
    uint32_t prefixBytes, textBytes;
    bool wide;
    if (!PeekString(prefixBytes, textBytes, wide))
        return false;
    bytes.assign(m_data.get() + m_position + prefixBytes, textBytes);
    m_position += int32_t(prefixBytes + textBytes);
    return true;
}

bool CMemBuffer::ReadString(CString& text)
{
    uint32_t prefixBytes, textBytes;
    bool wide;
    if (!PeekString(prefixBytes, textBytes, wide))
        return false;
    // The view points straight into the block, so it holds only while the buffer is neither
    // written nor cleared.
    std::string_view stored(m_data.get() + m_position + prefixBytes, textBytes);
    std::string utf8;
    if (wide) {
        try {
            utf8 = Utf16LeToUtf8(stored);
        } catch (const CodePageError&) {
            return false;
        }
    } else {
        std::optional<std::string> converted = TryCp936ToUtf8(stored);
        if (!converted)
            return false;
        utf8 = std::move(*converted);
    }
    // Text and position change only here, after the conversion has succeeded; each failure above
    // returns with both untouched.
    text = CString(std::move(utf8));
    m_position += int32_t(prefixBytes + textBytes);
    return true;
}

int32_t CMemBuffer::ReadString(char* buffer, size_t bufferSize)
{
    if (!buffer)
        return ReadStringLength();
    uint32_t prefixBytes, textBytes;
    bool wide;
    CString text;
    // PeekString has to run first: ReadString moves past the string, and the stored length is
    // still needed for the result.
    if (!PeekString(prefixBytes, textBytes, wide) || !ReadString(text))
        return kStringError;
    // With a size of 0 nothing is stored, yet the string has been consumed.
    if (bufferSize > 0) {
        // Cut between UTF-8 characters, never inside one.
        const std::string& s = text.Str();
        // One byte is kept for the terminating zero. For the bytes 61 E4 B8 AD and a buffer of 3,
        // n starts at 2, falls on the continuation byte B8 and steps back to 1, so only the first
        // character is stored.
        size_t n = std::min(s.size(), bufferSize - 1);
        while (n > 0 && n < s.size() && (uint8_t(s[n]) & 0xC0) == 0x80)
            --n;
        std::memcpy(buffer, s.data(), n);
        buffer[n] = '\0';
    }
    // This is the length in the stream, not that of the UTF-8 text, and it does not show whether
    // the text was cut.
    return int32_t(textBytes);
}
